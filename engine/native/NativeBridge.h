#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using NativeArg = std::variant<std::monostate, bool, int, long long, float, double, std::string>;

// The desktop stand-in for the app's native layer: static methods of a named
// class, called by method name with a list of arguments. Answers that come
// later are messages to a scene object, delivered from the frame loop.
class NativeBridge {
public:
    using Method = std::function<NativeArg(const std::vector<NativeArg>& args)>;
    static NativeBridge& Get();

    void Register(const std::string& className, const std::string& method, Method impl);
    // Unknown classes or methods are logged and answer an empty value.
    NativeArg CallStatic(const std::string& className, const std::string& method, const std::vector<NativeArg>& args = {});

    // Queues `method(arg)` for the scene object named `receiver`.
    void SendMessage(const std::string& receiver, const std::string& method, const std::string& arg);
    using Receiver = std::function<void(const std::string& method, const std::string& arg)>;
    void SetReceiver(const std::string& receiver, Receiver r);
    void RemoveReceiver(const std::string& receiver);
    // Called once per frame.
    void DeliverMessages();

private:
    std::map<std::string, std::map<std::string, Method>> classes_;
    std::map<std::string, Receiver> receivers_;
    struct Message {
        std::string receiver, method, arg;
    };
    std::vector<Message> queue_;
};

}  // namespace engine
