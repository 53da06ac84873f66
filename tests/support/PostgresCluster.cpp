/*
 * Runs a throwaway PostgreSQL server for tests, reachable only through a Unix socket in its own
 * temporary folder. Launch finds the binaries, makes the folder, starts a watchdog shell, fills
 * the data folder from a cached copy or with initdb, appends the settings and starts the server.
 * Stop shuts the server down and closes the watchdog's pipe, and the watchdog then removes the
 * folder. Shared keeps one such server for the process behind a mutex, and tests get databases of
 * their own on it.
 */
#include "support/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one role of the cluster; trust is safe because only this process's
// user can enter the folder that holds the socket.
constexpr const char* kUser = "vorpane";

// initdb and the server refuse to run as root: then they run as this account.
struct RunAs {
    // False when we are not root; uid and gid then mean nothing and programs run as the present
    // user.
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<int> cpus;  // the CPUs it (and what it starts) may run on; empty: any
};

RunAs ServerAccount() {
    RunAs as;
    if (::geteuid() != 0) return as;
    for (const char* name : {"postgres", "nobody"}) {
        if (const passwd* pw = ::getpwnam(name)) {
            as.drop = true;
            as.uid = pw->pw_uid;
            as.gid = pw->pw_gid;
            return as;
        }
    }
    throw std::runtime_error("running as root and neither a postgres nor a nobody account exists");
}

// A folder forced by the environment must hold both programs or this throws; it does not fall back
// to the installed versions.
std::string BinFolder() {
    if (const char* forced = ::getenv("VORPANE_POSTGRES_BIN"); forced && *forced) {
        if (!fs::exists(fs::path(forced) / "initdb") || !fs::exists(fs::path(forced) / "pg_ctl"))
            throw std::runtime_error(std::string("VORPANE_POSTGRES_BIN=") + forced + " holds no initdb and pg_ctl");
        return forced;
    }
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) found.push_back(bin);
    }
    if (found.empty()) throw std::runtime_error("no initdb and pg_ctl under /usr/lib/postgresql/*/bin (install postgresql)");
    // The newest major version: the folders are named by it.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        // Compares as numbers: as text, "9" would sort after "16" and win.
        return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.back().string();
}

// Keeps the end of a log, where the reason for a failure usually stands, so error messages stay
// short.
std::string Tail(const std::string& file, size_t chars = 1500) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    return text.size() > chars ? text.substr(text.size() - chars) : text;
}

// Runs `argv` to its end (at most `seconds`), its output appended to `log`;
// as the server's account when `as.drop`. Returns the exit code, -1 when it
// could not start or ran out of time.
int Run(const std::vector<std::string>& argv, const std::string& log, const RunAs& as, double seconds) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Close-on-exec applies to this descriptor only; the copies that dup2 makes in the child stay
    // open across exec.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) return -1;
    if (as.drop && ::fchown(out, as.uid, as.gid) != 0) {
        ::close(out);
        return -1;
    }
    // Built before the fork, like the argument array and the CPU set, because the child must not
    // allocate memory.
    std::string cannotRun = "cannot run " + argv[0] + "\n";
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    for (int cpu : as.cpus) CPU_SET(cpu, &cpus);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
        // Groups and gid change while the process is still root; after setuid it would no longer
        // have the right to. The codes 126, 125 and 127 tell a failed account change, CPU binding
        // and exec apart.
        if (as.drop && (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 || ::setuid(as.uid) != 0)) ::_exit(126);
        // Affinity survives exec and passes to children, so a server started by pg_ctl keeps it.
        if (!as.cpus.empty() && ::sched_setaffinity(0, sizeof cpus, &cpus) != 0) ::_exit(125);
        ::execv(args[0], args.data());
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, cannotRun.data(), cannotRun.size());
        ::_exit(127);
    }
    ::close(out);
    if (pid < 0) return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // A program ended by a signal also gives -1, so callers can treat 0 as the one success.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Killed and then waited for without a limit, so that no zombie is left.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Changes links themselves and not their targets. Does nothing unless the server runs under
// another account.
void ChownTree(const fs::path& root, const RunAs& as) {
    if (!as.drop) return;
    if (::lchown(root.c_str(), as.uid, as.gid) != 0) throw std::runtime_error("cannot hand " + root.string() + " to the server's account");
    for (const auto& entry : fs::recursive_directory_iterator(root)) ::lchown(entry.path().c_str(), as.uid, as.gid);
}

// Characters that a libpq URL carries as they are; the rest percent-encoded.
std::string UrlEncode(const std::string& text) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values, which bytes above 127 could be
    // as plain char.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Two hex digits and the percent sign, plus the final zero, fill the four bytes: a
            // slash becomes %2F.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Quotes a value for a keyword connection string, with a backslash before quotes and backslashes:
