#include "progression/AppConstant.h"

#include "engine/device/Paths.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <filesystem>

std::string AppPrefix(AppName app) { return app == AppName::Vorpane ? "Vorpane" : ""; }

void AppConstant::LoadSettings() {
    std::string file = engine::Paths::ConfigDir() + "/AppSettings.json";
    if (!std::filesystem::is_regular_file(file)) file = engine::Resources::FileFor("Vorpane/Config/AppSettings");
    engine::Json j = engine::ParseJson(engine::Resources::ReadFile(file), file);
    auto text = [&](const engine::Json& obj, const char* key) {
        if (!obj.is_object() || !obj.contains(key) || !obj[key].is_string())
            throw engine::AssetError(file + ": \"" + key + "\" must be a string");
        return obj[key].get<std::string>();
    };
    SdkKey = text(j, "sdkKey");
    const engine::Json& ads = j.contains("adUnits") ? j["adUnits"] : engine::Json();
    InterstitialAdUnit = text(ads, "interstitial");
    RewardedAdUnit = text(ads, "rewarded");
    BannerAdUnit = text(ads, "banner");
    CrossHost = text(j, "crossHost");
    FeedBackEmail = text(j, "feedbackEmail");
    if (j.contains("levelDesignServer")) LevelDesignServer = text(j, "levelDesignServer");
}
