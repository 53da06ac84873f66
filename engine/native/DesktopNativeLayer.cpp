/*
 * Answers the game's native calls on a desktop. Install registers one handler per method name on
 * NativeBridge, and each handler reads its arguments through Str, which turns a missing one into
 * empty text. Handlers that have a result return it directly, while the Facebook ones queue a
 * failure message for the callback object. Mail and store pages both end in OpenUrl, where a
 * replaced opener comes first, then the headless check, then SDL. Analytics handlers append one
 * line per call to the analytics file.
 */
#include "engine/native/DesktopNativeLayer.h"

#include "engine/analytics/AnalyticsFile.h"
#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/native/MailHandler.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"

#include <SDL.h>
#include <sys/random.h>

#include <cstdio>
#include <type_traits>
#include <random>

namespace engine {
namespace {

using Args = std::vector<NativeArg>;

// One opener for the whole process, shared by SetUrlOpener and OpenUrl. An empty function means
// the default route through SDL.
DesktopNativeLayer::UrlOpener& CustomOpener() {
    static DesktopNativeLayer::UrlOpener opener;
    return opener;
}

// Argument i as text; numbers are written out, anything else is empty.
std::string Str(const Args& args, size_t i) {
    // Handlers index their arguments without checking the count, so a call with too few must end
    // here and not read past the list.
    if (i >= args.size()) return {};
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The order matters: bool has to be caught before the last branch, where
            // std::to_string would turn true into "1". The last branch takes the number types; a
            // float or double gets six decimals, so 2.5 becomes "2.500000".
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::monostate>) return {};
            else return std::to_string(v);
        },
        args[i]);
}

// Indent -1 keeps the object on one line, as a line-based file needs. The replace handler turns
// invalid UTF-8 into U+FFFD, where the default would throw on text the game passed in.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void RecordEvent(const std::string& name, const std::string& valuesText) {
    AnalyticsFile::Append(AnalyticsFile::EventLine(Clock::NowMs(), name, valuesText));
}

