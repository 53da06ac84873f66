#pragma once
#include <string>

// The studio's titles; this game is Vorpane.
enum class AppName : int {
    None = -1,
    Title00 = 0, Title01, Title02, Title03, Title04, Title05, Title06, Title07, Title08, Title09,
    Title10, Title11, Title12, Title13, Title14, Title15, Title16, Title17, Title18, Title19,
    Vorpane = 20,
};
// Resource prefix of a title: "Vorpane" for this game, empty otherwise.
std::string AppPrefix(AppName app);

enum class ServerType : int { Release = 0, Debug = 1, Local = 2, LocalProd = 3 };

// Build settings. Deployment values (keys, ad units, hosts, addresses) are read
// from AppSettings.json by LoadSettings, never written here.
struct AppConstant {
    static inline std::string GamePrefix = "Vorpane/";
    static inline std::string ScenePrefix = "Vorpane_";
    static inline std::string CurrentGameName = "Vorpane";
    static constexpr const char* CrossPath = "/cross/vorpane_cross.json";
    static constexpr int DefaultAdsInterval = 40;
    static constexpr int SecondAdsInterval = 70;
    static constexpr const char* VorpanePlayerKey = "ondral_player_key";
    static constexpr const char* DialogPoped = "DialogPoped";
    static constexpr const char* DialogClosed = "DialogClosed";
    static constexpr const char* GameHide = "GameHide";
    static constexpr const char* GameShow = "GameShow";
    static constexpr const char* UpdateSkin = "UpdateSkin";
    static constexpr const char* PackageName = "com.quoralis.merivolan";
    // The game server entry in use: "server" in AppSettings.json ("Release"
    // when absent), or `--server NAME`, which wins.
    static inline ServerType serverType = ServerType::Release;
    static inline std::string ServerFromCommandLine;
    // `--server-url`: the address (scheme, host, port) used instead of the entry's; its secret stays.
    static inline std::string ServerUrlFromCommandLine;
    static bool IsServerUrl(const std::string& url);
    // "Release", "Debug", "Local" or "LocalProd"; false for anything else.
    static bool ParseServerType(const std::string& name, ServerType& out);
    // The developer's build: "IsDebug" in AppSettings.json, or `--debug`.
    static inline bool IsDebug = false;
    static inline bool DebugFromCommandLine = false;
    // The texts' language: --language, else the system's locale (engine/i18n).
    static inline std::string LanguageFromCommandLine;

    // From the settings file.
    static inline std::string SdkKey;
    static inline std::string InterstitialAdUnit;
    static inline std::string RewardedAdUnit;
    static inline std::string BannerAdUnit;
    static inline std::string CrossHost;
    static inline std::string FeedBackEmail;
    static inline std::string LevelDesignServer = "http://127.0.0.1:8080";
    // The country lookup service Utils::RequestCountry asks.
    static inline std::string GeoLookupUrl = "http://ip-api.com/json";
    // The desktop's id of the game ("io.github.vorpane.Vorpane": its .desktop
    // file and metainfo), and the page the rating dialog opens: an appstream:
    // address the software centre shows, or an https:// one. Empty when unset.
    static inline std::string AppId;
    // A PEM file of certificates https trusts besides the system's (a local
    // server's own CA); relative to the settings file's folder. Empty: none.
    static inline std::string ExtraCaFile;
    static inline std::string StorePage;
    static std::string CrossUrl() { return CrossHost + CrossPath; }

    // Reads the settings: the user's copy in the config folder when present,
    // else the shipped one. Throws engine::AssetError naming the file.
    static void LoadSettings();
    // A reverse-DNS application id: letters, digits, "_" and "-" in two or more dotted parts.
    static bool IsAppId(const std::string& id);
    // An appstream: address with an application id, or an https:// address
    // without spaces or control characters.
    static bool IsStorePage(const std::string& page);
};
