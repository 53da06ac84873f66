/*
 * Registers the operator routes on a listener and passes admitted requests to the counters, the
 * design saves or the game protocol. Handlers call Admitted before acting and return at once when
 * it fails, as the 401 is already written by then. Saves read their own body, pick form fields out
 * of it and relay DesignSave's answer; other POSTs share PublicListener's conversion to and from
 * the protocol's types.
 */
#include "server/http/OperatorListener.h"

#include "server/http/DesignLists.h"
#include "server/http/PublicListener.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

// The handlers capture this object, which keeps references to both listeners and the api and a
// plain pointer to the design, so they must all outlive the serving.
OperatorListener::OperatorListener(HttpListener& listener, const HttpListener& publicListener, GameApi& api,
                                   DesignSave* design, std::string operatorKey)
    : listener_(listener), public_(publicListener), api_(api), design_(design), key_(std::move(operatorKey)) {
    httplib::Server& s = listener.routes();
    s.Get("/health", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Admitted(req, res)) return;
        res.set_content("{\"status\":\"ok\"}", "application/json");
    });
    s.Get("/counters", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Admitted(req, res)) return;
        // Both parts are already JSON, so they are joined as text. A request is counted when it is
        // logged, after its reply, so the operator figures leave out this one.
        res.set_content("{\"public\":" + public_.counters().Json() + ",\"operator\":" + listener_.counters().Json() + "}",
                        "application/json");
    });
    // The body is read here, not by the library: it caps form posts at 8 KiB,
    // far below a whole level list. The listener's body cap still holds.
    s.Post("/save_.*", [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
        std::string body;
        // The reader hands over the body in pieces and returns false if it could not deliver the
        // whole of it.
        bool whole = reader([&](const char* data, size_t size) {
            body.append(data, size);
            return true;
        });
        if (!Admitted(req, res)) return;
        // Over the body cap (or cut off): never saved from a part.
        if (!whole) return HttpListener::Answer(res, 413, 413, "the request body is too large or was cut off");
        if (!design_) return HttpListener::Answer(res, 404, 404, "no design checkout: start with --design-checkout DIR");
        // Field returns pointers into these strings, so they must live until the save returns.
        // There are two because SaveLayout uses id and content together.
        std::string idHolder, contentHolder;
        const std::string* content = Field(req, body, "content", contentHolder);
        // Only the layout path needs an id. Other /save_ paths go to SaveList, which answers 404
        // when DesignLists has no file for them.
        DesignSave::Answer a = req.path == DesignLists::kLayoutSavePath
                                   ? design_->SaveLayout(Field(req, body, "id", idHolder), content)
                                   : design_->SaveList(req.path, content);
        res.status = a.status;
        res.set_content(a.body, "application/json");
    });
    s.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Admitted(req, res)) return;
        // The true flag tells the protocol that the request came in on the operator listener, so
        // the admission check has to stay ahead of it.
        PublicListener::Write(api_.Handle(PublicListener::ToApiRequest(req, true)), res);
    });
}

// Form fields of the posted body only, never the query's parameters.
const std::string* OperatorListener::Field(const httplib::Request& req, const std::string& body, const char* name,
                                           std::string& holder) {
    // A prefix test, so a "; charset=utf-8" suffix is accepted. Another content type gives null,
    // which the save reports as a missing field.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) return nullptr;
    httplib::Params form;
    httplib::detail::parse_query_text(body, form);
    auto it = form.find(name);
    if (it == form.end()) return nullptr;
    holder = it->second;
    return &holder;
}

bool OperatorListener::Admitted(const httplib::Request& req, httplib::Response& res) const {
    // A request without the header is compared as an empty string and refused like a wrong key.
    if (key_.empty() || SameKey(req.get_header_value(kKeyHeader), key_)) return true;
    HttpListener::Answer(res, 401, 401, "the operator key is missing or wrong");
    return false;
}

bool OperatorListener::SameKey(const std::string& given, const std::string& expected) {
    // Digests first, so the comparison takes the same time whatever the lengths.
    unsigned char a[SHA256_DIGEST_LENGTH], b[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), a);
    SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b);
    return CRYPTO_memcmp(a, b, sizeof a) == 0;
}
