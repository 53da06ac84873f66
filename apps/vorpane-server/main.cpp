/*
 * Runs the game server as one process with two HTTP listeners, one public and one for operators,
 * over a shared storage and a shared protocol API. main only reads the command line; Run checks
 * the options first, then builds the objects, binds both ports, starts both listeners and waits
 * until SIGINT or SIGTERM arrives. The access log and the API serve both listeners, while each has
 * its own body cap. A check that fails throws, and main prints the message and exits with 2.
 */
#include "server/api/ProtocolApi.h"
#include "server/http/AccessLog.h"
#include "server/http/DesignSave.h"
#include "server/http/HttpListener.h"
#include "server/http/ListenAddress.h"
#include "server/http/OperatorListener.h"
#include "server/http/PublicListener.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerSettings.h"
#include "server/http/StaticFiles.h"
#include "server/storage/Storage.h"
#include "server/storage/postgres/PostgresStorage.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// The initial values are the command line's defaults, which the help text also prints. In the five
// strings without one, empty means the option was not given.
struct Options {
    std::string database = "sqlite:vorpane-server.db";
    std::string listen = "127.0.0.1:8000";
    std::string operatorListen = "127.0.0.1:8080";
    std::string tlsCert, tlsKey;
    std::string staticDir, designCheckout, settingsFile;
};

// Checks the form only; whether the database opens shows later, in OpenStorage. The prefix
// "sqlite:" is 7 characters long, so that word alone, with no path, is refused and "sqlite:a"
// passes.
void CheckDatabase(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) return;
    if (PostgresStorage::Accepts(url)) return;
    throw std::runtime_error("--database must be sqlite:PATH, a postgresql:// URL or libpq's keywords (host=... dbname=...)");
}

// The result keeps a reference to playerLimit inside allowPlayer, so the limiter must outlive
// whatever holds these settings.
ProtocolSettings ProtocolSettingsOf(const ServerSettings& settings, RateLimiter& playerLimit) {
    ProtocolSettings p;
    p.appSecret = settings.appSecret;
    // Widened before multiplying: 24856 days are 2147558400 seconds, already more than a 32-bit
    // int holds.
    p.sessionSeconds = int64_t{settings.sessionDays} * 24 * 3600;
    p.maxBodyBytes = settings.maxBodyBytes;
    // Without a player limit allowPlayer keeps its default. With one, the limiter is keyed by
    // text, so player 42 counts under "42".
    if (playerLimit.limited())
        p.allowPlayer = [&playerLimit](int32_t player) { return playerLimit.Allow(std::to_string(player)); };
    return p;
}

