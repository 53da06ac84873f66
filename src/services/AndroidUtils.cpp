/*
 * Forwards calls by method name to the static methods of one bridge class, and narrows the variant
 * that comes back to the type the caller asked for. SingletonInit sets the class name that the
 * call methods pass along, and installs the desktop layer under that same name.
 */
#include "services/AndroidUtils.h"

#include "engine/native/DesktopNativeLayer.h"
#include "progression/AppConstant.h"

#include <type_traits>

void AndroidUtils::SingletonInit() {
    javaClass = kBridgeClass;
    // On desktop the native layer is ours: make sure the class answers.
    // The game's own page comes from the settings, read when it is asked for.
    engine::DesktopNativeLayer::Install({javaClass, VORPANE_VERSION, kCallbackObject, [](const std::string& package) {
                                             return package == AppConstant::PackageName ? AppConstant::StorePage
                                                                                        : std::string();
                                         }});
}

void AndroidUtils::CallStatic(const std::string& method, const Args& args) {
    engine::NativeBridge::Get().CallStatic(javaClass, method, args);
}

std::string AndroidUtils::CallStaticReturnStr(const std::string& method, const Args& args) {
    engine::NativeArg r = engine::NativeBridge::Get().CallStatic(javaClass, method, args);
    // An answer of another type, such as a number, is not converted: the caller gets an empty
    // string.
    if (auto* s = std::get_if<std::string>(&r)) return *s;
    return {};
}

int AndroidUtils::CallStaticReturnInt(const std::string& method, const Args& args) {
    engine::NativeArg r = engine::NativeBridge::Get().CallStatic(javaClass, method, args);
    return std::visit(
        [](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            // Text is not parsed, so "12" gives 0, just as no answer does. The choice is made at
            // compile time because the cast in the other branch would not compile for these two
            // types.
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, std::string>) return 0;
            else return static_cast<int>(v);
        },
        r);
}
