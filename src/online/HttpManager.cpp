/*
 * Sends GET and POST requests through engine::HttpClient and turns each response into a success
 * flag with text or bytes. The public calls build a request and end in Track, which keeps its id
 * in requests_ until the answer arrives; OnDestroy cancels what is left there. While seam is set,
 * the text calls starting with Do hand their request to it and never reach the client.
 */
#include "online/HttpManager.h"

#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kJsonContentType = "Content-Type: application/json;charset=UTF-8";
// Spelled with a lower-case t, as the game's form posts always were.
constexpr const char* kFormContentType = "Content-type: application/x-www-form-urlencoded";
constexpr const char* kMask = "******";

// Masks a listed key's whole value, even an object, and descends into the rest:
// {"data":{"token":"abc"}} becomes {"data":{"token":"******"}}.
void MaskSecrets(engine::Json& j) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "token" || key == "facebookToken" || key == "secret")
                value = kMask;
            else
                MaskSecrets(value);
        }
    } else if (j.is_array()) {
        for (auto& value : j) MaskSecrets(value);
    }
}

}  // namespace

// Fit for logs only: the JSON is parsed and dumped again, so its spacing may differ from what was
// sent. The text a=1 gives "<not JSON, 3 bytes>".
std::string HttpManager::MaskedBody(const std::string& bodyJsonString) {
    engine::Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(bodyJsonString, j, problem))
        return "<not JSON, " + std::to_string(bodyJsonString.size()) + " bytes>";
    MaskSecrets(j);
    return j.dump();
}

void HttpManager::Track(engine::HttpRequest request, std::function<void(const engine::HttpResponse&)> answer) {
    // The id is known only once Send returns, after the handler was built, so both share it
    // through this slot. This relies on answers coming in a later frame, when the id has been
    // stored and inserted.
    auto id = std::make_shared<uint64_t>(0);
    // `this` outlives the call: OnDestroy cancels every request still tracked.
    *id = engine::HttpClient::Get().Send(std::move(request), [this, id, answer](const engine::HttpResponse& r) {
        // Erased first, so InFlight no longer counts this request while its action runs.
        requests_.erase(*id);
        answer(r);
    });
    requests_.insert(*id);
}

void HttpManager::GetText(const std::string& url, TextAction action) {
    engine::HttpRequest request;
    request.url = url;
    request.headers = {kJsonContentType};
    Track(std::move(request), [action](const engine::HttpResponse& r) {
        if (action) action(r.ok, r.ok ? r.body : r.error);
    });
}

void HttpManager::GetBytes(const std::string& url, BytesAction action) {
    engine::HttpRequest request;
    request.url = url;
    Track(std::move(request), [action](const engine::HttpResponse& r) {
        if (!action) return;
        if (r.ok)
            action(true, std::vector<uint8_t>(r.body.begin(), r.body.end()));
        else
            action(false, {});
    });
}

void HttpManager::PostText(const std::string& url, const std::string& body, const std::string& contentTypeHeader,
                           double timeoutSeconds, TextAction action) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    request.headers = {contentTypeHeader};
    // Seconds become whole milliseconds: 20.0 gives 20000.
    request.timeoutMs = static_cast<long>(timeoutSeconds * 1000.0);
    Track(std::move(request), [action](const engine::HttpResponse& r) {
        if (action) action(r.ok, r.ok ? r.body : r.error);
    });
}

void HttpManager::DoGet(const std::string& url, TextAction action) {
    // The Request is a temporary, so a seam that answers later must copy what it needs from it.
    // Calling GetText directly bypasses the seam.
    if (seam) return seam({"GET", url, {}, {}}, std::move(action));
    GetText(url, std::move(action));
}

void HttpManager::DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action) {
    engine::Log::Info("Post Url:" + url + ",json:" + MaskedBody(bodyJsonString));
    if (seam) return seam({"POST", url, bodyJsonString, {}}, std::move(action));
    PostText(url, bodyJsonString, kJsonContentType, jsonPostTimeoutSeconds, std::move(action));
}

void HttpManager::DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs,
                          TextAction action) {
    if (seam) return seam({"POST", url, {}, localPs}, std::move(action));
    std::vector<std::pair<std::string, std::string>> fields(localPs.begin(), localPs.end());
    PostText(url, engine::HttpClient::FormEncode(fields), kFormContentType, 0.0, std::move(action));
}

void HttpManager::DoPostFormAnswered(const std::string& url, const std::map<std::string, std::string>& localPs,
                                     TextAction action) {
    if (seam) return seam({"POST", url, {}, localPs}, std::move(action));
    std::vector<std::pair<std::string, std::string>> fields(localPs.begin(), localPs.end());
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.body = engine::HttpClient::FormEncode(fields);
    request.headers = {kFormContentType};
    Track(std::move(request), [action](const engine::HttpResponse& r) {
        if (!action) return;
        // A status of 400 with the body "bad code" reports false with "bad code"; without a status
        // or a body, the client's error text is passed instead.
        bool explained = !r.ok && r.status > 0 && !r.body.empty();
        action(r.ok, r.ok || explained ? r.body : r.error);
    });
}

// Byte requests go to the client even while a seam is set.
void HttpManager::DoGetBytes(const std::string& url, BytesAction action) { GetBytes(url, std::move(action)); }

// Requests advance in the client's own frame hook, whether or not this
// object's update runs.
void HttpManager::Update() {}

void HttpManager::OnDestroy() {
    for (uint64_t id : requests_) engine::HttpClient::Get().Cancel(id);
    requests_.clear();
}
