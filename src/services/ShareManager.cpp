#include "services/ShareManager.h"

#include "engine/native/NativeBridge.h"

namespace {
constexpr const char* kBridge = "com.velmor.tavmix.TavmixJNIBridge";
}

void ShareManager::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    engine::NativeBridge::Get().CallStatic(kBridge, "sendEmail", {address, title, body});
}

void ShareManager::OpenMarket(const std::string& packageName) {
    engine::NativeBridge::Get().CallStatic(kBridge, "openApplicationMarket", {packageName});
}
