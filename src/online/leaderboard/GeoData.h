#pragma once
#include <string>
#include <string_view>

// A country lookup service's answer, read from its own field names.
struct GeoData {
    static constexpr const char* SuccessResult = "success";

    std::string Status;       // "status"
    std::string Country;      // "country": the full name
    std::string CountryCode;  // "countryCode": two letters
    std::string IpAddress;    // "query": the address looked up

    bool IsSuccess() const { return Status == SuccessResult; }
    // False when `text` is not a JSON object within the reader's limits or a
    // named field is not a string; missing fields stay empty.
    static bool Read(std::string_view text, GeoData& out);
    // A code a board can show and the server can file: two capital letters.
    static bool IsCountryCode(const std::string& code);
};
