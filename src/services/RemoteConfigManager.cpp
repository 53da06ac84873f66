/*
 * Passes the analytics SDK's update notice on to one stored callback and reads single values on
 * request; Init and OnDestroy pair the listener's registration and removal.
 */
#include "services/RemoteConfigManager.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/log/Log.h"

void RemoteConfigManager::Init() {
    // A second Init keeps the first registration, so one update runs the callback once.
    if (listener_) return;
    engine::Ref<RemoteConfigManager> self(this);
    listener_ = engine::AnalyticsSdk::Get().AddRemoteConfigsUpdatedListener([self] {
        if (RemoteConfigManager* m = self.get()) m->OnRemoteConfigReceived();
    });
}

void RemoteConfigManager::SetRemoteConfigReceivedCallback(std::function<void()> cb) { remoteReceivedCB = std::move(cb); }

void RemoteConfigManager::OnRemoteConfigReceived() {
    if (remoteReceivedCB) remoteReceivedCB();
}

bool RemoteConfigManager::IsRemoteConfigReady() const { return engine::AnalyticsSdk::Get().IsRemoteConfigsReady(); }

std::optional<std::string> RemoteConfigManager::GetRemoteConfig(const std::string& key) const {
    std::optional<std::string> value = engine::AnalyticsSdk::Get().GetRemoteConfigsValueAsString(key);
    // A missing key and an empty value look the same in this log line; only the returned optional
    // tells them apart.
    engine::Log::Info("remote config key:" + key + ",value:" + value.value_or(""));
    return value;
}

void RemoteConfigManager::OnDestroy() {
    if (listener_) engine::AnalyticsSdk::Get().RemoveRemoteConfigsUpdatedListener(listener_);
    listener_ = 0;
}
