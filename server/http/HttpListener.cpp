#include "server/http/HttpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// When the request on this worker thread began (its headers read); one
// connection is served by one thread at a time.
thread_local Clock::time_point requestStart{};

// The library writes a reply's head and body apart: over TLS that is two
// records and two segments, each crossing the network stack. Corked from the
// request until the reply is logged (after its body), they leave as one.
thread_local int corkedSocket = -1;

void Cork(const httplib::Request& req) {
    if (!req.ssl) return;
    int fd = SSL_get_fd(req.ssl);
    int on = 1;
    if (fd >= 0 && ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on) == 0) corkedSocket = fd;
}

void Uncork() {
    if (corkedSocket < 0) return;
    int off = 0;
    ::setsockopt(corkedSocket, IPPROTO_TCP, TCP_CORK, &off, sizeof off);
    corkedSocket = -1;
}

// The library fixes the listen backlog when it binds; the socket is reachable
// from a subclass, and listen() again on Linux takes the new depth.
template <class Base>
class Relistening : public Base {
public:
    using Base::Base;
    bool Relisten(int backlog) { return ::listen(this->svr_sock_, backlog) == 0; }
};

std::string Reason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "the request body is too large";
        case 414: return "the request line is too long";
        default: return "refused";
    }
}

}  // namespace

HttpListener::HttpListener(std::string name, const ServerSettings& settings, size_t maxBodyBytes, const TlsFiles* tls,
                           AccessLog& log)
    : name_(std::move(name)), settings_(settings), log_(log) {
    if (tls) {
        auto s = std::make_unique<Relistening<httplib::SSLServer>>(tls->cert.c_str(), tls->key.c_str());
        if (!s->is_valid()) throw std::runtime_error("the TLS certificate " + tls->cert + " or its key cannot be used");
        relisten_ = [p = s.get()](int backlog) { return p->Relisten(backlog); };
        server_ = std::move(s);
        tls_ = true;
    } else {
        auto s = std::make_unique<Relistening<httplib::Server>>();
        relisten_ = [p = s.get()](int backlog) { return p->Relisten(backlog); };
        server_ = std::move(s);
    }
    httplib::Server& s = *server_;
    s.set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which lets a second server bind
    // the same port and take half its connections; a quick restart needs only
    // SO_REUSEADDR.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_keep_alive_max_count(static_cast<size_t>(settings.keepAliveRequests));
    s.set_keep_alive_timeout(settings.keepAliveSeconds);
    s.set_read_timeout(settings.readTimeoutSeconds, 0);
    s.set_write_timeout(settings.writeTimeoutSeconds, 0);
    s.set_payload_max_length(maxBodyBytes);
    size_t threads = static_cast<size_t>(settings.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        requestStart = Clock::now();
        Cork(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Answer(res, res.status, res.status, Reason(res.status));
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, 500, 500, "internal error");
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Uncork();
        AccessEntry e;
        e.listener = name_;
        e.address = req.remote_addr;
        e.method = req.method;
        e.path = req.path;
        e.status = res.status;
        e.bytes = res.body.size();
        if (requestStart != Clock::time_point{})
            e.durationMs = std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
        requestStart = {};
        counters_.Count(res.status, res.body.size());
        log_.Record(e);
    });
}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Bind(const std::string& host, int port) {
    host_ = host;
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
    } else if (server_->bind_to_port(host, port)) {
        port_ = port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    relisten_(settings_.listenBacklog);
    return port_;
}

void HttpListener::Start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void HttpListener::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpListener::Answer(httplib::Response& res, int status, int errnoValue, const std::string& message) {
    nlohmann::ordered_json j;
    j["errno"] = errnoValue;
    j["errmsg"] = message;
    res.status = status;
    res.set_content(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), "application/json");
}

bool HttpListener::IsLoopback(const std::string& host) {
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}
