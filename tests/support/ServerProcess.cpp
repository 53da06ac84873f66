/*
 * Runs the server binary as a child process around a temporary folder that the constructor makes
 * and the destructor removes. Start writes the merged settings, makes a certificate when TLS is on
 * and passes port 0 for both listeners to Launch, which polls the run's output file for the start
 * line and takes the real ports from it. Restart launches again with those ports, so URLs handed
 * out earlier stay valid.
 */
#include "support/ServerProcess.h"

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

// A file that cannot be opened reads as an empty string, so Launch can poll the output before it
// exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

ServerProcess::ServerProcess(ServerProcessOptions options) : options_(std::move(options)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorpane-server-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on the pattern holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    folder_ = pattern;
}

ServerProcess::~ServerProcess() {
    // The child goes first, since its files are in the folder; the error code keeps a failed
    // removal from throwing out of the destructor.
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// VORPANE_SERVER_BINARY in the environment runs another build, to compare two.
std::string ServerProcess::Binary() {
    const char* other = std::getenv("VORPANE_SERVER_BINARY");
    return other && *other ? other : VORPANE_SERVER_BINARY;
}

std::string ServerProcess::LocalAppSecret() {
    // Parsing throws on a missing or broken file and at() on a missing member, so Start cannot go
    // on with an empty secret by accident.
    auto j = nlohmann::json::parse(ReadFile(std::string(VORPANE_SOURCE_DIR) + "/assets/Vorpane/Config/ServerConfigs.json"));
    return j.at("local").at("secret").get<std::string>();
}

std::string ServerProcess::publicUrl() const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(publicPort_);
}

std::string ServerProcess::operatorUrl() const { return "http://127.0.0.1:" + std::to_string(operatorPort_); }

std::string ServerProcess::Output() const { return ReadFile(folder_ + "/output-" + std::to_string(runs_) + ".txt"); }

std::string ServerProcess::AccessLog() const { return ReadFile(folder_ + "/access.log"); }

bool ServerProcess::MakeCertificate() {
    // A Start after a Stop finds the first certificate and keeps it, so a client that trusts it
    // can go on.
    if (std::filesystem::exists(certFile())) return true;
    ChildProcess openssl({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-keyout", folder_ + "/key.pem", "-out", certFile(), "-days", "2", "-subj",
                          "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"},
                         folder_ + "/openssl.txt");
    auto code = openssl.WaitForExit(30);
    if (code == 0) return true;
    error_ = "openssl could not make a certificate: " + ReadFile(folder_ + "/openssl.txt");
    return false;
}

std::vector<std::string> ServerProcess::Arguments(int publicPort, int operatorPort) const {
    std::vector<std::string> args = {Binary(),
                                     "--listen", "127.0.0.1:" + std::to_string(publicPort),
                                     "--operator-listen", "127.0.0.1:" + std::to_string(operatorPort),
                                     "--database", options_.database.empty() ? "sqlite:" + folder_ + "/server.db" : options_.database,
                                     "--settings", settingsFile()};
    if (options_.tls) args.insert(args.end(), {"--tls-cert", certFile(), "--tls-key", folder_ + "/key.pem"});
    if (!options_.staticDir.empty()) args.insert(args.end(), {"--static", options_.staticDir});
    if (!options_.designCheckout.empty()) args.insert(args.end(), {"--design-checkout", options_.designCheckout});
    args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());
    // The launcher goes in front last, so the server binary and its options become the launcher's
    // own arguments.
    args.insert(args.begin(), options_.launcher.begin(), options_.launcher.end());
    return args;
}

bool ServerProcess::Start(double seconds) {
    if (child_) return true;
    nlohmann::json settings = {{"appSecret", LocalAppSecret()},
                               {"addressLimit", {{"perSecond", 0}, {"burst", 0}}},
                               {"playerLimit", {{"perSecond", 0}, {"burst", 0}}},
                               {"accessLog", folder_ + "/access.log"}};
    // With exceptions off, bad JSON comes back as a discarded value and is reported through
    // error_.
    auto overrides = nlohmann::json::parse(options_.settings, nullptr, false);
    if (overrides.is_discarded() || !overrides.is_object()) {
        error_ = "the test's settings are not a JSON object";
        return false;
    }
    // The patch merges member by member: {"addressLimit": {"burst": 5}} leaves perSecond at 0, and
    // a null removes a default.
    settings.merge_patch(overrides);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is launched.
    std::ofstream(settingsFile(), std::ios::binary) << settings.dump(2);
    if (options_.tls && !MakeCertificate()) return false;
    return Launch(0, 0, seconds);
}

bool ServerProcess::Launch(int publicPort, int operatorPort, double seconds) {
    // A new number gives each run its own output file, so the search below cannot match the start
    // line of an earlier run.
    ++runs_;
    std::string output = folder_ + "/output-" + std::to_string(runs_) + ".txt";
    child_ = std::make_unique<ChildProcess>(Arguments(publicPort, operatorPort), output);
    // The newline at the end matters: without it a half-written line could give port 80 for 8080.
    static const std::regex line(R"(vorpane-server: public 127\.0\.0\.1:(\d+) operator 127\.0\.0\.1:(\d+)\n)");
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::smatch m;
        std::string text = ReadFile(output);
        if (std::regex_search(text, m, line)) {
            publicPort_ = std::stoi(m[1]);
            operatorPort_ = std::stoi(m[2]);
            return true;
        }
        // This wait is also the pause between two looks at the file.
        if (auto code = child_->WaitForExit(0.02)) {
            error_ = "vorpane-server ended with " + std::to_string(*code) + ": " + ReadFile(output);
            child_.reset();
            return false;
        }
    }
    error_ = "vorpane-server printed no start line within the time: " + ReadFile(output);
    child_.reset();
    return false;
}

int ServerProcess::Stop() {
    if (!child_) return -1;
    child_->Signal(SIGTERM);
    auto code = child_->WaitForExit(10);
    child_.reset();  // kills it when it is still running
    return code ? *code : -1;
}

bool ServerProcess::Restart(double seconds) {
    int p = publicPort_, o = operatorPort_;
    Stop();
    return Launch(p, o, seconds);
}
