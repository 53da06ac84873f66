#include "engine/credentials/SecretServiceCredentialStore.h"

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
    EnvVar force("VORPANE_CREDENTIALS", "file");
    EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
}

// A session bus on which nobody offers secrets, as on a server with D-Bus.
TEST(SecretServiceProbe, ABusWithoutASecretServiceAnswersNo) {
    FILE* p = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    char address[512] = {0}, pid[32] = {0};
    bool started = p && std::fgets(address, sizeof address, p) && std::fgets(pid, sizeof pid, p);
    if (p) ::pclose(p);
    if (!started) GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    std::string a(address);
    a.erase(a.find_last_not_of("\r\n") + 1);

    EnvVar noForce("VORPANE_CREDENTIALS", nullptr);
    EnvVar bus("DBUS_SESSION_BUS_ADDRESS", a.c_str());
    EXPECT_FALSE(engine::SecretServiceCredentialStore::Available());
    ::kill(std::atoi(pid), SIGTERM);
}

}  // namespace
