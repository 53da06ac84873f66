/*
 * Receives messages from the native layer and routes them by method name to member functions.
 * Create names the object as the bridge expects, Awake keeps it alive across scenes and registers
 * the receiver, and Receive looks up each message in a table. Login and share answers go on to a
 * handler if one is set.
 */
#include "services/NativeCallBack.h"

#include "engine/log/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/GameObject.h"
#include "services/AndroidUtils.h"

#include <map>

engine::GameObject* NativeCallBack::Create() {
    auto* g = engine::GameObject::Create(AndroidUtils::kCallbackObject);
    g->AddComponent<NativeCallBack>();
    return g;
}

void NativeCallBack::Awake() {
    if (_inited) return;
    _inited = true;
    // Marks the instance that really registered. One that returned early above leaves this unset,
    // so its OnDestroy does not remove the receiver of another.
    receiving_ = true;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The bridge keeps the lambda beyond this call, so it holds a Ref and not a bare this: once
    // the component is gone, get() gives null and the message is dropped.
    engine::Ref<NativeCallBack> self(this);
    engine::NativeBridge::Get().SetReceiver(AndroidUtils::kCallbackObject,
                                            [self](const std::string& method, const std::string& arg) {
                                                if (NativeCallBack* cb = self.get()) cb->Receive(method, arg);
                                            });
}

void NativeCallBack::OnDestroy() {
    if (!receiving_) return;
    // Only when the whole world is torn down (tests): a new receiver may then start over.
    engine::NativeBridge::Get().RemoveReceiver(AndroidUtils::kCallbackObject);
    _inited = false;
}

void NativeCallBack::Receive(const std::string& method, const std::string& arg) {
    using Handler = void (NativeCallBack::*)(const std::string&);
    // Built once, on the first message. The keys must match the names sent by the native side
    // exactly; a new callback needs an entry here as well as its method, or it is merely logged as
    // unknown.
    static const std::map<std::string, Handler> handlers = {
        {"onFacebookLoginResponse", &NativeCallBack::onFacebookLoginResponse},
        {"onFacebookShareResponse", &NativeCallBack::onFacebookShareResponse},
        {"onVideoAdFinished", &NativeCallBack::onVideoAdFinished},
        {"onShowVideoAdBegin", &NativeCallBack::onShowVideoAdBegin},
        {"onInterstitialAdFinished", &NativeCallBack::onInterstitialAdFinished},
        {"onShowVideoAdEnd", &NativeCallBack::onShowVideoAdEnd},
        {"onShowInterstitialAdStart", &NativeCallBack::onShowInterstitialAdStart},
        {"onRemoteConfigReceived", &NativeCallBack::onRemoteConfigReceived},
    };
    auto it = handlers.find(method);
    if (it == handlers.end()) {
        engine::Log::Info("NativeCallBack: no handler for " + method);
        return;
    }
    (this->*(it->second))(arg);
}

void NativeCallBack::onFacebookLoginResponse(const std::string& text) {
    // The call does not clear the handler, so it also receives later answers until someone
    // replaces or empties it.
    if (facebookLoginHandler) facebookLoginHandler(text);
    else engine::Log::Info("NativeCallBack onFacebookLoginResponse with nobody waiting");
}

void NativeCallBack::onFacebookShareResponse(const std::string& text) {
    if (facebookShareHandler) facebookShareHandler(text);
    else engine::Log::Info("NativeCallBack onFacebookShareResponse with nobody waiting");
}

// The text is ignored, but the method must exist for the table, which would otherwise report the
// message as having no handler.
void NativeCallBack::onVideoAdFinished(const std::string&) { engine::Log::Info("NativeCallBack onVideoAdFinished"); }
void NativeCallBack::onShowVideoAdBegin(const std::string&) { engine::Log::Info("NativeCallBack onShowVideoAdBegin"); }
