/*
 * Tracks owned, worn, tried and loaned skins per kind, along with the random skin counters and a
 * few one-way flags. A missing entry reads as not owned, id 0 or time 0. Each change is flushed,
 * and only a change of the worn skin can send an event.
 */
#include "profile/PlayerMan.h"

#include "profile/PlayerClock.h"
#include "progression/Constant.h"

namespace {
// 12 hours is 43,200,000 ms; the sum in SetSkinTime relies on the clock counting milliseconds too.
constexpr int64_t kSkinLoanMs = 12LL * 60 * 60 * 1000;
}

bool PlayerMan::HasSkin(int id, ItemType kind) const {
    if (!player.allSkinMap) return false;
    auto k = player.allSkinMap->find(kind);
    if (k == player.allSkinMap->end()) return false;
    auto it = k->second.find(id);
    return it != k->second.end() && it->second;
}

void PlayerMan::SetClaimedSkin(int id, ItemType kind) {
    if (!player.allSkinMap) player.allSkinMap.emplace();
    (*player.allSkinMap)[kind][id] = true;
    FlushToStorage();
}

// Stores false instead of erasing the entry; HasSkin checks the value as well as the key, so the
// skin counts as not owned.
void PlayerMan::RemoveClaimedSkin(int id, ItemType kind) {
    if (!player.allSkinMap) player.allSkinMap.emplace();
    (*player.allSkinMap)[kind][id] = false;
    FlushToStorage();
}

int PlayerMan::GetCurrentSkinId(ItemType kind) const {
    if (!player.currentSkinMap) return 0;
    auto it = player.currentSkinMap->find(kind);
    return it == player.currentSkinMap->end() ? 0 : it->second;
}

void PlayerMan::SetCurrentSkinId(int id, ItemType kind, bool notify) {
    // Tests for the key before comparing, so a first choice of id 0 is still stored and announced,
    // although GetCurrentSkinId already returned 0.
    if (player.currentSkinMap && player.currentSkinMap->count(kind) && (*player.currentSkinMap)[kind] == id) return;
    if (!player.currentSkinMap) player.currentSkinMap.emplace();
    (*player.currentSkinMap)[kind] = id;
    FlushToStorage();
    if (notify) Dispatch(Constant::UpdateSkin);
}

void PlayerMan::SetTrySkinId(int skinId, ItemType kind) {
    if (!player.trySkinDict) player.trySkinDict.emplace();
    (*player.trySkinDict)[kind] = skinId;
    FlushToStorage();
}

int PlayerMan::GetTrySkinId(ItemType kind) const {
    if (!player.trySkinDict) return 0;
    auto it = player.trySkinDict->find(kind);
    return it == player.trySkinDict->end() ? 0 : it->second;
}

// Stores the end of the loan, counted from now; calling it again restarts the 12 hours and does
// not add to the time left.
void PlayerMan::SetSkinTime(ItemType kind, int skinId) {
    if (!player.skinTimeMap) player.skinTimeMap.emplace();
    (*player.skinTimeMap)[kind][skinId] = player_clock::Now() + kSkinLoanMs;
    FlushToStorage();
}

// Returns the stored end time, not the time left, and does not compare it with the clock.
int64_t PlayerMan::GetSkinTime(ItemType kind, int skinId) {
    // Reading a kind makes its (empty) map; that alone is not written.
    if (!player.skinTimeMap) player.skinTimeMap.emplace();
    auto& times = (*player.skinTimeMap)[kind];
    auto it = times.find(skinId);
    return it == times.end() ? 0 : it->second;
}

void PlayerMan::SetPurchasingSkinId(int id) {
    player.purchasingSkinId = id;
    FlushToStorage();
}

void PlayerMan::AddRandomSkinCount() {
    ++player.randomSkinCount;
    FlushToStorage();
}

// Every kind other than SKIN shares the second counter, and GetRandomSkinCount splits them the
// same way.
void PlayerMan::AddRandomSkinCount(ItemType kind) {
    if (kind == ItemType::SKIN) ++player.randomSkinCount;
    else ++player.randomSkin2Count;
    FlushToStorage();
}

int PlayerMan::GetRandomSkinCount(ItemType kind) const {
    return kind == ItemType::SKIN ? player.randomSkinCount : player.randomSkin2Count;
}

void PlayerMan::SetSkinGuided() {
    player.skinGuided = true;
    FlushToStorage();
}

void PlayerMan::SetClickedSkin() {
    player.clickedSkin = true;
    FlushToStorage();
}

void PlayerMan::SetEggClickedSkin() {
    player.clickedEggSkin = true;
    FlushToStorage();
}

void PlayerMan::SetBalloonClickedSkin() {
    player.clickedBalloonSkin = true;
    FlushToStorage();
}
