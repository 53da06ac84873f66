/*
 * Fetches the catalogue of other titles, keeps their banners as files and remembers the result as
 * JSON in key-value storage. Prepare loads the kept state and requests the catalogue; OnCatalogue
 * takes over its settings and starts DownloadBanner, which handles one title and then calls itself
 * for the next. Each banner in place goes through AddItem into cfg_, which is stored again when
 * the list changes. GetLoadedCrossItem draws from that list, and ReadBanner finds the file again
 * from the image address alone.
 */
#include "cross/CrossPromoManager.h"

#include "engine/crypto/Digest.h"
#include "engine/device/Paths.h"
#include "engine/device/PrivateFile.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"
#include "progression/AppConstant.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

using engine::Json;

// Catalogues and kept states are small; anything far larger is not one.
const engine::JsonLimits kCrossLimits{1u << 20, 16};

// The readers share one convention: a missing or null key leaves `out` at its default and counts
// as success, and only a value of the wrong kind returns false.
bool ReadString(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool ReadInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    return engine::JsonInt(*it, out);
}

// Appends to `out`, and may leave it partly filled on failure; the callers pass a fresh structure
// and drop it then.
bool ReadUrls(const Json& j, std::vector<std::string>& out) {
    auto it = j.find("urls");
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (const Json& u : *it) {
        if (!u.is_string()) return false;
        out.push_back(u.get<std::string>());
    }
    return true;
}

}  // namespace

bool CrossPromoManager::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || url.size() <= rest || url[rest] == '/') return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative numbers below
    // 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string CrossPromoManager::ToJson(const CrossLocalCfg& cfg) {
    Json j = Json::object();
    j["open"] = cfg.open;
    j["level"] = cfg.level;
    Json items = Json::array();
    for (const CrossLocalItem& i : cfg.items)
        items.push_back(Json{{"loaded", i.loaded}, {"url", i.url}, {"imageUrl", i.imageUrl}, {"name", i.name}});
    j["items"] = std::move(items);
    j["urls"] = cfg.urls;
    // With the replace handler, invalid UTF-8 in a name or address becomes a replacement
    // character; the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool CrossPromoManager::ReadLocal(const std::string& text, CrossLocalCfg& out) {
    Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem, kCrossLimits) || !j.is_object()) return false;
    // Filled aside and moved out at the end, so a failure halfway leaves the caller's `out`
    // untouched.
    CrossLocalCfg cfg;
    if (!ReadBool(j, "open", cfg.open) || !ReadInt(j, "level", cfg.level) || !ReadUrls(j, cfg.urls)) return false;
    if (auto it = j.find("items"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return false;
        for (const Json& e : *it) {
            CrossLocalItem item;
            if (!e.is_object() || !ReadBool(e, "loaded", item.loaded) || !ReadString(e, "url", item.url) ||
                !ReadString(e, "imageUrl", item.imageUrl) || !ReadString(e, "name", item.name))
                return false;
            cfg.items.push_back(std::move(item));
        }
    }
    out = std::move(cfg);
    return true;
}

bool CrossPromoManager::ReadServer(const std::string& text, CrossServerCfg& out, std::string& why) {
    Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem, kCrossLimits)) {
        why = problem.Describe("catalogue");
        return false;
    }
    if (!j.is_object()) {
        why = "catalogue: not an object";
        return false;
    }
    CrossServerCfg cfg;
    if (!ReadBool(j, "open", cfg.open) || !ReadInt(j, "level", cfg.level) || !ReadUrls(j, cfg.urls)) {
        why = "catalogue: open, level or urls of the wrong kind";
        return false;
    }
    if (auto it = j.find("apps"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) {
            why = "catalogue: apps is not a list";
            return false;
        }
        // One unreadable entry rejects the whole catalogue, while an entry with missing keys is
        // taken with empty strings.
        for (const Json& e : *it) {
            CrossItem app;
            if (!e.is_object() || !ReadString(e, "name", app.name) || !ReadString(e, "google", app.google) ||
                !ReadString(e, "ios", app.ios) || !ReadString(e, "imageUrl", app.imageUrl)) {
                why = "catalogue: an entry of apps is not readable";
                return false;
            }
            cfg.apps.push_back(std::move(app));
        }
    }
    out = std::move(cfg);
    return true;
}

