#include "storage/postgres/PreparedTx.h"

#include <mutex>
#include <unordered_map>

const std::string& PreparedTx::NameOf(const std::string& sql) {
    static std::mutex mutex;
    // A few dozen texts: the statements of the storage. Nodes never move, so
    // the names handed out stay valid.
    static std::unordered_map<std::string, std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = names.try_emplace(sql);
    if (added) it->second = "vorpane_" + std::to_string(names.size());
    return it->second;
}
