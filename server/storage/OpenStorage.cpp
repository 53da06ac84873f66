#include "storage/Storage.h"

#include "storage/postgres/PostgresStorage.h"

#include <string_view>

namespace {
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

std::unique_ptr<Storage> OpenStorage(const std::string& url) {
    if (StartsWith(url, "sqlite:"))
        throw StorageError("the SQLite storage is not built yet");
    if (PostgresStorage::Accepts(url)) return std::make_unique<PostgresStorage>(url);
    throw StorageError("unknown database address (use sqlite:PATH or postgresql://...)");
}