std::string CrossPromoManager::BannerPath(const std::string& imageUrl) {
    // The hash gives a name of fixed length without slashes, whatever the address contains, and
    // the same address leads to the same file on each run.
    return engine::Paths::DataDir() + "/" + engine::Digest::Md5Hex(imageUrl);
}

std::vector<uint8_t> CrossPromoManager::ReadBanner(const std::string& imageUrl) {
    engine::PrivateFile file(BannerPath(imageUrl), O_RDONLY);
    if (!file.ok()) throw std::runtime_error("banner file not readable: " + file.why());
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
        if (n < 0) {
            // A read interrupted by a signal has failed without losing data, so it is simply
            // repeated.
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("banner file not readable: ") + std::strerror(errno));
        }
        if (n == 0) break;
        // Checked before appending, so `bytes` never grows past the limit, even if the file is
        // larger than when it was stored.
        if (bytes.size() + size_t(n) > kMaxBannerBytes) throw std::runtime_error("banner file larger than the limit");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// Pending requests hold a weak pointer to this flag. They do nothing once it is false or gone, and
// so never touch a destroyed manager.
void CrossPromoManager::OnDestroy() { *alive_ = false; }

CrossPromoManager::Transport CrossPromoManager::Current() const {
    // Works on a copy and fills only the empty slots, so a transport may replace one request kind
    // and leave the other to HttpManager.
    Transport t = transport_;
    if (!t.getText) t.getText = [](const std::string& url, HttpManager::TextAction a) { HttpManager::Instance()->DoGet(url, std::move(a)); };
    if (!t.getBytes)
        t.getBytes = [](const std::string& url, HttpManager::BytesAction a) { HttpManager::Instance()->DoGetBytes(url, std::move(a)); };
    return t;
}

void CrossPromoManager::Load() {
    std::string text = engine::KeyValueStorage::Get().GetString(CrossKey);
    if (text.empty()) return;
    CrossLocalCfg kept;
    if (ReadLocal(text, kept)) cfg_ = std::move(kept);
    else engine::Log::Warning("Cross Prom: the kept state is not readable; starting empty");
}

void CrossPromoManager::Prepare() {
    if (prepared_) return;
    // Set before the request goes out, so a second call cannot start another download chain.
    prepared_ = true;
    // Must precede the request: the answer changes cfg_ and may store it, which would overwrite
    // the kept items if they had not been read yet.
    Load();
    std::weak_ptr<bool> alive = alive_;
    Current().getText(AppConstant::CrossUrl(), [this, alive](bool success, const std::string& text) {
        if (auto a = alive.lock(); a && *a) OnCatalogue(success, text);
    });
}

void CrossPromoManager::OnCatalogue(bool success, const std::string& text) {
    // Set for failures as well, otherwise settled() would stay false after a failed request.
    answered_ = true;
    engine::Log::Info("Cross Server Response:" + text);
    CrossServerCfg server;
    std::string why;
    if (!success) return;
    if (!ReadServer(text, server, why)) {
        engine::Log::Warning("Cross Prom: " + why);
        return;
    }
    cfg_.urls = server.urls;
    if (server.open) {
        cfg_.open = true;
        cfg_.level = server.level;
        apps_ = std::move(server.apps);
        if (apps_.size() > kMaxApps) {
            engine::Log::Warning("Cross Prom: only the first " + std::to_string(kMaxApps) + " titles are taken");
            apps_.resize(kMaxApps);
        }
        if (!apps_.empty()) DownloadBanner(0);
    } else {
        // Closing keeps the items and their files; only the flag, the level's old value and the
        // new urls are stored.
        cfg_.open = false;
        Store();
    }
}

