#pragma once
#include "core/SceneSingleton.h"
#include "profile/ItemType.h"

#include <glm/vec4.hpp>

#include <chrono>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Label;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

enum class PlatformType : int { IOS = 0, FACEBOOK = 1, AMAZON = 2, GOOGLE = 3, WP8 = 4 };

// The small services the rest of the game relies on: the time base, time and
// number formats, sprites of the game's atlases, device facts, hashes, the
// busy indicator and the clean-up between scenes.
class Utils : public SceneSingleton<Utils> {
public:
    // A wall-clock reading with no time zone attached.
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;
    static inline const DateTime startTime{std::chrono::local_days{std::chrono::year{1970} / 1 / 1}};

    // Time.
    static int64_t GetTotalMillionSeconds(DateTime t);
    // The game's clock in milliseconds (engine::Clock, which tests and scripts can move).
    static int64_t GetCurrentTime();
    static int GetDayByTs(int64_t ts);
    static std::string GetFormatTime(int64_t timeSec, bool shortF);
    static std::string GetTwoDigit(int64_t n);

    // Numbers: the `decimal` overload takes an integer's decimal text of any length.
    static std::string GetCommaNum(int64_t num, bool shortStr);
    static std::string GetCommaNum(std::string_view decimal, bool shortStr);

    // Sprites: the atlas is AppConstant::GamePrefix + atlasName unless ignoreProject.
    static const engine::Sprite* GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                                bool ignoreProject = false);
    static bool HasSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                               bool ignoreProject = false);
    // An absent sprite clears the image's sprite.
    static void SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& imageName,
                               bool ignoreProject = false);
    static void SetSpriteFrame(engine::SpriteRenderer* renderer, const std::string& atlasName,
                               const std::string& imageName, bool ignoreProject = false);
    // Egg skins show "toilet_<id>", skins "skin_<id>", from "SkinsUI"; other kinds change nothing.
    static void UpdateSkin(engine::Image* image, int skinId, ItemType type);

    // Device.
    static std::string GetCountry();
    static bool IsNotchScreen();
    static bool IsPad();
    static std::string GetVersion();
    static std::string GetDeviceIdNative();
    static std::string GetDeviceId();  // stored under "deviceId"; the bridge is asked only once
    static std::string CreateRandomCode();  // 32 random hexadecimal digits, a fresh device id
    // Asks the country lookup service (AppConstant::GeoLookupUrl); on success
    // stores the code under "country" and the name under "countryFull".
    static void RequestCountry(std::function<void(bool stored)> done = nullptr);
    static std::string GetRegion();
    static std::string GetLanguage();
    static std::string GetModel();
    static PlatformType GetPlatform() { return PlatformType::GOOGLE; }

    // Hashes of the UTF-8 bytes, lower-case hexadecimal.
    static std::string GetSha1Signature(std::string_view text);
    static std::string MD5Hash(std::string_view text);

    // Busy indicator over the current screen; repeated calls do nothing.
    static void ShowLoading();
    static void HideLoading();
    engine::GameObject* loading() const { return loading_.get(); }

    // Between scenes: optionally kill every tween, then drop unused resources.
    static void DoGC(bool clearTween);

private:
    engine::Ref<engine::GameObject> loading_;
};

// A debug read-out of frames per second, placed on a screen by hand: a label
// at the bottom left, green above 50, yellow above 40, red otherwise.
class FPS : public engine::Component {
public:
    static inline float f_Fps = 0.f;
    static std::string Text(float fps);   // "FPS:59.94"
    static glm::vec4 Colour(float fps);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Label> label_;
    engine::Ref<engine::GameObject> labelObject_;
    int frames_ = 0;
    std::chrono::steady_clock::time_point since_{};
};
