/*
 * Checks what the credential code does when no secret service can be reached: the probe answers
 * no, and the shared store falls back to the file. The outcome depends on process-wide state,
 * namely environment variables, the library path and the shared store, so guards and a fixture set
 * it up and put it back around a test. The private bus is declared before the guard that publishes
 * its address, so the variable is restored before the daemon is ended.
 */
#include "engine/credentials/SecretServiceCredentialStore.h"
#include "engine/credentials/FileCredentialStore.h"
#include "engine/log/Log.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for the scope of one test.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change because setenv can invalidate the pointer
        // getenv gave. had_ tells a variable that was set but empty from one that was unset.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
        else ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(SecretServiceProbe, NoSessionBusOrAFileChoiceAnswersNo) {
    EnvVar noForce("VORPANE_CREDENTIALS", nullptr);
    {
        EnvVar bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        EnvVar runtime("XDG_RUNTIME_DIR", "/nonexistent-vorpane-runtime");
        EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
    }
    {
        // Asking GLib for this bus would launch one; the probe must not.
        EnvVar bus("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
        EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
    }
    // The inner guards have ended, so the bus variables are back to the machine's own and the file
    // choice alone has to produce the no.
    EnvVar force("VORPANE_CREDENTIALS", "file");
    EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
}

// A private session bus on which nobody offers secrets, as on a server with
// D-Bus; ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        // With --fork the launching process exits once the daemon runs, so pclose returns instead
        // of waiting for the bus to end. Address and pid both go to descriptor 1, in the order
        // they are read below.
        FILE* p = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        char address[512] = {0}, pid[32] = {0};
        bool started = p && std::fgets(address, sizeof address, p) && std::fgets(pid, sizeof pid, p);
        if (p) ::pclose(p);
        if (!started) return;
        address_ = address;
        // fgets keeps the line end. If the text is nothing but line ends the search gives npos,
        // and npos + 1 is 0, so the whole string goes.
        address_.erase(address_.find_last_not_of("\r\n") + 1);
        pid_ = std::atoi(pid);
    }
    ~PrivateBus() {
        // pid_ stays 0 when no daemon started, and kill with 0 would signal this test's own
        // process group.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    bool started() const { return pid_ > 0; }
    const char* address() const { return address_.c_str(); }

private:
    std::string address_;
    int pid_ = 0;
};

TEST(SecretServiceProbe, ABusWithoutASecretServiceAnswersNo) {
    PrivateBus privateBus;
    if (!privateBus.started()) GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    EnvVar noForce("VORPANE_CREDENTIALS", nullptr);
    EnvVar bus("DBUS_SESSION_BUS_ADDRESS", privateBus.address());
    EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
}

// libsecret is loaded only when there is a bus to ask. A machine without it
// keeps secrets in the file, says why once, and a secret-service store made
// anyway fails its calls cleanly.
class WithoutLibsecret : public ::testing::Test {
protected:
    void SetUp() override { engine::SecretServiceCredentialStore::UseLibrary("/nonexistent/libsecret-1.so.0"); }
    void TearDown() override {
        engine::CredentialStore::SetShared(nullptr);
        engine::SecretServiceCredentialStore::UseLibrary("");
    }
};

TEST_F(WithoutLibsecret, ASecretServiceStoreFailsItsCallsCleanly) {
    engine::SecretServiceCredentialStore store("scope");
    EXPECT_FALSE(store.Set("token", "s3cret"));
    EXPECT_EQ(store.Get("token"), std::nullopt);
    EXPECT_FALSE(store.Remove("token"));
}

TEST_F(WithoutLibsecret, ABusStillGetsTheFileStore) {
    PrivateBus privateBus;
    if (!privateBus.started()) GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    EnvVar noForce("VORPANE_CREDENTIALS", nullptr);
    EnvVar bus("DBUS_SESSION_BUS_ADDRESS", privateBus.address());
    TempDataFolder folder;
    engine::Log::ClearHistory();
    engine::CredentialStore::SetShared(nullptr);
    engine::CredentialStore& shared = engine::CredentialStore::Shared();
    engine::FileCredentialStore file(folder.File(engine::FileCredentialStore::kFileName).string());
    EXPECT_EQ(shared.Describe(), file.Describe());
    EXPECT_TRUE(shared.Set("token", "s3cret"));
    EXPECT_EQ(file.Get("token"), "s3cret");
    EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
    // Both Shared() and Available() come up against the missing library, yet the reason is logged
    // a single time.
    EXPECT_EQ(engine::Log::CountLinesContaining("cannot use /nonexistent/libsecret-1.so.0"), 1);
}

}  // namespace
