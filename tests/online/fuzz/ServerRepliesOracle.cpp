/*
 * Puts one reply text through every record reader and the log's masking, and gives back the first
 * rule broken as a sentence, or an empty string. The general checks run first, then level
 * contents, then login masking; a text that does not read as the record in question skips that
 * part.
 */
#include "ServerRepliesOracle.h"

#include "engine/json/Json.h"
#include "online/HttpManager.h"
#include "online/ServerRecords.h"

#include <exception>

namespace {

template <class Result>
std::string ReadsTheSameTwice(std::string_view text, bool isObject, const char* record) {
    // Two fresh records read the same text, so a value left unset by the reader can show up as a
    // difference. Of data only its presence is compared.
    Result first, second;
    bool a = ReadReply(text, first), b = ReadReply(text, second);
    if (a != b) return std::string(record) + " reads differently twice";
    if (a && !isObject) return std::string(record) + " read from a text that is no JSON object";
    if (a && (first.errNo != second.errNo || first.errmsg != second.errmsg || !first.data != !second.data))
        return std::string(record) + " reads other values twice";
    return "";
}

std::string Check(std::string_view text) {
    engine::Json j;
    engine::JsonProblem problem;
    bool isObject = engine::TryParseJson(text, j, problem) && j.is_object();
    for (const std::string& failed :
         {ReadsTheSameTwice<BaseResult>(text, isObject, "BaseResult"),
          ReadsTheSameTwice<LoginResult>(text, isObject, "LoginResult"),
          ReadsTheSameTwice<FetchLevelsResult>(text, isObject, "FetchLevelsResult"),
          ReadsTheSameTwice<FetchLeaderboardResult>(text, isObject, "FetchLeaderboardResult"),
          ReadsTheSameTwice<FetchLeaderboardMe>(text, isObject, "FetchLeaderboardMe"),
          ReadsTheSameTwice<UpdateLeaderResult>(text, isObject, "UpdateLeaderResult")})
        if (!failed.empty()) return failed;

    FetchLevelsResult levels;
    if (ReadReply(text, levels) && levels.data) {
        const engine::Json& list = j["data"];
        for (size_t i = 0; i < levels.data->size(); ++i) {
            // The reader must keep a string as it was, and turn a missing content or one of
            // another type into an empty string.
            const engine::Json& content = list[i].contains("content") ? list[i]["content"] : engine::Json();
            std::string want = content.is_string() ? content.get<std::string>() : "";
            if ((*levels.data)[i].content != want) return "a level's content changed on reading";
        }
    }

    LoginResult login;
    if (!ReadReply(text, login) || !login.data) return "";
    LoginResult masked;
    if (!ReadReply(HttpManager::MaskedBody(std::string(text)), masked) || !masked.data) return "a login reply no longer reads once masked";
    // Only the exact six stars count as hidden, so a partly masked value fails. An empty value may
    // stay empty, but one that was not empty may not become so.
    auto hidden = [](const std::string& shown, const std::string& was) {
        return shown == "******" || (shown.empty() && was.empty());
    };
    if (!hidden(masked.data->token, login.data->token)) return "a login token shows through the masking";
    if (!hidden(masked.data->secret, login.data->secret)) return "a session secret shows through the masking";
    return "";
}

}  // namespace

// An exception from reading or masking becomes a failure text too, so the caller has one kind of
// result to look at.
std::string CheckServerReplyText(std::string_view text) {
    try {
        return Check(text);
    } catch (const std::exception& e) {
        return std::string("reading threw: ") + e.what();
    }
}
