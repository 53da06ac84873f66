/*
 * Passes login and share requests to the Android side and turns the JSON text that comes back into
 * response objects. A request stores its callback, makes sure the native receiver exists and
 * installs its handler before making the native call, so even an immediate answer finds everything
 * in place. The handler then parses the text and calls back, with none when the text cannot be
 * used. One callback is held for login and one for sharing, so a new request replaces the earlier
 * one of its kind.
 */
#include "online/FacebookManager.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "services/AdsManager.h"
#include "services/AndroidUtils.h"
#include "services/NativeCallBack.h"

namespace {

constexpr int64_t kNoInterstitialSeconds = 10;
// A login answer is a handful of short strings.
const engine::JsonLimits kAnswerLimits{64 * 1024, 8};

bool ReadObject(const std::string& text, engine::Json& out) {
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, out, problem, kAnswerLimits)) {
        engine::Log::Warning(problem.Describe("Facebook answer"));
        return false;
    }
    // Valid JSON that is a list or a bare value is refused too, since Field looks members up by
    // name.
    return out.is_object();
}

// Absent or null keeps the default; any other type spoils the answer.
bool Field(const engine::Json& j, const char* name, std::string& out) {
    // With {"email": null} the email keeps its default and the answer stands; with {"email": 5}
    // the whole answer is dropped.
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
bool Field(const engine::Json& j, const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<FBLoginResponse> FacebookManager::ReadLoginResponse(const std::string& text) {
    engine::Json j;
    FBLoginResponse r;
    if (!ReadObject(text, j)) return std::nullopt;
    // The first spoiled field ends the reading, and the partly filled r is never returned.
    if (!Field(j, "success", r.success) || !Field(j, "errorMsg", r.errorMsg) || !Field(j, "id", r.id) ||
        !Field(j, "token", r.token) || !Field(j, "email", r.email) || !Field(j, "name", r.name))
        return std::nullopt;
    return r;
}

std::optional<FBShareResponse> FacebookManager::ReadShareResponse(const std::string& text) {
    engine::Json j;
    FBShareResponse r;
    if (!ReadObject(text, j)) return std::nullopt;
    if (!Field(j, "success", r.success) || !Field(j, "message", r.message)) return std::nullopt;
    return r;
}

void FacebookManager::OnDestroy() {
    // Cleared so that a late message no longer leads back to this manager through Instance().
    NativeCallBack::facebookLoginHandler = nullptr;
    NativeCallBack::facebookShareHandler = nullptr;
}

void FacebookManager::FBLogin(LoginDone callback) {
    // The login screen must not be covered by an interstitial when it returns.
    AdsManager::Instance()->DisableInterstitialWithTime(kNoInterstitialSeconds);
    fbLoginCallback = std::move(callback);
    // The answer comes as a message to the start-up's receiver: made here when a run skipped it.
    if (!NativeCallBack::_inited) NativeCallBack::Create();
    NativeCallBack::facebookLoginHandler = [](const std::string& t) { Instance()->OnFBLoginResponse(t); };
    AndroidUtils::Instance()->CallStatic("facebookLogin");
}

void FacebookManager::Share(const std::string& url, const std::string& image, const std::string& message,
                            ShareDone callback) {
    fbShareCallback = std::move(callback);
    if (!NativeCallBack::_inited) NativeCallBack::Create();
    NativeCallBack::facebookShareHandler = [](const std::string& t) { Instance()->OnFBShareResponse(t); };
    AndroidUtils::Instance()->CallStatic("facebookShare", {url, image, message});
}

void FacebookManager::OnFBLoginResponse(const std::string& text) {
    auto response = ReadLoginResponse(text);
    // A refusal is still a readable answer: it is logged and passed on with success false, unlike
    // unreadable text, which gives the callback none.
    if (response && !response->success) engine::Log::Info("Facebook login not done: " + response->errorMsg);
    if (fbLoginCallback) fbLoginCallback(response);
}

void FacebookManager::OnFBShareResponse(const std::string& text) {
    auto response = ReadShareResponse(text);
    if (fbShareCallback) fbShareCallback(response);
}
