/*
 * Collects static helpers for time and number texts, sprites, device facts, hashes and the busy
 * indicator, along with a frame-rate label for the screen. Number texts are checked and shortened
 * by UnitHelper, atlas names pass through SkinsAtlasPath, and the country and device id are looked
 * for in StorageManager before the device is asked. Little state is held: the Utils instance
 * remembers the loading view between ShowLoading and HideLoading, and FPS keeps its own frame
 * count.
 */
#include "core/Utils.h"

#include "engine/i18n/Localization.h"
#include "core/DialogManager.h"
#include "core/StorageManager.h"
#include "core/UnitHelper.h"
#include "engine/app/FaultGuard.h"
#include "engine/crypto/Digest.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "services/AndroidUtils.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using engine::GameObject;

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int kSpinnerDots = 8;

// The busy indicator's ring of dots: a bright dot walks round it.
class LoadingSpinner : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> dots;
    void Update() override {
        elapsed_ += engine::Time::deltaTime();
        // The bright dot moves on every 0.1 s, so a turn of eight dots takes 0.8 s.
        int lit = static_cast<int>(elapsed_ / 0.1f) % kSpinnerDots;
        for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
            // Steps since dot i was lit. Adding kSpinnerDots keeps the left side of % from going
            // negative: lit 2 and i 5 give 5, hence alpha 0.5. The dimmest dot, 7 steps behind,
            // has 0.3.
            int behind = (lit - i + kSpinnerDots) % kSpinnerDots;
            if (engine::Image* img = dots[i].get()) img->color.a = 1.f - 0.1f * behind;
        }
    }

private:
    float elapsed_ = 0.f;
};

GameObject* MakeUiChild(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 pos) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = engine::Layers::UI;
    g->AddComponent<engine::UIRect>()->size = size;
    g->localPosition = {pos.x, pos.y, 0.f};
    return g;
}

GameObject* BuildLoading() {
    GameObject* root = GameObject::Create("Loading");
    root->layer = engine::Layers::UI;
    root->AddComponent<engine::UIRect>()->stretch = true;
    GameObject* ring = MakeUiChild("spinner", root, {120.f, 120.f}, {0.f, 20.f});
    auto* spinner = ring->AddComponent<LoadingSpinner>();
    for (int i = 0; i < kSpinnerDots; ++i) {
        // Starts at the top, 90 degrees, and subtracts 45 degrees per dot, so the ring runs
        // clockwise: dot 2 is at angle 0, at (45, 0).
        float a = 3.14159265f / 2.f - i * 2.f * 3.14159265f / kSpinnerDots;
        GameObject* dot = MakeUiChild("dot" + std::to_string(i), ring, {18.f, 18.f},
                                      {45.f * std::cos(a), 45.f * std::sin(a)});
        auto* img = dot->AddComponent<engine::Image>();
        img->SetSprite("UI", "white");
        img->raycastTarget = false;
        spinner->dots.emplace_back(img);
    }
    GameObject* text = MakeUiChild("lblLoading", root, {400.f, 60.f}, {0.f, -80.f});
    text->AddComponent<engine::Label>()->SetText(engine::Localization::Get("loading"));
    return root;
}

std::string SkinsAtlasPath(const std::string& atlasName, bool ignoreProject) {
    return ignoreProject ? atlasName : AppConstant::GamePrefix + atlasName;
}

}  // namespace

// --- Time ---------------------------------------------------------------------

int64_t Utils::GetTotalMillionSeconds(DateTime t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - startTime).count();
}

int64_t Utils::GetCurrentTime() { return engine::Clock::NowMs(); }

int Utils::GetDayByTs(int64_t ts) {
    // Single precision on purpose: the day turns up to ~2 minutes early, as players have always seen it.
    float quotient = static_cast<float>(ts) / static_cast<float>(kMsPerDay);
    // Floor, not a plain cast, so a time just before zero belongs to day -1 and not to day 0.
    return static_cast<int>(std::floor(quotient));
}

std::string Utils::GetTwoDigit(int64_t n) { return (n >= 0 && n <= 9 ? "0" : "") + std::to_string(n); }

