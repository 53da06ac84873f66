/*
 * Decides from the transport flag and the reply's errno whether a save was kept, and picks the
 * most specific reason available when it was not.
 */
#include "online/LevelDesignReply.h"

#include "engine/json/Json.h"

std::optional<std::string> LevelDesignReply::Failure(bool ok, const std::string& text) {
    engine::Json j;
    engine::JsonProblem problem;
    bool answer = engine::TryParseJson(text, j, problem) && j.is_object() && j.contains("errno");
    // Without an errno the transport flag alone decides.
    if (!answer) return ok ? std::nullopt : std::optional<std::string>(text);
    const engine::Json& no = j["errno"];
    bool kept = no.is_number_integer() && no.get<long long>() == 0;
    if (ok && kept) return std::nullopt;
    const engine::Json& message = j.contains("errmsg") ? j["errmsg"] : engine::Json();
    if (message.is_string() && !message.get<std::string>().empty()) return message.get<std::string>();
    // A delivered reply with errno 7 and no errmsg gives "errno 7".
    return ok ? std::string("errno ") + no.dump() : text;
}
