#pragma once
#include "core/SceneSingleton.h"

#include <functional>
#include <optional>
#include <string>

// Remote configuration values from the analytics SDK, and the callback to run
// when new ones arrive.
class RemoteConfigManager : public SceneSingleton<RemoteConfigManager> {
public:
    std::function<void()> remoteReceivedCB;

    // Listens for the SDK's notice that remote values were updated.
    void Init();
    void SetRemoteConfigReceivedCallback(std::function<void()> cb);
    void OnRemoteConfigReceived();
    bool IsRemoteConfigReady() const;
    // The value as text, none when the SDK does not have the key; logged either way.
    std::optional<std::string> GetRemoteConfig(const std::string& key) const;

    void OnDestroy() override;

private:
    int listener_ = 0;
};
