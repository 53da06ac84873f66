#pragma once
#include <string>
#include <string_view>

// What must hold for any reply text of the game server: every reply record
// reads it without throwing, and the same text reads the same way twice;
// a list reply keeps every level's content as the text held it; and once
// the log's masking has run, a login reply still reads, with its token and
// secret (and any facebookToken) shown only as "******". Returns what failed, or "".
std::string CheckServerReplyText(std::string_view text);
