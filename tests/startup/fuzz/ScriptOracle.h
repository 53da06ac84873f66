#pragma once
#include <string>
#include <string_view>

// What must hold for any scripted session text: loading either refuses with
// a message that begins with the script's name, or the script plays in the
// real game headless (up to two seconds of frames) without anything thrown
// past the runner. `screenshot` lines are left out: they write files where
// the text says. Returns what failed, or "".
std::string CheckScriptText(std::string_view text);
