/*
 * Answers who the player is and what they have liked, played, won or been grouped into, all from
 * the shared player record. Setters change that record in memory and then flush it; a repeated
 * challenge or an empty group name returns early and writes nothing. The collections are optional:
 * a getter treats a missing one as no entry, and a setter creates it on first use.
 */
#include "profile/PlayerMan.h"

#include "engine/log/Log.h"
#include "profile/EnumNames.h"
#include "services/AnalyseManager.h"

#include <algorithm>

std::string PlayerMan::GetPlayerName() const {
    if (HasPlayerName()) return *player.playerName;
    // A player with id 42 and no name is shown as "User_42"; the made-up name is not stored.
    return "User_" + std::to_string(player.playerId);
}

bool PlayerMan::HasPlayerName() const { return player.playerName && !player.playerName->empty(); }

void PlayerMan::UpdatePlayerId(int id) {
    player.playerId = id;
    FlushToStorage();
}

void PlayerMan::UpdatePlayerName(const std::string& playerName, const std::string& email, const std::string& fbId,
                                 const std::string& token) {
    player.playerName = playerName;
    player.playerEmail = email;
    player.fbId = fbId;
    // An empty token is no token: it is kept as none, as it reloads.
    if (token.empty()) player.token.reset();
    else player.token = token;
    engine::Log::Info("UpdatePlayerName:" + playerName);
    FlushToStorage();
}

void PlayerMan::UpdatePlayerNameOnly(const std::string& playerName) {
    player.playerName = playerName;
    FlushToStorage();
}

void PlayerMan::SetLiked(int id) {
    if (!player.likedMap) player.likedMap.emplace();
    (*player.likedMap)[id] = true;
    FlushToStorage();
}

// Uses find because operator[] would insert an entry, which a const method cannot do.
bool PlayerMan::IsLiked(int id) const {
    if (!player.likedMap) return false;
    auto it = player.likedMap->find(id);
    return it != player.likedMap->end() && it->second;
}

void PlayerMan::SetPlayedChallenge(int id) {
    // Checking first keeps each id in the list once and saves a flush on a repeat.
    if (IsPlayedChallenge(id)) return;
    if (!player.playedChallengeList) player.playedChallengeList.emplace();
    player.playedChallengeList->push_back(id);
    FlushToStorage();
}

bool PlayerMan::IsPlayedChallenge(int id) const {
    if (!player.playedChallengeList) return false;
    const auto& list = *player.playedChallengeList;
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Players without an assigned group count as "a"; GetRealGroup returns an empty string for them,
// so callers can tell the two cases apart.
std::string PlayerMan::GetGroup(ABTestType type) const {
    std::string group = GetRealGroup(type);
    return group.empty() ? "a" : group;
}

std::string PlayerMan::GetRealGroup(ABTestType type) const {
    if (!player.abTest) return "";
    auto it = player.abTest->find(static_cast<int32_t>(type));
    return it == player.abTest->end() ? "" : it->second;
}

void PlayerMan::SetGroup(ABTestType type, const std::string& group) {
    // An empty name is ignored, so this method cannot clear a group once set.
    if (group.empty()) return;
    if (!player.abTest) player.abTest.emplace();
    (*player.abTest)[static_cast<int32_t>(type)] = group;
    std::string testName;
    if (type == ABTestType::Level) testName = "Level";
    else if (type == ABTestType::ManRange) testName = "ManRange";
    else testName = std::string("None") + (enum_names::Name(type) ? enum_names::Name(type) : "");
    // The group is stored before this call, so GetGroup reads it back: Level with "b" sends
    // "ABLevel" with group "b".
    AnalyseManager::Instance()->TrackEvent("AB" + testName, {{"group", GetGroup(type)}});
    FlushToStorage();
}

void PlayerMan::SetWonChallenge(int id) {
    if (IsWonChallenge(id)) return;
    if (!player.wonChallengeList) player.wonChallengeList.emplace();
    player.wonChallengeList->push_back(id);
    FlushToStorage();
}

bool PlayerMan::IsWonChallenge(int id) const {
    const auto& list = player.wonChallengeList;
    return list && std::find(list->begin(), list->end(), id) != list->end();
}