// Negative times count as zero. 90061 gives "1day 01:01:01", 3661 gives "01:01:01" or, with
// shortF, "01:01", and 75 gives "01:15", minutes and seconds. shortF has no effect below an hour
// or from a day up.
std::string Utils::GetFormatTime(int64_t timeSec, bool shortF) {
    if (timeSec < 0) timeSec = 0;
    int64_t d = timeSec / 86400, rest = timeSec % 86400;
    int64_t h = rest / 3600, m = rest % 3600 / 60, s = rest % 60;
    std::string hms = GetTwoDigit(h) + ":" + GetTwoDigit(m) + ":" + GetTwoDigit(s);
    // A day or more always shows its days, whatever the hour within the day.
    if (d > 0) return std::to_string(d) + "day " + hms;
    if (h == 0) return GetTwoDigit(m) + ":" + GetTwoDigit(s);
    return shortF ? GetTwoDigit(h) + ":" + GetTwoDigit(m) : hms;
}

// --- Numbers ------------------------------------------------------------------

std::string Utils::GetCommaNum(std::string_view decimal, bool shortStr) {
    std::string t = UnitHelper::NormaliseInteger(decimal);
    if (t.empty()) return std::string(decimal);
    bool negative = t[0] == '-';
    // Below 10 000 (short) or 1 000 000: plain digits with commas.
    size_t limitDigits = shortStr ? 5 : 7;
    // Negative numbers are not given units, whatever their size. 9999 in short form has 4 digits
    // and becomes "9,999"; 12340 reaches the limit of 5 and becomes "12.34K".
    if (negative || t.size() < limitDigits) return UnitHelper::InsertCommas(t);
    return UnitHelper::GetExponentialNum(t, shortStr);
}

std::string Utils::GetCommaNum(int64_t num, bool shortStr) { return GetCommaNum(std::to_string(num), shortStr); }

// --- Sprites ------------------------------------------------------------------

const engine::Sprite* Utils::GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                            bool ignoreProject) {
    return engine::Graphics::Get().GetSprite(SkinsAtlasPath(atlasName, ignoreProject), spriteFrameName);
}

// Asks the index only: the page is loaded when the frame is first drawn.
bool Utils::HasSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName, bool ignoreProject) {
    return engine::Graphics::Get().HasSprite(SkinsAtlasPath(atlasName, ignoreProject), spriteFrameName);
}

void Utils::SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& imageName,
                           bool ignoreProject) {
    if (!image) return;
    // A frame missing from the atlas is replaced by an empty name, so a name that cannot be found
    // is not passed on.
    image->SetSprite(SkinsAtlasPath(atlasName, ignoreProject), HasSpriteFrame(atlasName, imageName, ignoreProject) ? imageName : "");
}

void Utils::SetSpriteFrame(engine::SpriteRenderer* renderer, const std::string& atlasName,
                           const std::string& imageName, bool ignoreProject) {
    if (!renderer) return;
    renderer->SetSprite(SkinsAtlasPath(atlasName, ignoreProject),
                        HasSpriteFrame(atlasName, imageName, ignoreProject) ? imageName : "");
}

// Item types other than these two leave the image as it was; skin 3 uses "toilet_3" or "skin_3".
void Utils::UpdateSkin(engine::Image* image, int skinId, ItemType type) {
    if (type == ItemType::EGG_SKIN) SetSpriteFrame(image, "SkinsUI", "toilet_" + std::to_string(skinId));
    else if (type == ItemType::SKIN) SetSpriteFrame(image, "SkinsUI", "skin_" + std::to_string(skinId));
}

// --- Device -------------------------------------------------------------------

std::string Utils::GetCountry() {
    // A stored country wins over the device's region. The fallback is not stored, so a later
    // change of region shows up.
    std::string stored = StorageManager::GetString("country");
    if (!stored.empty()) return stored;
    std::string region = GetRegion();
    return region.empty() ? "UNKNOWN" : region;
}

// Results of 0 or below count as no.
bool Utils::IsNotchScreen() { return AndroidUtils::Instance()->CallStaticReturnInt("isNotchScreen") > 0; }
bool Utils::IsPad() { return AndroidUtils::Instance()->CallStaticReturnInt("isPad") > 0; }
std::string Utils::GetVersion() { return AndroidUtils::Instance()->CallStaticReturnStr("getVersion"); }
std::string Utils::GetDeviceIdNative() { return AndroidUtils::Instance()->CallStaticReturnStr("getDeviceId"); }

std::string Utils::GetDeviceId() {
    std::string id = StorageManager::GetString("deviceId");
    // Once stored, the id no longer follows what the device reports. An empty value counts as not
    // stored, so the device is asked again next time.
    if (!id.empty()) return id;
    id = GetDeviceIdNative();
    engine::Log::Info("device id:" + id);
    StorageManager::SetString("deviceId", id);
    return id;
}

