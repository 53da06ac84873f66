/*
 * Times one ranking query 3000 times with its text sent on each call, then 3000 times as a
 * prepared statement, and prints the mean of each. It creates and fills its tables first, so the
 * database must not hold t or h yet.
 */
#include <pqxx/pqxx>
#include <chrono>
#include <cstdio>
int main(int argc, char** argv) {
    pqxx::connection c(argv[1]);
    { pqxx::work w(c); w.exec0("CREATE TABLE t (id int primary key, v text, s int)"); w.exec0("INSERT INTO t SELECT g, 'x', g % 300 FROM generate_series(1,1000) g"); w.exec0("CREATE TABLE h (stars int primary key, players int)"); w.exec0("INSERT INTO h SELECT g, 3 FROM generate_series(0,300) g"); w.commit(); }
    // The last column is a rank: one more than the number of players with more stars. With 3
    // players at each star count from 0 to 300, s = 299 gives 1 + 3 = 4.
    const char* q = "SELECT t.id, t.v, t.s, 1 + COALESCE((SELECT sum(players) FROM h WHERE h.stars > t.s),0)::integer FROM t WHERE t.s IS NOT NULL ORDER BY t.s DESC, t.id LIMIT $1";
    c.prepare("q", q);
    for (int mode = 0; mode < 2; ++mode) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 3000; ++i) { pqxx::nontransaction n(c); if (mode) n.exec_prepared("q", 30); else n.exec_params(q, 30); }
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 3000;
        printf("%s %.1f us\n", mode ? "prepared" : "params", us);
    }
}
