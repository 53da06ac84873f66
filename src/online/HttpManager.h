#pragma once
#include "core/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The one place the game sends HTTP requests from. Each operation returns at
// once; its outcome reaches `action` (which may be null) exactly once, on the
// main thread, in a later frame.
//
// Interim: no HTTP client is built in yet, so every request fails, with an
// error text saying so, one frame after it was made.
class HttpManager : public SceneSingleton<HttpManager> {
public:
    using TextAction = std::function<void(bool success, const std::string& text)>;
    using BytesAction = std::function<void(bool success, const std::vector<uint8_t>& data)>;

    void DoGet(const std::string& url, TextAction action);
    void DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action);
    // A form post, one field per entry.
    void DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs, TextAction action);
    void DoGetBytes(const std::string& url, BytesAction action);

    void Update() override;

private:
    void Refuse(const std::string& method, const std::string& url, std::function<void(const std::string&)> deliver);
    struct Pending {
        double madeAt = 0.0;  // game time of the frame the request was made in
        std::function<void()> deliver;
    };
    std::vector<Pending> pending_;
};
