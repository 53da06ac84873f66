// The server's settings file: defaults, members read, and refusals that name
// the member without echoing its value.
#include "server/http/ServerSettings.h"

#include <gtest/gtest.h>

namespace {

// Members given replace the defaults one by one, also inside a nested object: addressLimit sets
// perSecond alone and keeps the default burst. Zero and the empty string are values in their own
// right, not a sign to fall back to the default.
TEST(ServerSettings, MembersOverTheDefaults) {
    ServerSettings s = ServerSettings::Parse(
        R"({"appSecret":"a1","addressLimit":{"perSecond":0},"maxBodyBytes":4096,"threads":8,"accessLog":""})", "s.json");
    EXPECT_EQ(s.appSecret, "a1");
    EXPECT_EQ(s.addressLimit.perSecond, 0);
    // Compared with a default-constructed object, so changing a default does not break the test.
    EXPECT_EQ(s.addressLimit.burst, ServerSettings{}.addressLimit.burst);
    EXPECT_EQ(s.maxBodyBytes, 4096u);
    EXPECT_EQ(s.threads, 8);
    EXPECT_EQ(s.accessLog, "");
    EXPECT_EQ(s.readTimeoutSeconds, ServerSettings{}.readTimeoutSeconds);
}

TEST(ServerSettings, BadValuesAreRefusedByName) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"operatorKey":7})", "operatorKey must be a string"},
        {R"({"threads":0})", "threads must be between 1 and 4096"},
        {R"({"threads":"8"})", "threads must be an integer"},
        {R"({"maxBodyBytes":10})", "maxBodyBytes must be between"},
        {R"({"readTimeoutSeconds":1.5})", "readTimeoutSeconds must be an integer"},
        {R"({"addressLimit":5})", "addressLimit must be an object"},
        {R"({"addressLimit":{"perSecond":-1}})", "addressLimit.perSecond must be a number of 0 or more"},
        {R"({"playerLimit":{"perSecond":5,"burst":0.5}})", "playerLimit.burst must be at least 1"},
        {R"({"appSecret":"hidden-7c1","keepAliveSeconds":0})", "keepAliveSeconds must be between"},
    };
    // Each reason is only a part of the message, which must begin with the file name given to
    // Parse.
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            ServerSettings::Parse(text, "s.json");
            // Reached only when Parse returns, that is, when a bad value went through.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("s.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
            // Matters for the last case, whose text holds this value next to the member being
            // refused.
            EXPECT_EQ(what.find("hidden-7c1"), std::string::npos);
        }
    }
}

}  // namespace
