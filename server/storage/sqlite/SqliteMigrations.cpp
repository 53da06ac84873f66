#include "storage/sqlite/SqliteMigrations.h"

namespace {

// Listed levels are approved and not deleted; each list order has a partial
// index over exactly those rows, so a list reads at most its limit plus the
// excluded ids.
constexpr const char* kInitialSchema = R"sql(
CREATE TABLE players (
    id INTEGER PRIMARY KEY,
    device_id TEXT NOT NULL UNIQUE,
    facebook_id TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    skin_id INTEGER NOT NULL DEFAULT 0,
    stars INTEGER NOT NULL DEFAULT 0,
    on_board INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX players_world_board ON players (stars DESC, id) WHERE on_board = 1;
CREATE INDEX players_country_board ON players (country, stars DESC, id) WHERE on_board = 1;

CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    secret TEXT NOT NULL,
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_expiry ON sessions (expires_at);

CREATE TABLE levels (
    id INTEGER PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    player_name TEXT NOT NULL,
    content TEXT NOT NULL,
    content_hash TEXT NOT NULL,
    like_count INTEGER NOT NULL DEFAULT 0,
    dislike_count INTEGER NOT NULL DEFAULT 0,
    challenge_count INTEGER NOT NULL DEFAULT 0,
    win_count INTEGER NOT NULL DEFAULT 0,
    win_rate REAL NOT NULL DEFAULT 0.5,
    like_rate REAL NOT NULL DEFAULT 0.5,
    created_at INTEGER NOT NULL,
    approved INTEGER NOT NULL DEFAULT 0,
    deleted INTEGER NOT NULL DEFAULT 0,
    recommended INTEGER NOT NULL DEFAULT 0,
    random_key REAL NOT NULL,
    UNIQUE (player_id, content_hash)
);
CREATE INDEX levels_newest ON levels (id DESC) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_recommended ON levels (recommended, id DESC) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_liked ON levels (like_count DESC, id DESC) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_played ON levels (challenge_count DESC, id DESC) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_win_rate ON levels (win_rate, id) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_random ON levels (random_key) WHERE approved = 1 AND deleted = 0;
CREATE INDEX levels_review ON levels (id) WHERE approved = 0 AND deleted = 0;
CREATE INDEX levels_author ON levels (player_id, id DESC) WHERE deleted = 0;

-- One row per address key, level, day and kind group: the mark that a count
-- was made.
CREATE TABLE level_counts (
    level_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    address_key TEXT NOT NULL,
    day INTEGER NOT NULL,
    PRIMARY KEY (level_id, kind, day, address_key)
) WITHOUT ROWID;
CREATE INDEX level_counts_day ON level_counts (day);

-- Players on the board by star count, for the world (scope '') and for each
-- country (scope = its code).
CREATE TABLE star_histogram (
    scope TEXT NOT NULL,
    stars INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY (scope, stars)
) WITHOUT ROWID;

CREATE TABLE country_stars (
    country TEXT PRIMARY KEY,
    stars INTEGER NOT NULL,
    players INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX country_stars_board ON country_stars (stars DESC, country);
)sql";

// A level's content (a few KiB) in a table of its own: with it in the row, a
// page held about one level, so a list read a page a level, and read it again
// from the file after any write (a write starts the other connections' page
// caches afresh). Level rows are now a few hundred bytes.
constexpr const char* kContentApart = R"sql(
CREATE TABLE level_contents (
    level_id INTEGER PRIMARY KEY REFERENCES levels (id),
    content TEXT NOT NULL
);
INSERT INTO level_contents (level_id, content) SELECT id, content FROM levels;
ALTER TABLE levels DROP COLUMN content;
)sql";

constexpr SqliteMigration kMigrations[] = {
    {1, kInitialSchema},
    {2, kContentApart},
};

}  // namespace

std::span<const SqliteMigration> SqliteMigrations() {
    return kMigrations;
}
