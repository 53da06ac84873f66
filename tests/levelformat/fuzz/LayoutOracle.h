#pragma once
#include <string>
#include <string_view>

// What must hold for any level layout text: reading either gives a layout
// or a LevelFormatError that begins with the file's name, nothing else;
// judging a layout never throws; a layout read writes to a text that reads
// back the same and writes the same again. Returns what failed, or "".
std::string CheckLayoutText(std::string_view text);
