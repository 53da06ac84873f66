// The star board paths: a player's update, the three boards and the player's own row.
#include "api/ProtocolApi.h"

#include "api/ListReplies.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "online/ServerRecords.h"
#include "progression/LevelStars.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// myStars is passed separately because the lists send 0 there, while a player's own row sends that
// player's stars.
ServerLeaderboardConfig ToRow(const BoardRow& row, int32_t myStars) {
    ServerLeaderboardConfig c;
    c.id = row.playerId;
    c.fi = row.facebookId;
    c.fn = row.name;
    c.s = row.stars;
    c.r = row.rank;
    c.ms = myStars;
    c.c = row.country;
    c.si = row.skinId;
    return c;
}

// A country's total can outgrow the reply's 32-bit field: 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int32_t Clamped(int64_t stars) {
    return static_cast<int32_t>(std::min<int64_t>(stars, std::numeric_limits<int32_t>::max()));
}

// The player fields keep their defaults, as the row stands for a country; MyRow fills them in for
// the caller.
ServerLeaderboardConfig ToRow(const CountryRow& row) {
    ServerLeaderboardConfig c;
    c.c = row.country;
    c.s = Clamped(row.stars);
    c.r = row.rank;
    return c;
}

ApiResponse Malformed(const std::string& why = "the body is not a JSON object of the request") {
    return Refusal(ProtocolErrno::MalformedBody, why, 400);
}

}  // namespace

// The highest total a player can reach, the number of levels times LevelStars::kMax. With no
// levels it throws, because a limit of 0 would make UpdateStars refuse every count above zero.
int32_t ProtocolSettings::ShippedStarLimit() {
    engine::Json levels = engine::ParseJson(engine::Resources::LoadText("Vorpane/Config/LevelConfigs"), "LevelConfigs");
    if (!levels.is_array() || levels.empty()) throw std::runtime_error("LevelConfigs holds no levels");
    return static_cast<int32_t>(levels.size()) * LevelStars::kMax;
}

ApiResponse ProtocolApi::UpdateStars(const ApiRequest& request, const Caller& caller) {
    UpdateLeaderboardParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    if (p.starCount < 0 || p.starCount > settings_.maxStars)
        return Refusal(ProtocolErrno::BadStars,
                       "starCount must be between 0 and " + std::to_string(settings_.maxStars));
    ApiResponse refusal;
    if (!CheckCountry(p.country, refusal)) return refusal;
    // The player comes from the verified session, not from the body, so a request can change only
    // its own player's stars.
    auto update = storage_.UpdateStars(caller.playerId, p.starCount, p.country);
    UpdateLeaderResult result;
    // The reply carries the count storage returned, not the one the request sent.
    result.data = std::make_shared<ServerStarCount>(ServerStarCount{update.stars});
    return ApiResponse{200, ToReply(result)};
}

ApiResponse ProtocolApi::Board(const ApiRequest& request) {
    FetchLeaderboardParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    ApiResponse refusal;
    if (!CheckCountry(p.country, refusal)) return refusal;
    int count = p.count <= 0 ? settings_.maxListLevels : std::min(p.count, settings_.maxBoardRows);
    FetchLeaderboardResult result;
    result.data = std::make_shared<std::vector<ServerLeaderboardConfig>>();
    // The type is a plain number from the request; values that match no board end in the default
    // case.
    switch (static_cast<LeaderboardType>(p.type)) {
    case LeaderboardType::Country:
        for (const auto& row : storage_.TopCountries(count)) result.data->push_back(ToRow(row));
        break;
    case LeaderboardType::InnerCountry:
        // Needed because an empty country asks TopPlayers for the world board, as the World case
        // does.
        if (p.country.empty()) return Refusal(ProtocolErrno::NotOffered, "the board of one country needs its country");
        // The ms field is 0 because this path is not signed, so there is no known player whose
        // stars could go there.
        for (const auto& row : storage_.TopPlayers(p.country, count)) result.data->push_back(ToRow(row, 0));
        break;
    case LeaderboardType::World:
        for (const auto& row : storage_.TopPlayers("", count)) result.data->push_back(ToRow(row, 0));
        break;
    default: return Refusal(ProtocolErrno::NotOffered, "no such board type");
    }
    return ApiResponse{200, WriteBoardReply(*result.data)};
}

ApiResponse ProtocolApi::MyRow(const ApiRequest& request, const Caller& caller) {
    FetchLeaderboardParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    // The country comes from the stored player, not from the request, so the row returned is for
    // the country on record.
    auto player = storage_.FindPlayer(caller.playerId);
    // A session can still be found when its player's row is not, so this is answered as a lost
    // session.
    if (!player) return Refusal(ProtocolErrno::BadSession, "the session's player is gone: log in again");
    auto notOnBoard = [] { return Refusal(ProtocolErrno::NotOnBoard, "no stars reported yet"); };
    FetchLeaderboardMe result;
    switch (static_cast<LeaderboardType>(p.type)) {
    case LeaderboardType::Country: {
        // A player without a country has no country rank, and storage is not asked for one.
        auto country = player->country.empty() ? std::nullopt : storage_.CountryRank(player->country);
        auto mine = storage_.PlayerRow(caller.playerId, "");
        if (!country || !mine) return notOnBoard();
        // The row mixes two sources: stars and rank are the country's, while the id, names, skin
        // and ms are the player's own.
        auto row = ToRow(*country);
        row.id = player->playerId;
        row.fi = player->facebookId;
        row.fn = player->name;
        row.ms = mine->stars;
        row.si = player->skinId;
        result.data = std::make_shared<ServerLeaderboardConfig>(row);
        break;
    }
    case LeaderboardType::InnerCountry:
    case LeaderboardType::World: {
        bool inner = static_cast<LeaderboardType>(p.type) == LeaderboardType::InnerCountry;
        // Without this check an empty country would turn the request into one for the world rank,
        // since PlayerRow takes an empty country for the World case.
        if (inner && player->country.empty()) return notOnBoard();
        // The two boards differ only in this filter: the player's country, or empty for the world.
        auto mine = storage_.PlayerRow(caller.playerId, inner ? player->country : "");
        if (!mine) return notOnBoard();
        result.data = std::make_shared<ServerLeaderboardConfig>(ToRow(*mine, mine->stars));
        break;
    }
    default: return Refusal(ProtocolErrno::NotOffered, "no such board type");
    }
    return ApiResponse{200, ToReply(result)};
}
