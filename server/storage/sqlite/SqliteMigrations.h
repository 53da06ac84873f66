#pragma once
#include <span>

// The SQLite schema as numbered steps; step N (from 1) is applied once, in
// order, and recorded in schema_version. Steps are never edited once shipped:
// a change is a new step.
struct SqliteMigration {
    int version;
    const char* sql;
};

std::span<const SqliteMigration> SqliteMigrations();
