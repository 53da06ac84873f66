#pragma once
#include <functional>
#include <string>

namespace engine {

// What the app's native layer does on a phone, done the desktop way and
// registered on NativeBridge under the bridge class's name: analytics calls go
// to the analytics file, vibration to the log, mail and store pages to the
// system's URL handler (a store page as the game's settings name it), device questions to the screen and the build, and
// Facebook requests are answered "not available" by message.
class DesktopNativeLayer {
public:
    struct Options {
        std::string className;                  // the bridge class the game calls
        std::string version;                    // answer of "getVersion"
        std::string callbackObject = "NativeCallBack";  // receiver of later answers
        // The desktop's page of an application by its package name ("" when
        // it has none), asked when "openApplicationMarket" is called.
        std::function<std::string(const std::string& package)> storePage;
    };
    // Registers every method; calling it again replaces them.
    static void Install(const Options& options);

    // How URLs are handed to the system; headless runs only log them. Tests replace it.
    using UrlOpener = std::function<void(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);  // empty restores the default
    static void OpenUrl(const std::string& url);

    // A random identifier (UUID text), made once per process.
    static const std::string& DeviceId();
    static std::string MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace engine