// Works byte by byte, so a UTF-8 letter becomes one escape per byte: "a é" gives "a%20%C3%A9". The
// unsigned char matters, since a negative char would be widened and print more than two hex
// digits.
std::string PercentEncode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string MakeUuid() {
    unsigned char b[16];
    // A failed or short read leaves bytes unset, so the whole array is then filled again from
    // random_device.
    if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    // Only the marker bits are overwritten and the rest stay random: 0xAB becomes 0x4B here, and
    // 0xFF becomes 0xBF in the next line. The third group of the text therefore starts with 4, the
    // fourth with 8, 9, a or b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace

void DesktopNativeLayer::SetUrlOpener(UrlOpener opener) { CustomOpener() = std::move(opener); }

void DesktopNativeLayer::OpenUrl(const std::string& url) {
    // Asked before the headless check, so a test that sets an opener receives URLs in headless
    // runs as well.
    if (CustomOpener()) {
        CustomOpener()(url);
        return;
    }
    if (Application::Get().headless()) {
        Log::Info("native open url (not opened, headless):" + url);
        return;
    }
    Log::Info("native open url:" + url);
    // Zero means that the system took the request, not that a page was shown.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("native open url failed: ") + SDL_GetError());
}

const std::string& DesktopNativeLayer::DeviceId() {
    // Not stored anywhere, so the next run answers with a different identifier.
    static const std::string id = MakeUuid();
    return id;
}

std::string DesktopNativeLayer::MailtoUrl(const std::string& address, const std::string& subject,
                                          const std::string& body) {
    // Encoding keeps the two fields apart: the subject "Q&A" becomes "Q%26A", where a bare & would
    // start a new field.
    return "mailto:" + address + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void DesktopNativeLayer::Install(const Options& o) {
    auto& bridge = NativeBridge::Get();
    const std::string& cls = o.className;
    // Copied because the handlers capture these by value and stay registered after the caller's
    // Options are gone; cls is only used during this call and can stay a reference.
    const std::string receiver = o.callbackObject;
    const std::string version = o.version;

    bridge.Register(cls, "trackEvent", [](const Args& a) {
        RecordEvent(Str(a, 0), Str(a, 1));
        return NativeArg{};
    });
    bridge.Register(cls, "trackLogin", [](const Args&) {
        Json j;
        j["ts"] = Clock::NowMs();
        j["type"] = "login";
        AnalyticsFile::Append(Dump(j));
        return NativeArg{};
    });
    bridge.Register(cls, "setTrackValue", [](const Args& a) {
        Json j;
        j["ts"] = Clock::NowMs();
        j["type"] = "value";
        j["key"] = Str(a, 0);
        j["value"] = Str(a, 1);
        AnalyticsFile::Append(Dump(j));
        return NativeArg{};
    });
    // No vibration motor on a desktop: the log shows that the game asked.
    bridge.Register(cls, "vibrate", [](const Args& a) {
        Log::Info("native vibrate:" + Str(a, 0));
        return NativeArg{};
    });
    bridge.Register(cls, "vibrateShort", [](const Args&) {
        Log::Info("native vibrateShort");
        return NativeArg{};
    });
    bridge.Register(cls, "vibrateLong", [](const Args&) {
        Log::Info("native vibrateLong");
        return NativeArg{};
    });
    bridge.Register(cls, "facebookLogin", [receiver](const Args&) {
        Json j = {{"success", false}, {"errorMsg", "Facebook login is not available on this platform"},
                  {"id", ""},        {"token", ""},
                  {"email", ""},     {"name", ""}};
        // Queued, not delivered here: the receiver hears the refusal from a later DeliverMessages,
        // after the game's own call has returned, as it would with a real login.
        NativeBridge::Get().SendMessage(receiver, "onFacebookLoginResponse", Dump(j));
        return NativeArg{};
    });
    bridge.Register(cls, "facebookShare", [receiver](const Args&) {
        Json j = {{"success", false}, {"message", "Facebook sharing is not available on this platform"}};
        NativeBridge::Get().SendMessage(receiver, "onFacebookShareResponse", Dump(j));
        return NativeArg{};
    });
    // Answers 1 when a mail program took the message, 0 when the desktop has none.
    bridge.Register(cls, "sendEmail", [](const Args& a) {
        // Must come before OpenUrl, which returns nothing and so could not tell the game that no
        // program took the link.
        if (!MailHandler::Available()) {
            Log::Info("native sendEmail: no mail program to take it");
            return NativeArg{0};
        }
        OpenUrl(MailtoUrl(Str(a, 0), Str(a, 1), Str(a, 2)));
        return NativeArg{1};
    });
    // The function is copied into the handler. It may be unset, and calling an empty std::function
    // throws, so it is tested first; both an unset function and an empty page end in the log line.
    bridge.Register(cls, "openApplicationMarket", [storePage = o.storePage](const Args& a) {
        std::string package = Str(a, 0);
        std::string page = storePage ? storePage(package) : "";
        if (page.empty()) Log::Info("native openApplicationMarket: no store page for " + package + " on this platform");
        else OpenUrl(page);
        return NativeArg{};
    });
    // Read at each call, so a screen setting changed after Install shows in the next answer. The
    // game gets the integers 1 and 0, not a bool.
    bridge.Register(cls, "isNotchScreen", [](const Args&) { return NativeArg{Screen::emulateNotch ? 1 : 0}; });
    bridge.Register(cls, "isPad", [](const Args&) { return NativeArg{Screen::IsTabletAspect() ? 1 : 0}; });
    bridge.Register(cls, "getVersion", [version](const Args&) { return NativeArg{version}; });
    bridge.Register(cls, "getDeviceId", [](const Args&) { return NativeArg{DeviceId()}; });
}

}  // namespace engine
