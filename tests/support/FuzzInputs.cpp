/*
 * Collects a fuzz target's seed and finding files as pairs of path and raw bytes.
 */
#include "support/FuzzInputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::vector<std::pair<std::string, std::string>> FuzzInputs(const std::string& area, const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    auto folder = std::filesystem::path(VORPANE_SOURCE_DIR) / "tests" / area / "fuzz";
    for (const char* kind : {"-seeds", "-findings"}) {
        std::error_code ec;
        // With the error code, a folder that does not exist yields no entries instead of throwing.
        for (auto& e : std::filesystem::directory_iterator(folder / (target + kind), ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            out.emplace_back(e.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
