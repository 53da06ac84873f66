#pragma once
#include "core/SceneSingleton.h"
#include "engine/native/NativeBridge.h"

#include <string>
#include <vector>

// The handle to the app's native layer: static methods of the bridge class,
// called by name with a list of arguments. Calls are fire-and-forget; a
// method the platform lacks answers empty.
class AndroidUtils : public SceneSingleton<AndroidUtils> {
public:
    static constexpr const char* kBridgeClass = "com.velmor.tavmix.TavmixJNIBridge";
    static constexpr const char* kCallbackObject = "NativeCallBack";
    using Args = std::vector<engine::NativeArg>;

    std::string javaClass;  // the bridge class, set on first use

    void SingletonInit() override;
    void CallStatic(const std::string& method, const Args& args = {});
    std::string CallStaticReturnStr(const std::string& method, const Args& args = {});
    int CallStaticReturnInt(const std::string& method, const Args& args = {});
};
