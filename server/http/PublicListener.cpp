/*
 * Puts catch-all GET and POST routes on a listener, spending from the sender's rate limit before
 * any other work. GETs read a static file; POSTs are screened for operator paths, converted to an
 * ApiRequest, handled by the api and written back. The two conversions are static so that the
 * operator listener can use them too.
 */
#include "server/http/PublicListener.h"

PublicListener::PublicListener(HttpListener& listener, GameApi& api, RateLimiter& addressLimit,
                               const StaticFiles* files)
    : api_(api), addressLimit_(addressLimit), files_(files) {
    httplib::Server& s = listener.routes();
    s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Admitted(req, res)) return;
        // Having no static files and not finding one both end as an empty optional, hence the same
        // 404.
        auto file = files_ ? files_->Read(req.path) : std::nullopt;
        if (!file) return HttpListener::Answer(res, 404, 404, "not found");
        res.set_content(std::move(file->body), file->contentType);
    });
    s.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Admitted(req, res)) return;
        if (IsOperatorOnly(req.path))
            return HttpListener::Answer(res, 403, 403, "this path is served on the operator listener only");
        Write(api_.Handle(ToApiRequest(req, false)), res);
    });
}

bool PublicListener::Admitted(const httplib::Request& req, httplib::Response& res) {
    if (addressLimit_.Allow(req.remote_addr)) return true;
    res.set_header("Retry-After", "1");
    HttpListener::Answer(res, 429, 429, "too many requests");
    return false;
}

// Prefix tests: "/tools/x" matches but "/tools" alone does not.
bool PublicListener::IsOperatorOnly(const std::string& path) {
    return path == "/level/review_list" || path.rfind("/tools/", 0) == 0 || path.rfind("/save_", 0) == 0;
}

ApiRequest PublicListener::ToApiRequest(const httplib::Request& req, bool operatorListener) {
    ApiRequest r;
    r.path = req.path;
    r.body = req.body;
    // Kept apart from the value so that an absent checksum can be told from an empty one.
    r.hasChecksum = req.has_param("checksum");
    if (r.hasChecksum) r.checksum = req.get_param_value("checksum");
    r.remoteAddress = req.remote_addr;
    // Set by the listener's own code, not taken from the request, so a client cannot claim it.
    r.operatorListener = operatorListener;
    return r;
}

void PublicListener::Write(ApiResponse&& answer, httplib::Response& res) {
    res.status = answer.status;
    // Moved, not copied: a list reply is tens of kilobytes.
    res.body = std::move(answer.body);
    // Assigning the body directly skips set_content, so the type has to be set here.
    res.set_header("Content-Type", answer.contentType);
}
