#pragma once
#include "core/SceneSingleton.h"
#include "online/HttpManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

// One title of the downloaded catalogue.
struct CrossItem {
    std::string name;
    std::string google;  // store address
    std::string ios;
    std::string imageUrl;
    float weight = 0.f;
};

// The downloaded catalogue.
struct CrossServerCfg {
    bool open = false;
    int level = 0;
    std::vector<CrossItem> apps;
    std::vector<std::string> urls;
};

// A title kept between runs; `loaded` when its banner file is present.
struct CrossLocalItem {
    bool loaded = false;
    std::string url;
    std::string imageUrl;
    std::string name;
};

// The kept state, stored as JSON under CrossPromoManager::CrossKey.
struct CrossLocalCfg {
    bool open = false;
    int level = 0;
    std::vector<CrossLocalItem> items;
    std::vector<std::string> urls;
};

// Downloads the studio's catalogue of other titles and their GIF banners
// into the data folder, one banner after another, and keeps what it found.
class CrossPromoManager : public SceneSingleton<CrossPromoManager> {
public:
    static constexpr const char* CrossKey = "CrossNewKey";
    // A banner larger than this is not kept.
    static constexpr size_t kMaxBannerBytes = 8u << 20;
    // Titles taken from one catalogue.
    static constexpr size_t kMaxApps = 64;

    // How the manager's requests go out: the HTTP transport unless a test puts in its own.
    struct Transport {
        std::function<void(const std::string& url, HttpManager::TextAction)> getText;
        std::function<void(const std::string& url, HttpManager::BytesAction)> getBytes;
    };
    void SetTransport(Transport transport) { transport_ = std::move(transport); }

    // Once per run: reads the kept state, then asks for the catalogue.
    void Prepare();
    // A random kept item whose banner is present; none when there is none.
    std::optional<CrossLocalItem> GetLoadedCrossItem();
    const CrossLocalCfg& GetCrossCfg() const { return cfg_; }
    // The catalogue has answered and no banner is on its way.
    bool settled() const { return answered_ && !downloading_; }

    // Where the banner of `imageUrl` is kept: the data folder + "/" + MD5 of the address.
    static std::string BannerPath(const std::string& imageUrl);
    // Reads a kept banner (at most kMaxBannerBytes, never through a link); throws std::runtime_error.
    static std::vector<uint8_t> ReadBanner(const std::string& imageUrl);

    // An http:// or https:// address with a host and no spaces or control characters.
    static bool IsWebAddress(const std::string& url);
    static std::string ToJson(const CrossLocalCfg& cfg);
    // False when the text is not a readable kept state.
    static bool ReadLocal(const std::string& text, CrossLocalCfg& out);
    // False, with the reason, when the text is not a readable catalogue.
    static bool ReadServer(const std::string& text, CrossServerCfg& out, std::string& why);

    void OnDestroy() override;

private:
    void Load();
    void OnCatalogue(bool success, const std::string& text);
    void DownloadBanner(size_t index);
    void AddItem(const CrossLocalItem& item);
    void Store();
    Transport Current() const;

    CrossLocalCfg cfg_;
    std::vector<CrossItem> apps_;
    bool prepared_ = false;
    bool downloading_ = false;
    bool answered_ = false;
    Transport transport_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mt19937 rng_{std::random_device{}()};
};
