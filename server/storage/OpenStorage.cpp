/*
 * Chooses the storage backend from the form of the database address and hands it the connection
 * limit; an address that neither backend takes throws StorageError.
 */
#include "storage/Storage.h"

#include "storage/postgres/PostgresStorage.h"
#include "storage/sqlite/SqliteStorage.h"

#include <string_view>

namespace {
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections) {
    if (StartsWith(url, "sqlite:")) {
        // Seven is the length of "sqlite:", so sqlite:data/game.db opens data/game.db.
        std::string path = url.substr(7);
        if (path.empty()) throw StorageError("sqlite: needs a file path (sqlite:PATH)");
        return std::make_unique<SqliteStorage>(path, connections);
    }
    if (PostgresStorage::Accepts(url)) return std::make_unique<PostgresStorage>(url, connections);
    throw StorageError("unknown database address (use sqlite:PATH or postgresql://...)");
}