std::string Utils::CreateRandomCode() {
    std::random_device device;
    std::string code;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero. The fixed width keeps leading zeros, 255
        // being "000000ff", so the code is 32 characters long.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        code += part;
    }
    return code;
}

std::string Utils::GetRegion() { return engine::DeviceInfo::RegionName(); }
std::string Utils::GetLanguage() { return engine::DeviceInfo::LanguageName(); }
std::string Utils::GetModel() { return engine::DeviceInfo::Model(); }

// --- Hashes -------------------------------------------------------------------

std::string Utils::GetSha1Signature(std::string_view text) { return engine::Digest::Sha1Hex(text); }
std::string Utils::MD5Hash(std::string_view text) { return engine::Digest::Md5Hex(text); }

// --- Busy indicator -------------------------------------------------------------

void Utils::ShowLoading() {
    Utils* self = Instance();
    // Calls are not counted: a second ShowLoading does nothing while a view is remembered, and one
    // HideLoading ends it.
    if (self->loading_) return;
    GameObject* g = nullptr;
    std::string path = AppConstant::GamePrefix + "Prefabs/Loading";
    if (engine::Resources::Exists(path)) {
        try {
            g = engine::Prefab::Instantiate(path);
        } catch (const std::exception& e) {
            engine::FaultGuard::Report("loading view not built", e);
        }
    }
    // Still null when the prefab is missing or could not be built; the indicator is then made in
    // code, so it does not depend on that resource.
    if (!g) g = BuildLoading();
    self->loading_ = engine::Ref<GameObject>(g);
    const DialogManager::Params params{{"withoutAnim", "true"}};
    DialogManager::Instance()->Popup(g, &params);
}

void Utils::HideLoading() {
    Utils* self = Instance();
    // The pointer is read before loading_ is cleared, and loading_ is cleared even if the view is
    // already gone, so the next ShowLoading can make a new one.
    GameObject* g = self->loading_.get();
    self->loading_ = {};
    if (g) DialogManager::Instance()->Close(g);
}

// --- Clean-up -------------------------------------------------------------------

void Utils::DoGC(bool clearTween) {
    if (clearTween) engine::Timeline::Get().KillAll();
    engine::Graphics::Get().UnloadUnused();
}

// --- FPS ------------------------------------------------------------------------

std::string FPS::Text(float fps) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.2f", fps);
    return buf;
}

glm::vec4 FPS::Colour(float fps) {
    // Both limits are exclusive: exactly 50 is yellow and exactly 40 is red.
    if (fps > 50.f) return {0.f, 1.f, 0.f, 1.f};
    if (fps > 40.f) return {1.f, 0.92f, 0.016f, 1.f};
    return {1.f, 0.f, 0.f, 1.f};
}

void FPS::Awake() {
    // The engine has no frame-rate cap to set; windowed runs follow the display.
    since_ = std::chrono::steady_clock::now();
    // Without a canvas the label is hung under this object instead.
    engine::Canvas* canvas = engine::Canvas::Find();
    GameObject* parent = canvas ? canvas->gameObject() : gameObject();
    // A 100 x 30 box 10 units from the left and 10 from the bottom.
    GameObject* g = MakeUiChild("lblFPS", parent, {100.f, 30.f}, {10.f + 50.f, 10.f + 15.f});
    // The parent's lower left corner becomes the origin; the position above adds half the box, 50
    // and 15, to the margins because it names the box's centre.
    g->GetComponent<engine::UIRect>()->anchor = {-0.5f, -0.5f};
    auto* label = g->AddComponent<engine::Label>();
    label->fontSize = 20.f;
    label->align = engine::TextAlign::Left;
    label->SetText(Text(f_Fps));
    label->color = Colour(f_Fps);
    label_ = engine::Ref<engine::Label>(label);
    labelObject_ = engine::Ref<GameObject>(g);
}

void FPS::Update() {
    ++frames_;
    auto now = std::chrono::steady_clock::now();
    float elapsed = std::chrono::duration<float>(now - since_).count();
    // Averages over at least half a second so the number stays readable: 30 frames in 0.5 s give
    // 60.
    if (elapsed >= 0.5f) {
        f_Fps = frames_ / elapsed;
        frames_ = 0;
        since_ = now;
    }
    if (engine::Label* l = label_.get()) {
        l->SetText(Text(f_Fps));
        l->color = Colour(f_Fps);
    }
}

void FPS::OnDestroy() {
    // The label may hang under the canvas, where it would not go away with this object; the Ref is
    // tested because the label may already be gone.
    if (GameObject* g = labelObject_.get()) GameObject::Destroy(g);
}
