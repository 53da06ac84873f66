/*
 * Turns text from the command line or a JSON file into checked advert network settings. Apply
 * splits an assignment and Read walks a JSON object, and both pass single values to Set, which
 * looks numbers up in one table of names, ranges and setters. The map of ad units is the
 * exception: only Read fills it. Set and Apply report a bad value through their error text, while
 * Read throws.
 */
#include "engine/ads/AdNetworkSettings.h"

#include "engine/app/StrictNumber.h"
#include "engine/json/Json.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <vector>

namespace engine {

namespace {

// One numeric setting: its key, its inclusive range and how to store it. Whole values are parsed
// as integers, so the limits of such a field must be whole too.
struct NumberField {
    const char* key;
    double min, max;
    bool whole;
    std::function<void(AdNetworkSettings&, double)> set;
};

// A new numeric setting needs only a row here; Set takes its parsing, range and error text from
// the row. The table is built once, on the first call.
const std::vector<NumberField>& NumberFields() {
    static const std::vector<NumberField> fields = {
        {"interstitialFill", 0, 1, false, [](auto& s, double v) { s.interstitialFill = v; }},
        {"rewardedFill", 0, 1, false, [](auto& s, double v) { s.rewardedFill = v; }},
        {"bannerFill", 0, 1, false, [](auto& s, double v) { s.bannerFill = v; }},
        {"loadSeconds", 0, 600, false, [](auto& s, double v) { s.loadSeconds = v; }},
        {"displayFailureRate", 0, 1, false, [](auto& s, double v) { s.displayFailureRate = v; }},
        {"initFailures", 0, 1000, true, [](auto& s, double v) { s.initFailures = static_cast<int>(v); }},
        {"interstitialCloseSeconds", 0, 600, false, [](auto& s, double v) { s.interstitialCloseSeconds = v; }},
        {"rewardedSeconds", 1, 600, false, [](auto& s, double v) { s.rewardedSeconds = v; }},
        {"revenue", 0, 100, false, [](auto& s, double v) { s.revenue = v; }},
        {"seed", 0, 4294967295.0, true, [](auto& s, double v) { s.seed = static_cast<long long>(v); }},
    };
    return fields;
}

// Ten significant digits are needed for the largest limit: 4294967295 prints in full, where plain
// %g would give 4.29497e+09.
std::string Shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

bool IsFormat(const std::string& f) { return f == "interstitial" || f == "rewarded" || f == "banner"; }

// Accepts 1 to 64 letters, digits, underscores or hyphens.
bool IsAdUnitId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

// Stores a value only after it has passed its check, so on false the settings are unchanged and
// error is filled in.
bool AdNetworkSettings::Set(const std::string& key, const std::string& value, std::string& error) {
    if (key == "showRaises") {
        if (value != "none" && value != "interstitial" && value != "rewarded" && value != "all") {
            error = "showRaises must be none, interstitial, rewarded or all";
            return false;
        }
        showRaises = value;
        return true;
    }
    for (const auto& f : NumberFields()) {
        if (key != f.key) continue;
        std::optional<double> v;
        if (f.whole) {
            if (auto w = StrictNumber::Whole(value, static_cast<long long>(f.min), static_cast<long long>(f.max)))
                v = static_cast<double>(*w);
        } else {
            v = StrictNumber::Decimal(value, f.min, f.max);
        }
        // A refused interstitialFill, for example, reads "interstitialFill must be a number from 0
        // to 1".
        if (!v) {
            error = key + " must be a" + (f.whole ? " whole number" : " number") + " from " + Shown(f.min) +
                    " to " + Shown(f.max);
            return false;
        }
        f.set(*this, *v);
        return true;
    }
    error = "unknown advert network setting \"" + key + "\"";
    return false;
}

bool AdNetworkSettings::Apply(const std::string& assignment, std::string& error) {
    auto eq = assignment.find('=');
    // Splits at the first equals sign: "seed=7" gives "seed" and "7", and any later sign belongs
    // to the value. An empty key is refused here, but an empty value is left for Set to judge.
    if (eq == std::string::npos || eq == 0) {
        error = "an advert network setting looks like KEY=VALUE";
        return false;
    }
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

// Settings that the file does not name keep their values. Entries are applied as they are met, so
// those before a bad one stay in force when this throws.
void AdNetworkSettings::Read(const std::string& jsonText, const std::string& file) {
    Json j = ParseJson(jsonText, file);
    if (!j.is_object()) throw AssetError(file + ": the settings must be one JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "adUnits") {
            if (!v.is_object()) throw AssetError(file + ": \"adUnits\" must map ad unit ids to formats");
            for (auto u = v.begin(); u != v.end(); ++u) {
                if (!IsAdUnitId(u.key()) || !u.value().is_string() || !IsFormat(u.value().get<std::string>()))
                    throw AssetError(file + ": \"adUnits\" entries are ID: \"interstitial\", \"rewarded\" or \"banner\"");
                // Adds to the map or replaces the same id; units already there under other ids
                // remain.
                adUnits[u.key()] = u.value().get<std::string>();
            }
            continue;
        }
        // Numbers are turned back into text so that file and command line values pass through the
        // same checks. A quoted number is therefore accepted as well.
        std::string text;
        if (v.is_string()) text = v.get<std::string>();
        else if (v.is_number()) text = v.dump();
        else throw AssetError(file + ": \"" + key + "\" must be a number or a word");
        std::string error;
        if (!Set(key, text, error)) throw AssetError(file + ": " + error);
    }
}

}  // namespace engine
