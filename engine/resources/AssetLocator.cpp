/*
 * Builds the ordered list of asset folders: overrides first, then the installed data or, failing
 * that, the folders a build tree's file names. Find works from its inputs and the file system
 * alone, while ForThisProgram gathers those inputs from the running process. The overrides stay in
 * the list even when no shipped data is found.
 */
#include "engine/resources/AssetLocator.h"

#include <cstdlib>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Programs of the build sit at most this many folders below the build folder
// (build/tests/fuzz/fuzz-x).
constexpr int kBuildTreeDepth = 3;

bool HoldsGameData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Vorpane", ec);
}

// The folders a build tree's file names; relative lines are taken from the
// file's own folder. Empty when a named folder is missing (a half-made build).
std::vector<std::string> ReadBuildTreeFile(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> dirs;
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in CRLF keep their '\r' after getline, and it would become part of the
        // folder name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        fs::path dir = fs::path(line).is_absolute() ? fs::path(line) : file.parent_path() / line;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return {};
        dirs.push_back(dir.lexically_normal().string());
    }
    return dirs;
}

}  // namespace

AssetLocator::Found AssetLocator::Find(const Inputs& in) {
    Found found;
    if (!in.option.empty()) found.dirs.push_back(in.option);
    if (!in.environment.empty()) found.dirs.push_back(in.environment);
    if (in.executable.empty()) {
        found.lookedFor = "(the program's own folder is unknown)";
        return found;
    }
    const fs::path bin = in.executable.parent_path();
    // For /usr/bin/game this is /usr/bin/../share/vorpane, normalized to /usr/share/vorpane.
    const fs::path installed = (bin / ".." / kInstalledDir).lexically_normal();
    found.lookedFor = installed.string();
    if (HoldsGameData(installed)) {
        found.dirs.push_back(installed.string());
        found.shipped = true;
        return found;
    }
    fs::path dir = bin;
    // From build/tests/fuzz this looks in build/tests/fuzz, build/tests and build, then gives up.
    for (int up = 0; up < kBuildTreeDepth; ++up, dir = dir.parent_path()) {
        std::error_code ec;
        if (!fs::is_regular_file(dir / kBuildTreeFile, ec)) continue;
        auto dirs = ReadBuildTreeFile(dir / kBuildTreeFile);
        // A list that names a missing folder ends the climb, with shipped still false.
        if (dirs.empty()) break;
        found.dirs.insert(found.dirs.end(), dirs.begin(), dirs.end());
        found.shipped = true;
        return found;
    }
    return found;
}

fs::path AssetLocator::RunningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Find takes an empty path to mean that the program's folder is unknown.
    return ec ? fs::path() : exe;
}

AssetLocator::Found AssetLocator::ForThisProgram(const std::string& option) {
    const char* env = std::getenv("VORPANE_ASSETS");
    // getenv gives null for an unset variable, which a std::string cannot be built from.
    return Find({option, env ? env : "", RunningExecutable()});
}

}  // namespace engine
