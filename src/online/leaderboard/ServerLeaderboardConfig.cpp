#include "online/ServerRecords.h"

#include "engine/http/HttpClient.h"
#include "profile/PlayerMan.h"

namespace {
constexpr const char* kGraphApi = "https://graph.facebook.com";
}

std::string ServerLeaderboardConfig::GetDisplayName() const {
    return fn.empty() ? "Player_" + std::to_string(id) : fn;
}

std::optional<std::string> ServerLeaderboardConfig::GetPlayerPhotoUrl() const {
    if (fi.empty()) return std::nullopt;
    // Both come from outside the game: escaped, so neither can change the path or add a parameter.
    const std::optional<std::string>& token = PlayerMan::Instance()->GetPlayer().token;
    return std::string(kGraphApi) + "/" + engine::HttpClient::Escape(fi) +
           "/picture?type=square&access_token=" + engine::HttpClient::Escape(token.value_or(""));
}
