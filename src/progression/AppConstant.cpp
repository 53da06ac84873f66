/*
 * Fills the static settings from one JSON file and checks the forms of addresses and ids. A wrong
 * value throws an AssetError that names the file and the key. Command-line values have to be set
 * before LoadSettings runs, because it merges them in at the end.
 */
#include "progression/AppConstant.h"

#include "engine/device/Paths.h"
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <regex>

std::string AppPrefix(AppName app) { return app == AppName::Vorpane ? "Vorpane" : ""; }

void AppConstant::LoadSettings() {
    std::string file = engine::Paths::ConfigDir() + "/AppSettings.json";
    if (!std::filesystem::is_regular_file(file)) file = engine::Resources::FileFor("Vorpane/Config/AppSettings");
    engine::Json j = engine::ParseJson(engine::Resources::ReadFile(file), file);
    // Used for required and optional keys alike: an optional key may be absent, but once present
    // it must be a string.
    auto text = [&](const engine::Json& obj, const char* key) {
        if (!obj.is_object() || !obj.contains(key) || !obj[key].is_string())
            throw engine::AssetError(file + ": \"" + key + "\" must be a string");
        return obj[key].get<std::string>();
    };
    SdkKey = text(j, "sdkKey");
    // Without "adUnits" this is a null value, which the lambda rejects, so the three ad units are
    // required.
    const engine::Json& ads = j.contains("adUnits") ? j["adUnits"] : engine::Json();
    InterstitialAdUnit = text(ads, "interstitial");
    RewardedAdUnit = text(ads, "rewarded");
    BannerAdUnit = text(ads, "banner");
    CrossHost = text(j, "crossHost");
    FeedBackEmail = text(j, "feedbackEmail");
    if (j.contains("levelDesignServer")) LevelDesignServer = text(j, "levelDesignServer");
    if (j.contains("geoLookupUrl")) GeoLookupUrl = text(j, "geoLookupUrl");
    AppId = j.contains("appId") ? text(j, "appId") : "";
    if (!AppId.empty() && !IsAppId(AppId))
        throw engine::AssetError(file + ": \"appId\" must be a reverse-DNS id like io.github.vorpane.Vorpane");
    StorePage = j.contains("storePage") ? text(j, "storePage") : "";
    if (!StorePage.empty() && !IsStorePage(StorePage))
        throw engine::AssetError(file + ": \"storePage\" must be an appstream: address with an application id or an https:// address");
    ExtraCaFile = j.contains("extraCaFile") ? text(j, "extraCaFile") : "";
    if (!ExtraCaFile.empty() && std::filesystem::path(ExtraCaFile).is_relative())
        ExtraCaFile = (std::filesystem::path(file).parent_path() / ExtraCaFile).string();
    engine::HttpClient::Get().SetExtraCaFile(ExtraCaFile);
    bool debug = false;
    if (j.contains("IsDebug")) {
        if (!j["IsDebug"].is_boolean()) throw engine::AssetError(file + ": \"IsDebug\" must be true or false");
        debug = j["IsDebug"].get<bool>();
    }
    // The command line can turn debug on but not off.
    IsDebug = debug || DebugFromCommandLine;
    std::string server = j.contains("server") ? text(j, "server") : "Release";
    if (!ServerFromCommandLine.empty()) server = ServerFromCommandLine;
    if (!ParseServerType(server, serverType))
        throw engine::AssetError(file + ": \"server\" must be Release, Debug, Local or LocalProd");
}

// Names are case-sensitive, and out is left untouched when nothing matches.
bool AppConstant::ParseServerType(const std::string& name, ServerType& out) {
    static const std::pair<const char*, ServerType> kNames[] = {{"Release", ServerType::Release},
                                                               {"Debug", ServerType::Debug},
                                                               {"Local", ServerType::Local},
                                                               {"LocalProd", ServerType::LocalProd}};
    for (const auto& [n, type] : kNames)
        if (name == n) {
            out = type;
            return true;
        }
    return false;
}

bool AppConstant::IsServerUrl(const std::string& url) {
    static const std::regex form("https?://[A-Za-z0-9.-]+:[0-9]{1,5}");
    return std::regex_match(url, form);
}

bool AppConstant::IsAppId(const std::string& id) {
    // The first part may not start with a digit, later parts may, and at least one dot is needed:
    // "a.1" passes, "1.a" and "a" do not.
    static const std::regex form("[A-Za-z_][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)+");
    return id.size() <= 255 && std::regex_match(id, form);
}

bool AppConstant::IsStorePage(const std::string& page) {
    const std::string appstream = "appstream:", https = "https://";
    if (page.rfind(appstream, 0) == 0) return IsAppId(page.substr(appstream.size()));
    if (page.rfind(https, 0) != 0 || page.size() == https.size() || page.size() > 2048) return false;
    // The bytes are read as unsigned; as signed char, UTF-8 bytes would be negative and fail the
    // comparison with a space.
    for (unsigned char c : page)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}
