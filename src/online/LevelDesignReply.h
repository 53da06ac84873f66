#pragma once
#include <optional>
#include <string>

// What the level-design server answered a save: {"errno":0,"errmsg":""} when
// it kept it, else {"errno":N,"errmsg":"<reason>"}.
class LevelDesignReply {
public:
    // Empty when the save was kept; otherwise why not: the server's reason
    // when it gave one, else the transport's error text.
    static std::optional<std::string> Failure(bool ok, const std::string& text);
};