int Run(const Options& o) {
    ServerSettings settings = o.settingsFile.empty() ? ServerSettings{} : ServerSettings::Load(o.settingsFile);
    CheckDatabase(o.database);
    ListenAddress publicAt = ListenAddress::Parse(o.listen, "--listen");
    ListenAddress operatorAt = ListenAddress::Parse(o.operatorListen, "--operator-listen");
    // Both given or both missing, so testing tlsCert alone is enough from here on.
    if (o.tlsCert.empty() != o.tlsKey.empty()) throw std::runtime_error("--tls-cert and --tls-key go together");
    std::optional<TlsFiles> tls;
    if (!o.tlsCert.empty()) tls = TlsFiles{o.tlsCert, o.tlsKey};
    // Moderation and the editor's saves are unauthenticated in the protocol:
    // away from the loopback address they need the key, and TLS to carry it.
    bool operatorLoopback = HttpListener::IsLoopback(operatorAt.host);
    if (!operatorLoopback && settings.operatorKey.empty())
        throw std::runtime_error("--operator-listen on " + operatorAt.host +
                                 " is not a loopback address: set operatorKey in the settings file");
    // The operator listener has no certificate options of its own: the pair that opens it to the
    // network also turns the public listener to https.
    if (!operatorLoopback && !tls)
        throw std::runtime_error("--operator-listen away from the loopback address needs --tls-cert and --tls-key");
    std::unique_ptr<StaticFiles> files;
    if (!o.staticDir.empty()) files = std::make_unique<StaticFiles>(o.staticDir);
    std::unique_ptr<DesignSave> design;
    if (!o.designCheckout.empty()) {
        if (!std::filesystem::is_directory(o.designCheckout))
            throw std::runtime_error("--design-checkout " + o.designCheckout + " is not a folder");
        // The canonical path is absolute and free of symbolic links, so it no longer depends on
        // the working directory.
        design = std::make_unique<DesignSave>(std::filesystem::canonical(o.designCheckout).string());
    }

    // The order of these locals matters, since they are destroyed in reverse: the routes go first,
    // then the API, then the storage, and only later the limiter that the API's settings refer to.
    AccessLog log(settings.accessLog);
    RateLimiter addressLimit(settings.addressLimit);
    RateLimiter playerLimit(settings.playerLimit);
    HttpListener publicListener("public", settings, settings.maxBodyBytes, tls ? &*tls : nullptr, log);
    // On a loopback address this listener speaks plain http even when a certificate is given.
    HttpListener operatorListener("operator", settings, settings.maxDesignBodyBytes,
                                  operatorLoopback || !tls ? nullptr : &*tls, log);
    std::unique_ptr<Storage> storage = OpenStorage(o.database, settings.threads);
    ProtocolApi api(*storage, ProtocolSettingsOf(settings, playerLimit));
    PublicListener publicRoutes(publicListener, api, addressLimit, files.get());
    OperatorListener operatorRoutes(operatorListener, publicListener, api, design.get(), settings.operatorKey);
    int publicPort = publicListener.Bind(publicAt.host, publicAt.port);
    int operatorPort = operatorListener.Bind(operatorAt.host, operatorAt.port);

    // The listeners' threads inherit this mask, so the signals reach sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that comes between this call and sigwait stays pending and is taken there, so
    // both Stop calls still run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which would end the process;
    // ignored, the write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);
    publicListener.Start();
    operatorListener.Start();
    std::cout << "vorpane-server: public " << ListenAddress{publicAt.host, publicPort}.Text() << " operator "
              << ListenAddress{operatorAt.host, operatorPort}.Text() << std::endl;
    int signo = 0;
    sigwait(&stopSignals, &signo);
    // The API and the storage are still alive while the listeners stop, because they are destroyed
    // only when Run returns.
    publicListener.Stop();
    operatorListener.Stop();
    std::cout << "vorpane-server: stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"vorpane-server: the game server of Vorpane (protocol, moderation, the editor's saves, static files)"};
    // An option given again wins over the earlier one (a wrapper's default, then the caller's).
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // CLI11 copies the option defaults when an option is added, so the policy above has to be set
    // before the first add_option.
    app.add_option("--database", o.database,
                   "sqlite:PATH (a file, made when missing), a postgresql:// URL or libpq's keywords "
                   "(host=... dbname=...)")
        ->capture_default_str();
    app.add_option("--listen", o.listen, "HOST:PORT of the public listener (port 0: a free one)")->capture_default_str();
    app.add_option("--tls-cert", o.tlsCert, "PEM certificate: the public listener serves https")->check(CLI::ExistingFile);
    app.add_option("--tls-key", o.tlsKey, "PEM private key of --tls-cert")->check(CLI::ExistingFile);
    app.add_option("--operator-listen", o.operatorListen,
                   "HOST:PORT of the operator listener (moderation, saves, /health, /counters); a loopback address "
                   "unless the settings hold an operatorKey")
        ->capture_default_str();
    app.add_option("--static", o.staticDir, "folder served by GET on the public listener (the cross-promotion catalogue)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--design-checkout", o.designCheckout,
                   "repository checkout whose level lists and layouts the editor's saves replace")
        ->check(CLI::ExistingDirectory);
    app.add_option("--settings", o.settingsFile, "JSON settings: app secret, rate limits, body caps, time-outs, access log")
        ->check(CLI::ExistingFile);
    // The macro returns from main itself on --help or a parse error, with CLI11's own exit code.
    CLI11_PARSE(app, argc, argv);
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::cerr << "vorpane-server: " << e.what() << std::endl;
        return 2;
    }
}
