#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <string>

// Receives the native layer's later answers by message name on the scene
// object "NativeCallBack". The first one made keeps its object across scenes;
// copies brought by later scenes do nothing.
class NativeCallBack : public engine::Component {
public:
    static inline bool _inited = false;
    // Where the Facebook answers go (the Facebook manager sets them).
    using TextHandler = std::function<void(const std::string& text)>;
    static inline TextHandler facebookLoginHandler;
    static inline TextHandler facebookShareHandler;

    // Makes the receiver object, as start-up does.
    static engine::GameObject* Create();

    void Awake() override;
    void OnDestroy() override;
    // Runs the handler of one message; unknown names are logged.
    void Receive(const std::string& method, const std::string& arg);

    void onFacebookLoginResponse(const std::string& text);
    void onFacebookShareResponse(const std::string& text);
    void onVideoAdFinished(const std::string& text);
    void onShowVideoAdBegin(const std::string& text);
    void onInterstitialAdFinished(const std::string& text) {}
    void onShowVideoAdEnd(const std::string& text) {}
    void onShowInterstitialAdStart(const std::string& text) {}
    void onRemoteConfigReceived(const std::string& text) {}

private:
    bool receiving_ = false;
};
