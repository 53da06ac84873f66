/*
 * Forwards each request to a static method of the Java bridge class named by kBridge.
 */
#include "services/ShareManager.h"

#include "engine/native/NativeBridge.h"

namespace {
constexpr const char* kBridge = "com.velmor.tavmix.TavmixJNIBridge";
}

bool ShareManager::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    auto taken = engine::NativeBridge::Get().CallStatic(kBridge, "sendEmail", {address, title, body});
    // An answer that holds no int gives null here and counts as false.
    const int* answer = std::get_if<int>(&taken);
    return answer && *answer != 0;
}

void ShareManager::OpenMarket(const std::string& packageName) {
    engine::NativeBridge::Get().CallStatic(kBridge, "openApplicationMarket", {packageName});
}
