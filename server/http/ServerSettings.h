#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

// A settings file that cannot be read or holds a value out of range; the
// message names the file and the member, never a value (some are secrets).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Requests a key may make: `burst` at once, refilled at `perSecond`.
// A rate of 0 means no limit.
struct RateLimit {
    double perSecond = 0;
    double burst = 0;
};

// What the server is tuned by (--settings FILE, a JSON object; every member
// optional). The defaults suit one machine facing players; tests and
// benchmarks set their own limits.
struct ServerSettings {
    std::string appSecret;    // shared with the game, signs its logins
    std::string operatorKey;  // when set, every operator request carries it
    RateLimit addressLimit{20, 60};
    RateLimit playerLimit{10, 30};
    size_t maxBodyBytes = 64 * 1024;            // public listener
    size_t maxDesignBodyBytes = 4 * 1024 * 1024;  // operator listener (whole level lists)
    int threads = 64;           // connections served at once, per listener
    int listenBacklog = 1024;
    int keepAliveRequests = 100000;
    int keepAliveSeconds = 5;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    std::string accessLog = "-";  // "-" standard output, "" none, else a file appended to
    int sessionDays = 30;
    std::string text = "{}";      // the whole file, for the parts other pieces read

    // Throws SettingsError.
    static ServerSettings Parse(const std::string& text, const std::string& source);
    static ServerSettings Load(const std::string& file);
};
