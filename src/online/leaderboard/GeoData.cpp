/*
 * Parses a lookup answer strictly and checks country codes; a failed Read leaves the caller's
 * record untouched.
 */
#include "online/leaderboard/GeoData.h"

#include "engine/json/Json.h"

bool GeoData::Read(std::string_view text, GeoData& out) {
    engine::Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem) || !j.is_object()) return false;
    GeoData read;
    for (auto [key, field] : {std::pair{"status", &read.Status}, std::pair{"country", &read.Country},
                              std::pair{"countryCode", &read.CountryCode}, std::pair{"query", &read.IpAddress}}) {
        auto it = j.find(key);
        // A JSON null is treated like a missing field, not like a wrong type.
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_string()) return false;
        *field = it->get<std::string>();
    }
    out = std::move(read);
    return true;
}

// Plain range checks keep this independent of the locale: "US" passes, "us" and "USA" do not.
bool GeoData::IsCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}
