#include "online/LevelMan.h"

#include "online/HttpMan.h"
#include "progression/ConfigRecords.h"

namespace {
constexpr int kFetchCount = 30;
}

void LevelMan::ChooseLevelType(LevelType type, int idx) {
    currentLevelType_ = type;
    levelIdx_ = idx;
    playingChallenge_ = true;
}

const std::vector<ServerLevelConfig>* LevelMan::GetLevelConfigs(LevelType type) const {
    auto it = levelsMap_.find(type);
    return it == levelsMap_.end() ? nullptr : &it->second;
}

const ServerLevelConfig* LevelMan::GetCurrentLevelConfig() const {
    const auto* list = GetLevelConfigs(currentLevelType_);
    if (!list || levelIdx_ < 0 || levelIdx_ >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(levelIdx_)];
}

bool LevelMan::IsFetching(LevelType type) const {
    auto it = fetchingMap_.find(type);
    return it != fetchingMap_.end() && it->second;
}

void LevelMan::FetchLevels(LevelType type, Fetched callback) {
    if (IsFetching(type)) return;
    fetchingMap_[type] = true;
    HttpMan::Instance()->FetchLevels(type, kFetchCount, [this, type, callback](bool ok, const auto* levels) {
        if (ok && levels) {
            levelsMap_[type] = *levels;
            if (callback) callback(true, &levelsMap_[type]);
        } else if (callback) {
            callback(false, nullptr);
        }
        fetchingMap_[type] = false;
    });
}

void LevelMan::FetchMyLevels(Fetched callback) {
    HttpMan::Instance()->FetchMyLevels([this, callback](bool ok, const auto* levels) {
        if (ok && levels) levelsMap_[LevelType::MyLevel] = *levels;
        if (callback) callback(ok, levels);
    });
}

void LevelMan::EndEditLevel() {
    editServerConfig.reset();
    tryLevelConfig.reset();
}

// Interim: the login chain and the upload arrive with the community work.
void LevelMan::TryLogin(Ended endAction, bool) {
    if (endAction) endAction(HttpMan::Instance()->IsLogined());
}

void LevelMan::TryUploadLevel(const std::string&) {}