// it's becomes 'it\'s'.
std::string KeywordValue(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Guards the shared cluster and its failure text below.
std::mutex sharedMutex;
std::unique_ptr<PostgresCluster> shared;
// Once set it stays, so later tests learn of the failure at once instead of each trying a slow
// start again.
std::optional<std::string> sharedFailure;

}  // namespace

PostgresCluster* PostgresCluster::Shared() {
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (shared) return shared.get();
    if (sharedFailure) return nullptr;
    try {
        shared = Start(Durability::None);
    } catch (const std::exception& e) {
        sharedFailure = e.what();
        return nullptr;
    }
    // Reached only after a successful start. Registered after the static pointer was set up, so
    // the handler runs before that pointer is destroyed.
    std::atexit(&PostgresCluster::StopShared);
    return shared.get();
}

// The reference stays valid after the lock is released, because the failure text is not changed
// once set.
const std::string& PostgresCluster::StartFailure() {
    static const std::string none;
    std::lock_guard<std::mutex> lock(sharedMutex);
    return sharedFailure ? *sharedFailure : none;
}

// Takes the cluster out under the lock and destroys it after the lock is released, so a slow
// shutdown does not block other callers.
void PostgresCluster::StopShared() {
    std::unique_ptr<PostgresCluster> gone;
    {
        std::lock_guard<std::mutex> lock(sharedMutex);
        gone = std::move(shared);
    }
}

PostgresCluster::~PostgresCluster() { Stop(); }

std::unique_ptr<PostgresCluster> PostgresCluster::Start(Durability durability, const std::vector<int>& cpus) {
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    cluster->Launch(durability, cpus);  // on a throw, the destructor removes what was made
    return cluster;
}

