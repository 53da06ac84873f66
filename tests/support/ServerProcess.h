#pragma once
#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

// The build's vorpane-server, started by a test in a temporary folder of its
// own (the SQLite database, the settings, the output, a TLS certificate),
// both listeners on 127.0.0.1 with ports of the system's choosing. The folder
// goes with the object.
struct ServerProcessOptions {
    bool tls = false;  // the public listener serves https with a self-signed certificate (certFile())
    // Settings members over the test defaults (a JSON object, merged): the
    // defaults set no rate limit, the game's local app secret, the access log
    // to access.log in the folder.
    std::string settings = "{}";
    std::string staticDir;       // --static, when set
    std::string designCheckout;  // --design-checkout, when set
    std::string database;        // --database; empty: sqlite:server.db in the folder
    std::vector<std::string> extraArgs;
    std::vector<std::string> launcher;  // put before the program, e.g. {"/usr/bin/taskset", "-c", "0"}
};

class ServerProcess {
public:
    explicit ServerProcess(ServerProcessOptions options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it and waits (at most `seconds`) for its start line; false when
    // it did not come up, with the reason and its output in error().
    bool Start(double seconds = 20);
    // SIGTERM, then SIGKILL when it has not ended within 10 s. Its exit code (or -1).
    int Stop();
    // Stop and start again on the same database and the same ports.
    bool Restart(double seconds = 20);
    bool running() const { return child_ != nullptr; }

    int publicPort() const { return publicPort_; }
    int operatorPort() const { return operatorPort_; }
    std::string publicUrl() const;    // "https://127.0.0.1:PORT" or "http://…"
    std::string operatorUrl() const;  // "http://127.0.0.1:PORT"
    const std::string& folder() const { return folder_; }
    std::string certFile() const { return folder_ + "/cert.pem"; }  // its own CA, to trust
    std::string settingsFile() const { return folder_ + "/settings.json"; }
    std::string Output() const;  // everything it printed (the current or last run)
    std::string AccessLog() const;
    const std::string& error() const { return error_; }
    pid_t pid() const { return child_ ? child_->pid() : -1; }

    static std::string Binary();
    static std::string LocalAppSecret();  // the game's `local` entry's secret

private:
    bool MakeCertificate();
    std::vector<std::string> Arguments(int publicPort, int operatorPort) const;
    bool Launch(int publicPort, int operatorPort, double seconds);

    ServerProcessOptions options_;
    std::string folder_;
    std::unique_ptr<ChildProcess> child_;
    int publicPort_ = 0;
    int operatorPort_ = 0;
    int runs_ = 0;
    std::string error_;
};
