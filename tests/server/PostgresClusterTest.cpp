#include "support/ChildProcess.h"
#include "support/PostgresCluster.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls until `path` is gone; bounded so a fault fails instead of hanging.
bool Disappears(const fs::path& path, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (fs::exists(path)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

TEST(PostgresClusterTest, ServesOnlyItsSocketAndHandsOutFreshDatabases) {
    VORPANE_REQUIRE_POSTGRES();
    PostgresCluster& cluster = *PostgresCluster::Shared();
    std::string first = cluster.CreateDatabase();
    std::string second = cluster.CreateDatabase();
    ASSERT_NE(first, second);
    {
        pqxx::connection a(first);
        pqxx::work w(a);
        EXPECT_EQ(w.exec1("SHOW listen_addresses")[0].as<std::string>(), "");
        w.exec0("CREATE TABLE kept (n integer)");
        w.commit();
    }
    // Tables of one database never show in the next.
    pqxx::connection b(second);
    pqxx::work w(b);
    EXPECT_EQ(w.exec1("SELECT count(*) FROM pg_tables WHERE tablename = 'kept'")[0].as<int>(), 0);
    // The keyword form reaches the same server.
    pqxx::connection k(cluster.KeywordUrl("postgres"));
    EXPECT_TRUE(k.is_open());
    // Nobody but this process's user can reach the socket's folder.
    EXPECT_EQ(fs::status(cluster.folder()).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST(PostgresClusterTest, StoppingRemovesTheFolder) {
    VORPANE_REQUIRE_POSTGRES();
    std::string url = PostgresCluster::Shared()->CreateDatabase();
    fs::path folder = PostgresCluster::Shared()->folder();
    PostgresCluster::StopShared();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_THROW(pqxx::connection{url}, pqxx::broken_connection);
}

// Started by the test below in a process of its own, which it kills.
TEST(PostgresClusterTest, StartThenDieHelper) {
    const char* report = ::getenv("VORPANE_PG_DIE_REPORT");
    if (!report) GTEST_SKIP() << "only run as the child of KilledProcessLeavesNothing";
    VORPANE_REQUIRE_POSTGRES();
    std::ofstream(report) << PostgresCluster::Shared()->folder() << "\n";
    TestProcess::End();  // the process's own folder goes; only the cluster is left to the watchdog
    ::raise(SIGKILL);
}

TEST(PostgresClusterTest, KilledProcessLeavesNothing) {
    VORPANE_REQUIRE_POSTGRES();
    std::string pattern = (fs::temp_directory_path() / "vorpane-pgdie-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fs::path scratch = pattern;
    fs::path report = scratch / "folder";
    std::string self = fs::read_symlink("/proc/self/exe").string();
    {
        ChildProcess child({self, "--gtest_filter=PostgresClusterTest.StartThenDieHelper"}, (scratch / "out").string(),
                           {"VORPANE_PG_DIE_REPORT=" + report.string()});
        ASSERT_TRUE(child.started());
        auto code = child.WaitForExit(120);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 128 + SIGKILL) << ChildProcess::ReadAll((scratch / "out").string());
    }
    std::string folder;
    std::ifstream(report) >> folder;
    ASSERT_FALSE(folder.empty()) << "the child never started its cluster";
    EXPECT_TRUE(Disappears(folder, 30)) << folder << " outlived its process";
    fs::remove_all(scratch);
}
