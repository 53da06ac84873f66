#pragma once
#include <string>
#include <string_view>

// What must hold for any remote_config.json text: reading never throws; it
// is ready exactly when the text is a JSON object; then every member answers
// with its string, or its other value as JSON that reads back the same; when
// not ready, nothing answers. Returns what failed, or "".
std::string CheckRemoteValuesText(std::string_view text);