void CrossPromoManager::DownloadBanner(size_t index) {
    // Running past the last title ends the chain and lets settled() become true.
    if (index >= apps_.size()) {
        downloading_ = false;
        return;
    }
    downloading_ = true;
    const CrossItem& app = apps_[index];
    engine::Log::Info("Cross Prom Downloading:" + app.name + ",index:" + std::to_string(index) + ",url:" + app.imageUrl);
    // Starts as not loaded; the flag is raised only once the banner file is in place.
    CrossLocalItem item{false, app.google, app.imageUrl, app.name};
    if (!IsWebAddress(app.imageUrl)) {
        engine::Log::Warning("Cross Prom: not a web address, skipped:" + app.name);
        // Skipped and cached titles advance by direct recursion, whose depth stays small because
        // apps_ is cut to kMaxApps.
        DownloadBanner(index + 1);
        return;
    }
    const std::string path = BannerPath(app.imageUrl);
    struct stat st{};
    // lstat does not follow links, so a symbolic link under this name does not count as a cached
    // banner.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        item.loaded = true;
        AddItem(item);
        engine::Log::Info("Cross Prom Cached:" + app.name + ",url:" + app.imageUrl);
        DownloadBanner(index + 1);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The callback owns copies of index, item and path, since the locals are gone when a later
    // answer arrives; `mutable` lets it raise item.loaded on its copy.
    Current().getBytes(app.imageUrl, [this, alive, index, item, path](bool success, const std::vector<uint8_t>& data) mutable {
        auto a = alive.lock();
        if (!a || !*a) return;
        if (success && data.size() <= kMaxBannerBytes) {
            // Written aside and moved in whole, so a cut-off write never looks like a kept banner.
            const std::string part = path + ".part";
            ::unlink(part.c_str());
            bool written = false;
            {
                // O_EXCL refuses an existing name, which is why a leftover part file is unlinked
                // first. The inner block ends the file object's life before the rename.
                engine::PrivateFile file(part, O_WRONLY | O_CREAT | O_EXCL);
                written = file.ok() && file.WriteAll(std::string(data.begin(), data.end()));
                if (!file.ok()) engine::Log::Warning("Cross Prom: banner not written: " + file.why());
            }
            // The part file lies beside its target, so the rename stays within one directory and
            // replaces the name in one step.
            if (written && ::rename(part.c_str(), path.c_str()) == 0) {
                item.loaded = true;
                AddItem(item);
                engine::Log::Info("Cross Prom Downloaded:" + item.name + ",url:" + item.imageUrl);
            } else {
                ::unlink(part.c_str());
            }
        } else if (success) {
            engine::Log::Warning("Cross Prom: banner larger than the limit, skipped:" + item.name);
        }
        // Reached after success, failure and oversize alike, so one bad banner does not stop the
        // rest.
        DownloadBanner(index + 1);
    });
}

// Items are identified by store address. The same address and image change nothing; a new image
// replaces the old entry and moves it to the end, so A, B with a new image for A becomes B, A.
void CrossPromoManager::AddItem(const CrossLocalItem& item) {
    // Tests before decrementing, so the unsigned index runs from size - 1 down to 0 and an empty
    // list skips the loop.
    for (size_t i = cfg_.items.size(); i-- > 0;) {
        if (cfg_.items[i].url != item.url) continue;
        if (cfg_.items[i].imageUrl == item.imageUrl) return;
        cfg_.items.erase(cfg_.items.begin() + long(i));
        break;
    }
    cfg_.items.push_back(item);
    Store();
    engine::Log::Info("Cross Prom Cached Count:" + std::to_string(cfg_.items.size()));
}

void CrossPromoManager::Store() { engine::KeyValueStorage::Get().SetString(CrossKey, ToJson(cfg_)); }

std::optional<CrossLocalItem> CrossPromoManager::GetLoadedCrossItem() {
    std::vector<const CrossLocalItem*> loaded;
    for (const CrossLocalItem& i : cfg_.items)
        if (i.loaded) loaded.push_back(&i);
    // Needed before the draw: with an empty list, size() - 1 would wrap to a huge upper bound.
    if (loaded.empty()) return std::nullopt;
    return *loaded[std::uniform_int_distribution<size_t>(0, loaded.size() - 1)(rng_)];
}
