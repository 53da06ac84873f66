#pragma once
#include <pqxx/connection>

// The PostgreSQL schema as numbered steps, each applied once, in order, in one
// transaction with the bookkeeping row. Several servers may start at once on
// one database: an advisory lock lets one of them migrate while the others
// wait and then find nothing left to do.
class PostgresMigrations {
public:
    // Returns the schema version after the call.
    static int Apply(pqxx::connection& connection);
    static int Latest();
};
