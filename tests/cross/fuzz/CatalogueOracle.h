#pragma once
#include <string>
#include <string_view>

// What must hold for any catalogue or kept-state text: reading never throws;
// a refused catalogue says why; a kept state that reads is written back to a
// text that reads to the same state. Returns what failed, or "".
std::string CheckCatalogueText(std::string_view text);
