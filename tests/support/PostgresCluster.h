#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A PostgreSQL server of the process's own: a cluster in a fresh temporary
// folder that listens only on a Unix socket inside it (no TCP at all), with
// trust for the one user, since nobody else can reach the folder. It is stopped
// and the folder removed when the process ends; a watchdog of its own does that
// too when the process dies without ending in order.
class PostgresCluster {
public:
    // The process's cluster, started on first use; null when PostgreSQL is not
    // installed or would not start (StartFailure says why).
    static PostgresCluster* Shared();
    static const std::string& StartFailure();
    // Stops the shared cluster and removes its folder; safe to repeat.
    static void StopShared();

    // How much of a commit reaches the disk before it is answered.
    enum class Durability {
        None,         // fsync off: what tests want; a crash of the machine loses the cluster
        AsyncCommit,  // the log is synced in the background: a crash loses the last
                      // moments of commits, never the database (as SQLite's WAL with
                      // synchronous=NORMAL, the SQLite backend's setting)
        Full,         // each commit waits for its log to reach the disk
    };
    // A cluster of the caller's own; its server runs on the CPUs in `cpus`
    // when given. Throws std::runtime_error with the reason when it cannot start.
    static std::unique_ptr<PostgresCluster> Start(Durability durability, const std::vector<int>& cpus = {});

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database; returns its connection URL.
    std::string CreateDatabase();
    // Drops the database of that URL, closing whoever is still connected.
    void DropDatabase(const std::string& url);
    // The URL of database `name`, and the same in libpq's keyword form.
    std::string Url(const std::string& name) const;
    std::string KeywordUrl(const std::string& name) const;
    const std::string& folder() const { return folder_; }

private:
    PostgresCluster() = default;
    void Launch(Durability durability, const std::vector<int>& cpus);
    void Stop();

    std::string bin_;
    std::string folder_;
    std::string data_;
    pid_t watchdog_ = -1;
    int watchdogPipe_ = -1;
    bool running_ = false;
    int databases_ = 0;
};

// In a test body or SetUp: skips the test with the reason when PostgreSQL
// cannot be started on this machine.
#define VORPANE_REQUIRE_POSTGRES()                                                                      \
    do {                                                                                                \
        if (!PostgresCluster::Shared())                                                                 \
            GTEST_SKIP() << "PostgreSQL could not be started: " << PostgresCluster::StartFailure();     \
    } while (0)