// The watchdog starts before anything is put into the folder, so every later failure can simply
// throw and leave the removal to it.
void PostgresCluster::Launch(Durability durability, const std::vector<int>& cpus) {
    bin_ = BinFolder();
    RunAs as = ServerAccount();

    std::string pattern = (fs::temp_directory_path() / "vorpane-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    folder_ = pattern;
    data_ = folder_ + "/data";

    // The watchdog removes the folder once this process is gone, however it
    // ends: it waits for the end of a pipe only this process holds, stops the
    // server if it still runs and removes the folder. Its own session keeps it
    // out of a kill of the test's process group.
    int fds[2];
    // Close-on-exec keeps the write end out of the programs started later. A server holding it
    // would stop the watchdog from ever seeing the pipe end.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the watchdog's pipe");
    // The read returns when the pipe's last writer is gone. The first line of postmaster.pid is
    // the server's pid; QUIT asks for an immediate shutdown, and kill -0 only tests whether the
    // process is there. It waits at most 100 times 0.1 seconds, then deletes the folder.
    static const char* script =
        "read -r _\n"
        "p=\"$1/data/postmaster.pid\"\n"
        "if [ -f \"$p\" ]; then\n"
        "  pid=$(head -n 1 \"$p\"); kill -QUIT \"$pid\" 2>/dev/null; i=0\n"
        "  while kill -0 \"$pid\" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
        "fi\n"
        "rm -rf -- \"$1\"\n";
    // The child closes everything from descriptor 3 up, including its copy of the write end;
    // holding that, it would wait for itself.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(fds[0], STDIN_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::close_range(3, ~0U, 0);
        ::execl("/bin/sh", "sh", "-c", script, "sh", folder_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        // Without a watchdog nobody else would remove the folder, so it is done here.
        fs::remove_all(folder_);
        throw std::runtime_error("cannot start the watchdog");
    }
    // From here on Stop, through the destructor, ends the watchdog.
    watchdog_ = pid;
    watchdogPipe_ = fds[1];

    // The server reads the folder from its settings and names its socket in it.
    if (folder_.find_first_of("'\\\n") != std::string::npos)
        throw std::runtime_error("the temporary folder's name " + folder_ + " cannot be written into the server's settings");
    // The socket name adds 14 characters and the path needs a final zero: with the 108 bytes of
    // Linux, a folder of 93 characters still fits.
    if (folder_.size() + std::strlen("/.s.PGSQL.5432") >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error("the temporary folder " + folder_ + " is too long for a Unix socket path");

    std::string log = folder_ + "/setup.log";
    // Before initdb, which creates the data folder in here as the server's account.
    ChownTree(folder_, as);

    // A cluster made once is kept in the build tree and copied: initdb takes
    // a second, a copy a few milliseconds.
    std::string cache;
#ifdef VORPANE_POSTGRES_TEMPLATE
    // The version folder is part of the name, so a bin folder of .../16/bin uses a template ending
    // in -16 and versions do not mix.
    cache = std::string(VORPANE_POSTGRES_TEMPLATE) + "-" + fs::path(bin_).parent_path().filename().string();
#endif
    bool copied = false;
    // The copy runs as the present user, not the server's account; ownership is put right
    // afterwards.
    if (!cache.empty() && fs::exists(cache + "/data/PG_VERSION"))
        copied = Run({"/bin/cp", "-a", "--", cache + "/data", data_}, log, RunAs{}, 60) == 0;
    if (!copied) {
        std::error_code ec;
        // A broken copy may have left files behind, and initdb refuses a folder that is not empty.
        fs::remove_all(data_, ec);
        int rc = Run({bin_ + "/initdb", "-D", data_, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync"},
                     log, as, 120);
        if (rc != 0) throw std::runtime_error("initdb failed (" + std::to_string(rc) + "): " + Tail(log));
        if (!cache.empty()) {
            // Whoever renames first keeps theirs; the others drop their copy.
            std::string partial = cache + ".partial-" + std::to_string(::getpid());
            // Filling the cache is optional: errors are swallowed here, and the cluster goes on
            // with the data it has.
            fs::remove_all(partial, ec);
            if (fs::create_directories(partial, ec) &&
                Run({"/bin/cp", "-a", "--", data_, partial + "/data"}, log, RunAs{}, 60) == 0) {
                // Other processes see the finished template or none, since the rename happens in
                // one step. It fails when a filled template is already there.
                fs::rename(partial, cache, ec);
            }
            // After a successful rename this finds nothing; otherwise it clears away the unused
            // copy.
            fs::remove_all(partial, ec);
        }
    } else {
        ChownTree(data_, as);
    }

    {
        // Appended, because PostgreSQL takes the last value given for a setting, so these win over
        // what initdb wrote.
        std::ofstream conf(data_ + "/postgresql.conf", std::ios::app);
        conf << "\n# A server of this process only: its socket, no TCP.\n"
             << "listen_addresses = ''\n"
             << "unix_socket_directories = '" << folder_ << "'\n"
             << "max_connections = 200\n";
        // Gives up surviving a crash for speed, while AsyncCommit only stops commits from waiting
        // for the disk. Any other value keeps the server's defaults.
        if (durability == Durability::None)
            conf << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\nshared_buffers = 16MB\n";
        if (durability == Durability::AsyncCommit) conf << "synchronous_commit = off\n";
        if (!conf) throw std::runtime_error("cannot write the server's settings in " + data_);
    }
    std::string serverLog = folder_ + "/server.log";
    RunAs server = as;
    server.cpus = cpus;
    // pg_ctl gives up after 60 seconds, before the limit of 90 here, so it can report its own
    // failure in the log.
    int rc = Run({bin_ + "/pg_ctl", "-D", data_, "-l", serverLog, "-w", "-t", "60", "start"}, log, server, 90);
    if (rc != 0) throw std::runtime_error("pg_ctl start failed (" + std::to_string(rc) + "): " + Tail(log) + Tail(serverLog));
    running_ = true;
}

// Calling it again does nothing, since each part is marked as done. The server goes first, so the
// watchdog normally finds nothing left to stop and only removes the folder.
void PostgresCluster::Stop() {
    if (running_) {
        running_ = false;
        try {
            // The result is not checked: a server that does not stop in time is left to the
            // watchdog.
            Run({bin_ + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "-t", "30", "stop"}, "/dev/null", ServerAccount(), 40);
        } catch (const std::exception&) {
            // The watchdog stops it.
        }
    }
    if (watchdogPipe_ >= 0) {
        ::close(watchdogPipe_);
        watchdogPipe_ = -1;
    }
    if (watchdog_ > 0) {
        // Up to 15 seconds (300 times 50 ms), longer than the watchdog's own 10 second wait for
        // the server.
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            // Ends both when the watchdog was reaped and when waitpid fails.
            if (::waitpid(watchdog_, &status, WNOHANG) != 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        watchdog_ = -1;
    }
}

std::string PostgresCluster::CreateDatabase() {
    std::string name = "test_" + std::to_string(++databases_);
    pqxx::connection admin(KeywordUrl("postgres"));
    // CREATE DATABASE cannot run inside a transaction block, hence no ordinary pqxx transaction.
    pqxx::nontransaction work(admin);
    work.exec0("CREATE DATABASE " + work.quote_name(name));
    return Url(name);
}

void PostgresCluster::DropDatabase(const std::string& url) {
    std::string name = url.substr(url.rfind('/') + 1);
    pqxx::connection admin(KeywordUrl("postgres"));
    pqxx::nontransaction work(admin);
    // FORCE ends connections a test left open, which would otherwise make the drop fail.
    work.exec0("DROP DATABASE IF EXISTS " + work.quote_name(name) + " WITH (FORCE)");
}

// The encoded folder stands in the host's place; libpq takes a host that begins with a slash as a
// socket directory.
std::string PostgresCluster::Url(const std::string& name) const {
    return std::string("postgresql://") + kUser + "@" + UrlEncode(folder_) + "/" + UrlEncode(name);
}

std::string PostgresCluster::KeywordUrl(const std::string& name) const {
    return "host=" + KeywordValue(folder_) + " dbname=" + KeywordValue(name) + " user=" + KeywordValue(kUser);
}
