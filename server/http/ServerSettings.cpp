/*
 * Reads a JSON settings text over the built-in defaults, checking types and ranges before a value
 * is stored. Load reads the file and hands it to Parse, which runs a Reader over the members one
 * by one; the first bad one throws SettingsError. Members that no call asks for are ignored.
 */
#include "server/http/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

using nlohmann::json;

// Holds a reference to the parsed JSON, so it must not outlive it. An absent or null member leaves
// the output, and so the default, untouched.
class Reader {
public:
    Reader(const json& j, std::string source) : j_(j), source_(std::move(source)) {}

    void Text(const char* key, std::string& out) const {
        if (!Has(key)) return;
        if (!j_[key].is_string()) Bad(key, "a string");
        out = j_[key].get<std::string>();
    }
    void Int(const char* key, int& out, int low, int high) const {
        if (!Has(key)) return;
        if (!j_[key].is_number_integer()) Bad(key, "an integer");
        long long v = j_[key].get<long long>();
        // Compared as long long before narrowing: 4294967297 would otherwise turn into 1 and pass.
        if (v < low || v > high) Bad(key, "between " + std::to_string(low) + " and " + std::to_string(high));
        out = static_cast<int>(v);
    }
    void Size(const char* key, size_t& out, size_t low, size_t high) const {
        int v = -1;
        // Needed although Int tests it too: for an absent member Int would leave v at -1, and the
        // cast would make that a huge size. The bounds must fit in an int.
        if (!Has(key)) return;
        Int(key, v, static_cast<int>(low), static_cast<int>(high));
        out = static_cast<size_t>(v);
    }
    void Limit(const char* key, RateLimit& out) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        if (!v.is_object()) Bad(key, "an object with perSecond and burst");
        for (const char* member : {"perSecond", "burst"}) {
            if (!v.contains(member)) continue;
            if (!v[member].is_number() || !std::isfinite(v[member].get<double>()) || v[member].get<double>() < 0)
                Bad(std::string(key) + "." + member, "a number of 0 or more");
        }
        // Members merge one by one: {"perSecond": 50} for addressLimit keeps its burst of 60.
        if (v.contains("perSecond")) out.perSecond = v["perSecond"].get<double>();
        if (v.contains("burst")) out.burst = v["burst"].get<double>();
        // Checked on the merged pair, so {"burst": 0} fails against a default rate. RateLimiter
        // spends whole tokens, and a bucket that holds less than one would refuse everything.
        if (out.perSecond > 0 && out.burst < 1) Bad(std::string(key) + ".burst", "at least 1 when there is a rate");
    }

private:
    // Has must come before j_[key], since operator[] on a const json requires the key to exist.
    bool Has(const char* key) const { return j_.contains(key) && !j_[key].is_null(); }
    [[noreturn]] void Bad(const std::string& key, const std::string& what) const {
        throw SettingsError(source_ + ": " + key + " must be " + what);
    }
    const json& j_;
    std::string source_;
};

}  // namespace

ServerSettings ServerSettings::Parse(const std::string& text, const std::string& source) {
    // With exceptions off, malformed text yields a discarded value, so it ends in the same
    // SettingsError as a top level that is not an object.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw SettingsError(source + ": not a JSON object");
    ServerSettings s;
    Reader r(j, source);
    r.Text("appSecret", s.appSecret);
    r.Text("operatorKey", s.operatorKey);
    r.Limit("addressLimit", s.addressLimit);
    r.Limit("playerLimit", s.playerLimit);
    r.Size("maxBodyBytes", s.maxBodyBytes, 256, 64 << 20);
    r.Size("maxDesignBodyBytes", s.maxDesignBodyBytes, 256, 256 << 20);
    r.Int("threads", s.threads, 1, 4096);
    r.Int("listenBacklog", s.listenBacklog, 1, 65535);
    r.Int("keepAliveRequests", s.keepAliveRequests, 1, std::numeric_limits<int>::max());
    r.Int("keepAliveSeconds", s.keepAliveSeconds, 1, 3600);
    r.Int("readTimeoutSeconds", s.readTimeoutSeconds, 1, 3600);
    r.Int("writeTimeoutSeconds", s.writeTimeoutSeconds, 1, 3600);
    r.Text("accessLog", s.accessLog);
    r.Int("sessionDays", s.sessionDays, 1, 3650);
    s.text = text;
    return s;
}

ServerSettings ServerSettings::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}
