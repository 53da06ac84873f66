/*
 * Runs HTTP requests side by side on the caller's thread through libcurl's multi interface. Send
 * records a Transfer and adds its easy handle to the shared multi handle; Poll, registered as a
 * frame hook, moves the transfers along, lets Finish turn each result into a response, and then
 * calls the callbacks. A request that fails at once takes the same way out, so its callback also
 * runs from Poll and not inside Send. No lock guards the list of transfers, so Send, Cancel and
 * Poll belong on one thread.
 */
#include "engine/http/HttpClient.h"

#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"

#include "engine/http/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

// One request from Send to its callback. curl holds raw pointers to it and to its buffers, so it
// lives on the heap and must not move. Its easy handle has to be out of the multi handle before it
// is destroyed.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string upload;  // must outlive the transfer: curl reads it in place
    std::string statusLine;
    bool tooLarge = false;
    bool finished = false;
    uint64_t madeAtPoll = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    Done done;

    ~Transfer() {
        // A non-null handle means the library did load, so Curl() cannot be null here. The header
        // list goes second because the handle refers to it.
        if (easy) Curl()->EasyCleanup(easy);
        if (headers) Curl()->SlistFreeAll(headers);
    }
};

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never grows past the limit.
    if (t->response.body.size() + n > HttpClient::kMaxReplyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects it is the final reply's.
size_t Header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // Keeps printable ASCII from the first 200 characters, as this text can end up in the
        // error message; the line's CR and LF drop out too.
        std::string clean;
        for (char c : line.substr(0, 200))
            if (c >= ' ' && c < 0x7f) clean += c;
        t->statusLine = clean;
    }
    return n;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Registered with the first Get(), so nothing is polled in a run that never uses HTTP.
    Application::Get().frameHooks.push_back([] { HttpClient::Get().Poll(); });
}

