#pragma once
#include "core/SceneSingleton.h"

#include <functional>
#include <optional>
#include <string>

// The native side's answer to a Facebook login.
struct FBLoginResponse {
    bool success = false;
    std::string errorMsg, id, token, email, name;
};
// The native side's answer to a share.
struct FBShareResponse {
    bool success = false;
    std::string message;
};

// Facebook login and share through the native bridge; the answers come back
// later as messages to the "NativeCallBack" object. Only the callback of the
// last request of each kind is kept.
class FacebookManager : public SceneSingleton<FacebookManager> {
public:
    // Null when the native answer does not read as one.
    using LoginDone = std::function<void(const std::optional<FBLoginResponse>& response)>;
    using ShareDone = std::function<void(const std::optional<FBShareResponse>& response)>;

    LoginDone fbLoginCallback;
    ShareDone fbShareCallback;

    void FBLogin(LoginDone callback);
    void Share(const std::string& url, const std::string& image, const std::string& message, ShareDone callback);
    void OnFBLoginResponse(const std::string& text);
    void OnFBShareResponse(const std::string& text);

    // Reads the native layer's JSON answers; unknown members are ignored,
    // a member of the wrong type or text that is not an object gives none.
    static std::optional<FBLoginResponse> ReadLoginResponse(const std::string& text);
    static std::optional<FBShareResponse> ReadShareResponse(const std::string& text);

    void OnDestroy() override;
};
