// The country lookup: what an answer of the lookup service stores, and what
// it must never store.
#include "core/StorageManager.h"
#include "core/Utils.h"
#include "online/HttpManager.h"
#include "online/leaderboard/GeoData.h"
#include "progression/AppConstant.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(GeoData, AnAnswerStoresTheCodeAndTheNameOnlyWhenTheLookupWorked) {
    GameHarness game;
    // `sent` is the success flag passed to the callback, so the last case fails before its text
    // matters. `stored` is both the answer expected and whether the two keys get filled.
    struct Case {
        const char* what;
        bool sent;
        std::string text;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"success", true,
         R"({"status":"success","country":"New Zealand","countryCode":"NZ","query":"203.0.113.9","city":"x"})", true},
        {"failed lookup", true, R"({"status":"fail","message":"private range","query":"10.0.0.1"})", false},
        {"no status", true, R"({"country":"New Zealand","countryCode":"NZ"})", false},
        {"not JSON", true, "<html>busy</html>", false},
        {"a field of the wrong kind", true, R"({"status":"success","country":7,"countryCode":"NZ"})", false},
        {"a code that is not two letters", true, R"({"status":"success","country":"X","countryCode":"N'Z;"})", false},
        {"lower-case code", true, R"({"status":"success","country":"X","countryCode":"nz"})", false},
        {"transport failure", false, "couldn't connect", false},
    };
    AppConstant::GeoLookupUrl = "http://geo.test/json";
    std::vector<HttpManager::Request> asked;
    for (const Case& c : cases) {
        // Both keys are blanked first, or the values stored by the successful case would still be
        // there when a refused one is checked.
        StorageManager::SetString("country", "");
        StorageManager::SetString("countryFull", "");
        // Answers within the call. It refers to the current case, so it is removed again before
        // the loop moves on.
        HttpManager::seam = [&](const HttpManager::Request& r, HttpManager::TextAction a) {
            asked.push_back(r);
            a(c.sent, c.text);
        };
        // An optional tells a callback that never ran from one that answered false.
        std::optional<bool> answer;
        Utils::RequestCountry([&](bool stored) { answer = stored; });
        HttpManager::seam = nullptr;
        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_EQ(*answer, c.stored) << c.what;
        // Storing is all or nothing: with a number as the country, even the valid code NZ beside
        // it is not kept.
        EXPECT_EQ(StorageManager::GetString("country"), c.stored ? "NZ" : "") << c.what;
        EXPECT_EQ(StorageManager::GetString("countryFull"), c.stored ? "New Zealand" : "") << c.what;
    }
    // One request per case, so a failed lookup is not tried again.
    ASSERT_EQ(asked.size(), cases.size());
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_EQ(asked[0].url, "http://geo.test/json");
    // The stored code is the country every later board request names.
    StorageManager::SetString("country", "NZ");
    EXPECT_EQ(Utils::GetCountry(), "NZ");
}

// Tests the parsing alone, without a request or storage, which is why no harness is needed.
TEST(GeoData, ReadsItsPropertiesFromTheServicesFieldNames) {
    GeoData g;
    ASSERT_TRUE(GeoData::Read(R"({"status":"success","country":"Chile","countryCode":"CL","query":"1.2.3.4"})", g));
    EXPECT_TRUE(g.IsSuccess());
    EXPECT_EQ(g.Country, "Chile");
    EXPECT_EQ(g.CountryCode, "CL");
    EXPECT_EQ(g.IpAddress, "1.2.3.4");
    // Valid JSON that is not an object is refused by the return value and not by an exception.
    EXPECT_FALSE(GeoData::Read("[1,2]", g));
}

}  // namespace
