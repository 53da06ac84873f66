#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Sent exactly as written ("Name: value").
    std::vector<std::string> headers;
    // The raw upload of a POST.
    std::string body;
    // Whole-request limit; 0 leaves only the connect and low-speed limits.
    long timeoutMs = 0;
};

struct HttpResponse {
    bool ok = false;  // transferred and the status below 400
    long status = 0;  // 0 when no reply came
    std::string body;
    std::string error;  // why it failed; empty on success
};

// Asynchronous HTTP on libcurl's multi interface. Poll() runs once a frame
// from the application's frame hooks and never waits; each request's `done`
// runs exactly once, from a later Poll than the one before it was sent.
class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;

    static HttpClient& Get();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId Send(HttpRequest request, Done done);
    // Drops a request and its `done` unheard (its owner is going away).
    void Cancel(RequestId id);
    void Poll();
    size_t InFlight() const;

    // A PEM file of certificates trusted for https besides the system's;
    // empty for the system's alone. Verification itself is never off.
    // False (and an error logged) when the file cannot be read.
    bool SetExtraCaFile(const std::string& path);

    // "name=value&..." with both sides percent-encoded, in the given order.
    // RFC 3986's unreserved characters stay, every other byte becomes %XX.
    static std::string Escape(const std::string& text);
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

    // Applies to requests sent afterwards (tests shorten it).
    void SetLowSpeedSeconds(long seconds) { lowSpeedSeconds_ = seconds; }

    static constexpr long kConnectTimeoutSeconds = 15;
    // A transfer moving under kLowSpeedBytes a second for this long ends.
    static constexpr long kLowSpeedSeconds = 30;
    static constexpr long kLowSpeedBytes = 1;
    static constexpr size_t kMaxReplyBytes = 16u * 1024u * 1024u;

    struct Transfer;  // one request in flight (HttpClient.cpp)

private:
    HttpClient();
    // Loads libcurl and makes the multi handle, once; false when it cannot.
    bool Start();
    void JoinSystemCertificates();
    void Finish(Transfer& t, int code);
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::string extraCa_;      // the system's bundle and the extra file, as one PEM text
    std::string extraCaRead_;  // the extra file, not yet joined
    long lowSpeedSeconds_ = kLowSpeedSeconds;
    RequestId nextId_ = 1;
    uint64_t polls_ = 0;
};

}  // namespace engine