HttpClient::~HttpClient() {
    if (!multi_) return;
    // libcurl wants this order: take the easy handles out, free them, then free the multi handle.
    // Finished transfers are not in it any more.
    for (auto& t : transfers_)
        if (t->easy && !t->finished) Curl()->MultiRemove(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    Curl()->MultiCleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::Start() {
    // Set up once; later calls reuse the same multi handle.
    if (multi_) return true;
    const CurlFunctions* f = Curl();
    if (!f || f->GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    multi_ = f->MultiInit();
    return multi_ != nullptr;
}

bool HttpClient::SetExtraCaFile(const std::string& path) {
    // The former certificates go first, so a bad path does not leave them in use for later
    // requests.
    extraCa_.clear();
    extraCaRead_.clear();
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || text.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        Log::Error("https: the extra CA file " + path +
                   " cannot be read or holds no PEM certificate; only the system's certificates are trusted");
        return false;
    }
    extraCaRead_ = text.str();  // joined with the system's at the first https request
    return true;
}

void HttpClient::JoinSystemCertificates() {
    if (extraCaRead_.empty()) return;
    // A CA blob takes the place of libcurl's CA file, so the system's bundle
    // goes in with the extra certificates to stay trusted.
    std::string system;
    // A throwaway handle, made only to ask libcurl for its default CA bundle path.
    if (CURL* probe = Curl()->EasyInit()) {
        char* bundle = nullptr;
        if (Curl()->GetInfo(probe, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle) {
            std::ifstream sys(bundle, std::ios::binary);
            std::ostringstream all;
            if (sys) all << sys.rdbuf();
            system = all.str();
        }
        Curl()->EasyCleanup(probe);
    }
    // The newline keeps a bundle without a final line break from running into the first extra
    // certificate.
    extraCa_ = system + "\n" + extraCaRead_;
    // Marks the joining as done, so later requests skip it.
    extraCaRead_.clear();
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Done done) {
    auto owned = std::make_unique<Transfer>();
    Transfer& t = *owned;
    t.id = nextId_++;
    t.madeAtPoll = polls_;
    t.done = std::move(done);
    t.upload = std::move(request.body);
    // Listed before anything can fail, so that Poll finds and answers failed requests too. `t`
    // stays valid when the vector grows, because the vector holds only pointers.
    transfers_.push_back(std::move(owned));

    if (!Start()) {
        t.finished = true;
        t.response.error = "HTTP is unavailable: libcurl could not be loaded";
        return t.id;
    }
    const CurlFunctions& f = *Curl();
    JoinSystemCertificates();
    t.easy = f.EasyInit();
    if (!t.easy) {
        t.finished = true;
        t.response.error = "HTTP request to " + request.url + " could not be made";
        return t.id;
    }
    CURL* e = t.easy;
    auto setOpt = f.SetOpt;
    setOpt(e, CURLOPT_URL, request.url.c_str());
    // Lets Poll get from a curl handle back to its Transfer.
    setOpt(e, CURLOPT_PRIVATE, &t);
    setOpt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
    // process.
    setOpt(e, CURLOPT_NOSIGNAL, 1L);
    // Only web addresses, also after a redirect (never file:, ftp: and the like).
    setOpt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    setOpt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOpt(e, CURLOPT_FOLLOWLOCATION, 1L);
    setOpt(e, CURLOPT_MAXREDIRS, 10L);
    setOpt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    setOpt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCa_.empty()) {
        // Added to the system's certificates, which stay trusted.
        curl_blob blob{extraCa_.data(), extraCa_.size(), CURL_BLOB_COPY};
        // curl takes its own copy, so SetExtraCaFile may change extraCa_ while this transfer runs.
        setOpt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Every request ends: a dead host at connecting, a silent one by the
    // low-speed limit, which a download that keeps moving never meets.
    setOpt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    setOpt(e, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    setOpt(e, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds_);
    // A limit on the whole request, set only when the caller asks for one.
    if (request.timeoutMs > 0) setOpt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    // Refuses a reply by its announced length; Collect counts the bytes of one that announces
    // none.
    setOpt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    setOpt(e, CURLOPT_WRITEFUNCTION, Collect);
    setOpt(e, CURLOPT_WRITEDATA, &t);
    setOpt(e, CURLOPT_HEADERFUNCTION, Header);
    setOpt(e, CURLOPT_HEADERDATA, &t);
    if (request.method == HttpRequest::Method::Post) {
        setOpt(e, CURLOPT_POST, 1L);
        // With the size given, curl does not stop at a zero byte in the body.
        setOpt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
        setOpt(e, CURLOPT_POSTFIELDS, t.upload.c_str());
        // No "Expect: 100-continue" round trip before the body.
        request.headers.push_back("Expect:");
    }
    for (const auto& h : request.headers) t.headers = f.SlistAppend(t.headers, h.c_str());
    if (t.headers) setOpt(e, CURLOPT_HTTPHEADER, t.headers);

    if (f.MultiAdd(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        // The handle never joined the multi handle; `finished` keeps Cancel and the destructor
        // from removing it.
        t.finished = true;
        t.response.error = "HTTP request to " + request.url + " could not be started";
    }
    return t.id;
}

void HttpClient::Finish(Transfer& t, int code) {
    const CurlFunctions& f = *Curl();
    f.MultiRemove(static_cast<CURLM*>(multi_), t.easy);
    t.finished = true;
    long status = 0;
    f.GetInfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = status;
    auto result = static_cast<CURLcode>(code);
    // Tested first: when Collect stops a transfer, curl reports a write error, which would hide
    // the real reason.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        t.response.error = "the reply is larger than " + std::to_string(kMaxReplyBytes / (1024 * 1024)) + " MiB";
        t.response.body.clear();
    } else if (result != CURLE_OK) {
        t.response.error = f.StrError(result);
        std::string detail = Trimmed(t.errorBuffer);
        // The general text comes first, then what curl wrote about this case, if anything.
        if (!detail.empty()) t.response.error += ": " + detail;
    } else if (status >= 400) {
        // The body is kept, so the callback can still read what the server said. Without a usable
        // status line the text is like "HTTP status 404".
        t.response.error = !t.statusLine.empty() ? Trimmed(t.statusLine) : "HTTP status " + std::to_string(status);
    } else {
        t.response.ok = true;
    }
}

void HttpClient::Cancel(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) return;
    // Must come before the erase, which frees the handle. The callback is dropped without being
    // called, and an id not in the list does nothing.
    if ((*it)->easy && !(*it)->finished) Curl()->MultiRemove(static_cast<CURLM*>(multi_), (*it)->easy);
    transfers_.erase(it);
}

void HttpClient::Poll() {
    ++polls_;
    if (transfers_.empty()) return;
    if (multi_) {
        const CurlFunctions& f = *Curl();
        auto* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        f.MultiPerform(multi, &running);  // never waits
        int left = 0;
        while (CURLMsg* msg = f.MultiInfoRead(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            f.GetInfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The result is passed by value because Finish removes the handle, after which msg is
            // no longer valid.
            if (t) Finish(*t, msg->data.result);
        }
    }
    // A request is answered no earlier than the frame after the one it was
    // sent in, even when it failed at once.
    std::vector<std::unique_ptr<Transfer>> due;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // A request sent when polls_ is 5 is held back at poll 6 and can be answered from poll 7
        // on.
        if ((*it)->finished && polls_ > (*it)->madeAtPoll + 1) {
            // Moved out before any callback runs, since a callback may call Send or Cancel and
            // change transfers_.
            due.push_back(std::move(*it));
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) {
        if (!t->done) continue;
        // An exception from one callback is reported, and the others still run.
        try {
            t->done(t->response);
        } catch (const std::exception& e) {
            FaultGuard::Report("HTTP callback", e);
        }
    }
}

std::string HttpClient::Escape(const std::string& text) {
    // What curl_easy_escape does.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum does not accept negative values and the shift below needs 0 to
    // 255. A space becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // After the first field the body holds at least "=", so this works even for an empty name.
        // The fields a = "1 2" and b = "&" give "a=1%202&b=%26".
        if (!body.empty()) body += '&';
        body += Escape(name) + "=" + Escape(value);
    }
    return body;
}

// Includes finished requests whose callback is still to come.
size_t HttpClient::InFlight() const { return transfers_.size(); }

}  // namespace engine
