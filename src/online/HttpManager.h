#pragma once
#include "core/SceneSingleton.h"
#include "engine/http/HttpClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The one place the game sends HTTP requests from. Each operation returns at
// once; its outcome reaches `action` (which may be null) exactly once, on the
// main thread, in a later frame. The requests run in engine::HttpClient
// (libcurl, advanced once a frame); a status of 400 or above is a failure,
// reported with the error text, never the body.
class HttpManager : public SceneSingleton<HttpManager> {
public:
    using TextAction = std::function<void(bool success, const std::string& text)>;
    using BytesAction = std::function<void(bool success, const std::vector<uint8_t>& data)>;

    void DoGet(const std::string& url, TextAction action);
    // Logs "Post Url:URL,json:BODY" with the body's tokens masked first.
    void DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action);
    // A form post, one field per entry.
    void DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs, TextAction action);
    // The same, for servers that explain a refusal in the reply: a failure
    // whose reply came with a body reports the body instead of the status line.
    void DoPostFormAnswered(const std::string& url, const std::map<std::string, std::string>& localPs, TextAction action);
    void DoGetBytes(const std::string& url, BytesAction action);

    // The GET routines themselves, for callers that start them directly.
    void GetText(const std::string& url, TextAction action);
    void GetBytes(const std::string& url, BytesAction action);

    // The JSON post's whole-request limit (tests shorten it).
    double jsonPostTimeoutSeconds = 20.0;

    // The body as the "Post Url:" line shows it: the values of "token",
    // "facebookToken" and "secret" (at any depth) masked; a body that is not
    // JSON is shown by its size alone, as it cannot be masked.
    static std::string MaskedBody(const std::string& bodyJsonString);

    // Requests sent and not yet answered (a script's wait-server holds on it).
    size_t InFlight() const { return requests_.size(); }

    void Update() override;
    void OnDestroy() override;

    // Tests: while set, DoGet, DoPost, DoPostO and DoPostFormAnswered hand each request here
    // instead of sending it, and the seam answers `action` itself.
    struct Request {
        std::string method, url, body;
        std::map<std::string, std::string> form;
    };
    using Seam = std::function<void(const Request& request, TextAction action)>;
    static inline Seam seam;

private:
    void Track(engine::HttpRequest request, std::function<void(const engine::HttpResponse&)> answer);
    void PostText(const std::string& url, const std::string& body, const std::string& contentTypeHeader,
                  double timeoutSeconds, TextAction action);
    // The manager's requests still unanswered: dropped with it.
    std::set<uint64_t> requests_;
};
