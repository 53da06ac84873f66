// with-postgres [--fast | --full-sync] [--cpus 3,4] [--databases N] COMMAND [ARG...]
//
// Runs COMMAND against a PostgreSQL server of its own: a cluster in a fresh
// temporary folder on a Unix socket only (support/PostgresCluster), with N
// empty databases (one by default). Every @DATABASE@ in the arguments becomes
// the first database's URL, @DATABASE2@ the second's and so on; the first is
// also in VORPANE_DATABASE. The cluster and its folder are gone afterwards;
// the exit code is COMMAND's.
//
// Commits are synced to the disk in the background by default, the same
// promise as the SQLite backend's WAL with synchronous=NORMAL; --full-sync
// waits for each commit's log, --fast never syncs. --cpus pins the database
// server to those CPUs (beside a server pinned elsewhere).
#include "support/PostgresCluster.h"

#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t forwarded = 0;
pid_t child = -1;

void Forward(int signo) {
    if (child > 0) ::kill(child, signo);
    forwarded = signo;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    auto durability = PostgresCluster::Durability::AsyncCommit;
    std::vector<int> cpus;
    int databases = 1;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        std::string option = argv[first];
        if (option == "--fast") {
            durability = PostgresCluster::Durability::None;
        } else if (option == "--full-sync") {
            durability = PostgresCluster::Durability::Full;
        } else if (option == "--cpus" && first + 1 < argc) {
            std::string list = argv[++first];
            for (size_t at = 0; at <= list.size();) {
                size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                int cpu = std::atoi(list.substr(at, end - at).c_str());
                if (cpu < 0 || cpu >= CPU_SETSIZE || list.substr(at, end - at).empty()) {
                    std::cerr << "with-postgres: --cpus takes CPU numbers separated by commas\n";
                    return 2;
                }
                cpus.push_back(cpu);
                at = end + 1;
            }
        } else if (option == "--databases" && first + 1 < argc) {
            databases = std::atoi(argv[++first]);
            if (databases < 1 || databases > 20) {
                std::cerr << "with-postgres: --databases takes 1 to 20\n";
                return 2;
            }
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::cerr << "usage: with-postgres [--fast | --full-sync] [--cpus 3,4] [--databases N] COMMAND [ARG...]\n";
        return 2;
    }

    std::unique_ptr<PostgresCluster> cluster;
    std::vector<std::string> urls;
    try {
        cluster = PostgresCluster::Start(durability, cpus);
        for (int i = 0; i < databases; ++i) urls.push_back(cluster->CreateDatabase());
    } catch (const std::exception& e) {
        std::cerr << "with-postgres: PostgreSQL could not be started: " << e.what() << "\n";
        return 3;
    }
    std::cerr << "with-postgres: " << urls[0] << "\n";

    std::vector<std::string> args;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        // Higher numbers first, so @DATABASE1@ is not read as @DATABASE@ + "1@".
        for (int d = databases; d >= 2; --d) arg = Replace(arg, "@DATABASE" + std::to_string(d) + "@", urls[d - 1]);
        args.push_back(Replace(arg, "@DATABASE@", urls[0]));
    }
    std::vector<char*> childArgv;
    for (auto& a : args) childArgv.push_back(a.data());
    childArgv.push_back(nullptr);
    ::setenv("VORPANE_DATABASE", urls[0].c_str(), 1);

    struct sigaction action {};
    action.sa_handler = Forward;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    child = ::fork();
    if (child == 0) {
        ::execvp(childArgv[0], childArgv.data());
        std::perror(childArgv[0]);
        ::_exit(127);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
    }
    cluster.reset();
    if (child < 0) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
