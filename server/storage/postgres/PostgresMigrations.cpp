/*
 * Brings a PostgreSQL database up to the newest schema this program knows. The position of a
 * script in the array is its version; Apply compares that with the highest version recorded in
 * schema_migrations and runs the scripts above it. Lock, check, scripts and bookkeeping rows share
 * one transaction, so a script that fails leaves the database at its former version.
 */
#include "storage/postgres/PostgresMigrations.h"

#include <pqxx/pqxx>

#include <iterator>

namespace {

// Every server that opens the database takes this lock before it looks at the
// schema; the number only has to be the same for all of them.
constexpr long long kMigrationLock = 0x766f7270616e65;  // "vorpane"

// Step N of the schema is kSteps[N - 1]. Steps are only ever added.
const char* const kSteps[] = {
    // 1: players and sessions, levels with their counters, the day's marks of
    // counted requests, and the star histograms.
    R"sql(
CREATE TABLE players (
    id serial PRIMARY KEY,
    device_id text NOT NULL UNIQUE,
    name text NOT NULL DEFAULT '',
    facebook_id text NOT NULL DEFAULT '',
    country text NOT NULL DEFAULT '',
    skin_id integer NOT NULL DEFAULT 0,
    stars integer  -- null until the first report: not on any board
);
CREATE INDEX players_world_board ON players (stars DESC, id) WHERE stars IS NOT NULL;
CREATE INDEX players_country_board ON players (country, stars DESC, id) WHERE stars IS NOT NULL;

CREATE TABLE sessions (
    token_hash text PRIMARY KEY,
    player_id integer NOT NULL REFERENCES players (id),
    secret text NOT NULL,
    expires_at bigint NOT NULL
);
CREATE INDEX sessions_expiry ON sessions (expires_at);

CREATE TABLE levels (
    id serial PRIMARY KEY,
    player_id integer NOT NULL REFERENCES players (id),
    player_name text NOT NULL,
    content text NOT NULL,
    content_hash text NOT NULL,
    like_count integer NOT NULL DEFAULT 0,
    dislike_count integer NOT NULL DEFAULT 0,
    challenge_count integer NOT NULL DEFAULT 0,
    win_count integer NOT NULL DEFAULT 0,
    win_rate double precision NOT NULL DEFAULT 0.5,
    like_rate double precision NOT NULL DEFAULT 0.5,
    created_at bigint NOT NULL,
    deleted boolean NOT NULL DEFAULT false,
    approved boolean NOT NULL DEFAULT false,
    recommended boolean NOT NULL DEFAULT false,
    random_key double precision NOT NULL DEFAULT random()
);
CREATE UNIQUE INDEX levels_author_content ON levels (player_id, content_hash);
CREATE INDEX levels_author ON levels (player_id, id DESC) WHERE NOT deleted;
CREATE INDEX levels_review ON levels (id) WHERE NOT approved AND NOT deleted;
CREATE INDEX levels_recommended ON levels (id DESC) WHERE approved AND NOT deleted AND recommended;
CREATE INDEX levels_newest ON levels (id DESC) WHERE approved AND NOT deleted;
CREATE INDEX levels_most_liked ON levels (like_count DESC, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX levels_most_played ON levels (challenge_count DESC, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX levels_win_rate ON levels (win_rate, id) WHERE approved AND NOT deleted;
CREATE INDEX levels_random ON levels (random_key) WHERE approved AND NOT deleted;

CREATE TABLE level_marks (
    level_id integer NOT NULL REFERENCES levels (id),
    address_key text NOT NULL,
    day bigint NOT NULL,
    kind_group smallint NOT NULL,
    PRIMARY KEY (level_id, address_key, day, kind_group)
);
CREATE INDEX level_marks_day ON level_marks (day);

CREATE TABLE star_histogram (
    stars integer PRIMARY KEY,
    players integer NOT NULL CHECK (players >= 0)
);
CREATE TABLE country_star_histogram (
    country text NOT NULL,
    stars integer NOT NULL,
    players integer NOT NULL CHECK (players >= 0),
    PRIMARY KEY (country, stars)
);
CREATE TABLE country_totals (
    country text PRIMARY KEY,
    stars bigint NOT NULL CHECK (stars >= 0),
    players integer NOT NULL CHECK (players >= 0)
);
CREATE INDEX country_totals_board ON country_totals (stars DESC, country) WHERE players > 0;
)sql",
};

}  // namespace

// Taken from the array's length, so a step added at the end raises the version by itself.
int PostgresMigrations::Latest() { return static_cast<int>(std::size(kSteps)); }

// An exception leaves tx uncommitted, which rolls back the steps already run in this call and
// frees the lock.
int PostgresMigrations::Apply(pqxx::connection& connection) {
    pqxx::work tx(connection);
    // Held to the end of the transaction: a second server waits here and then
    // sees the steps the first one applied.
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    // The table must exist before the version can be read, even in an empty database. This comes
    // after the lock, so two servers cannot both try to create it.
    tx.exec0(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version integer PRIMARY KEY,"
        " applied_at timestamptz NOT NULL DEFAULT now())");
    // With no rows max gives null, and COALESCE turns it into 0, so a new database starts at step
    // 1.
    int version = tx.exec1("SELECT COALESCE(max(version), 0) FROM schema_migrations")[0].as<int>();
    // From version 0 with one step known, step 1 runs kSteps[0]; at version 1 the loop does
    // nothing.
    for (int step = version + 1; step <= Latest(); ++step) {
        // A step holds many statements in one string, which PostgreSQL accepts only when no
        // parameters are sent with it.
        tx.exec0(kSteps[step - 1]);
        tx.exec_params0("INSERT INTO schema_migrations (version) VALUES ($1)", step);
    }
    tx.commit();
    // A database already migrated by a newer program keeps its higher version, and that number is
    // reported.
    return version > Latest() ? version : Latest();
}
