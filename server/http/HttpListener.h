#pragma once
#include "server/http/AccessLog.h"
#include "server/http/ListenerCounters.h"
#include "server/http/ServerSettings.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

struct TlsFiles {
    std::string cert;
    std::string key;
};

// One listening socket and the cpp-httplib server behind it, set up against
// the library's slow defaults: TCP_NODELAY, a deep listen backlog, many
// requests a keep-alive connection, a worker thread per connection served at
// once, a body size cap, and read and write time-outs that cut a client that
// goes silent. Every answered request is counted and access-logged.
class HttpListener {
public:
    // Throws std::runtime_error when the TLS certificate or key cannot be used.
    HttpListener(std::string name, const ServerSettings& settings, size_t maxBodyBytes, const TlsFiles* tls,
                 AccessLog& log);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    httplib::Server& routes() { return *server_; }
    // Binds; port 0 takes a free one. Returns the port bound; throws std::runtime_error.
    int Bind(const std::string& host, int port);
    void Start();  // serves on a thread of its own
    void Stop();

    const std::string& name() const { return name_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    bool tls() const { return tls_; }
    const ListenerCounters& counters() const { return counters_; }

    // {"errno":N,"errmsg":"…"} with the status.
    static void Answer(httplib::Response& res, int status, int errnoValue, const std::string& message);
    static bool IsLoopback(const std::string& host);

private:
    class Socket;

    std::string name_;
    const ServerSettings& settings_;
    AccessLog& log_;
    ListenerCounters counters_;
    std::unique_ptr<httplib::Server> server_;
    std::function<bool(int)> relisten_;
    std::string host_;
    int port_ = 0;
    bool tls_ = false;
    std::thread thread_;
};
