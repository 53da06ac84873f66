/*
 * Connects GameMan to remote settings, the review prompt, the level editor's saving and the
 * limited offer. A saved level goes into the list held by ConfigMan first; DoSave then reads that
 * list back, turns it into JSON text and posts it, and the server's answer ends in a notice.
 * Remote settings are applied once at registration and again on each callback.
 */
#include "progression/GameMan.h"

#include "engine/i18n/Localization.h"
#include "core/NoticeComponent.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "online/HttpManager.h"
#include "online/LevelDesignReply.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "services/AdsManager.h"
#include "services/RateManager.h"
#include "services/RemoteConfigManager.h"
#include "store/VorpaneLimitOfferComponent.h"

#include <charconv>
#include <cstdlib>

namespace {

// The shortest decimal that reads back as the float, so 0.1f is written 0.1.
double Shortest(float v) {
    char buf[32];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs. Widening
    // 0.1f directly would give 0.10000000149011612 in the JSON.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc()) return v;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

engine::Json ToJson(const LevelConfig& c) {
    engine::Json hints = engine::Json::array();
    for (const LineHint& h : c.lineHints) {
        engine::Json points = engine::Json::array();
        for (const PointPos& p : h.points) points.push_back({{"x", Shortest(p.x)}, {"y", Shortest(p.y)}});
        hints.push_back({{"points", std::move(points)}, {"id", h.id}});
    }
    return {{"id", c.id}, {"lineHints", std::move(hints)}};
}

}  // namespace

void GameMan::RegisterRemoteConfig() {
    RemoteConfigManager::Instance()->remoteReceivedCB = [] { GameMan::Instance()->FlushGroup(); };
    // Applied at once as well, since the config may be ready before the callback is set.
    FlushGroup();
}

void GameMan::FlushGroup() {
    auto* remote = RemoteConfigManager::Instance();
    if (remote->IsRemoteConfigReady()) {
        std::optional<std::string> lv = remote->GetRemoteConfig("lv");
        auto* pm = PlayerMan::Instance();
        // An absent or empty value leaves the player's group as it is, and an equal one is not
        // written again.
        if (lv && !lv->empty() && *lv != pm->GetRealGroup(ABTestType::Level)) pm->SetGroup(ABTestType::Level, *lv);
    }
    // Set even when the remote config is not ready.
    AdsManager::Instance()->SetAdInterval(AppConstant::DefaultAdsInterval);
}

void GameMan::ShowRate() {
    // Exactly the second success asks; later counts do not.
    if (successCount != 2) return;
    RateManager::Instance()->LaunchAppReview();
}

std::string GameMan::SavePath(LevelListType type) {
    switch (type) {
        case LevelListType::Normal: return "save_supply_area";
        case LevelListType::Girl: return "save_supply_area_girl";
        case LevelListType::Stone: return "save_supply_area_stone";
        case LevelListType::Water: return "save_supply_area_water";
        case LevelListType::Wasp: return "save_supply_area_wasp";
        case LevelListType::Hidding: return "save_supply_area_hidding";
        case LevelListType::Bat: return "save_supply_area_bat";
        default: return "";
    }
}

std::string GameMan::LevelListContent(const std::vector<LevelConfigPtr>& list) {
    std::string out = "[";
    bool first = true;
    for (const auto& c : list) {
        // Null entries are skipped, so the comma depends on what was already written, not on the
        // position: null, A, B gives [A,B].
        if (!c) continue;
        if (!first) out += ",";
        first = false;
        // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
        // would throw and abort the save.
        out += ToJson(*c).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
    return out + "]";
}

void GameMan::SaveLevelConfig(const LevelConfigPtr& config, LevelListType type) {
    if (!config) return;
    // The list in memory keeps the change whatever the server says.
    ConfigMan::Instance()->SetLevelConfig(config, type, editorGroup);
    // The list must be updated before this call, because DoSave sends the whole list rather than
    // this one config. A type without a path stays a change in memory.
    if (!SavePath(type).empty()) DoSave(type);
}

void GameMan::ShowSaveAnswer(const std::optional<std::string>& failure) {
    if (!failure) NoticeComponent::CreateAndPopYes(engine::Localization::Get("save_success"), nullptr);
    else NoticeComponent::CreateAndPopYes(engine::Localization::Get("save_failed") + *failure, nullptr);
}

void GameMan::DoSave(LevelListType type) {
    std::string content = LevelListContent(ConfigMan::Instance()->GetLevelConfigs(type, editorGroup));
    // The server says why it refused a list in its reply; that reason is shown.
    HttpManager::Instance()->DoPostFormAnswered(SERVER_URL + "/" + SavePath(type), {{"content", content}},
                                                [](bool ok, const std::string& text) {
                                                    // Failure yields no value for a success, which
                                                    // ShowSaveAnswer takes as the sign to show the
                                                    // success text.
                                                    ShowSaveAnswer(LevelDesignReply::Failure(ok, text));
                                                });
}

void GameMan::ShowEnterGamePop() {
    if (enterGamePoped) return;
    auto& p = PlayerMan::Instance()->GetPlayer();
    if (p.level <= 10 || p.specialOfferPurchased) return;
    // Set only once the offer is really due, so a call at level 10 does not use up the one
    // showing; level 11 is the first to get it.
    enterGamePoped = true;
    VorpaneLimitOfferComponent::CreateAndPop();
}
