/*
 * Maps resource names to files in an ordered list of folders and reads them whole. LoadText and
 * Exists both go through FileFor, so they agree on the file. The list is shared by the whole
 * program and comes from AssetLocator until SetSearchDirs replaces it.
 */
#include "engine/resources/Resources.h"

#include "engine/json/Json.h"
#include "engine/resources/AssetLocator.h"

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

std::vector<std::string>& Dirs() {
    // Located once, at the first use of any kind, even when that use is SetSearchDirs.
    static std::vector<std::string> dirs = AssetLocator::ForThisProgram().dirs;
    return dirs;
}

bool HasExtension(const std::string& path) { return std::filesystem::path(path).has_extension(); }

}  // namespace

void Resources::SetSearchDirs(std::vector<std::string> dirs) { Dirs() = std::move(dirs); }
const std::vector<std::string>& Resources::SearchDirs() { return Dirs(); }

std::string Resources::FileFor(const std::string& path, const std::string& ext) {
    // "A/B" and "A/B.v2" gain ".json", while "A/B.json" is kept. With ".png" as ext, "A/B.json"
    // becomes "A/B.json.png".
    std::string rel = HasExtension(path) && ext == ".json" && path.size() > 5 &&
                              path.compare(path.size() - 5, 5, ".json") == 0
                          ? path
                          : path + ext;
    std::string first;
    for (auto& d : Dirs()) {
        std::string f = d + "/" + rel;
        if (first.empty()) first = f;
        if (std::filesystem::is_regular_file(f)) return f;
    }
    // A miss still gives a path, so that an error can name a place; with no folders it is relative
    // to the working directory.
    return first.empty() ? rel : first;
}

bool Resources::Exists(const std::string& path, const std::string& ext) {
    return std::filesystem::is_regular_file(FileFor(path, ext));
}

std::string Resources::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file + ": file not found");
    // Never more than a reader would accept: a huge file is refused, not loaded.
    const size_t limit = JsonLimits{}.maxBytes;
    std::string text;
    char buf[64 * 1024];
    // The last read fails for being short yet still delivers bytes: 70000 bytes arrive as 65536
    // and then 4464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > limit) throw AssetError(file + ": larger than " + std::to_string(limit) + " bytes");
    }
    return text;
}

std::string Resources::LoadText(const std::string& path, std::string* fileOut) {
    std::string file = FileFor(path);
    if (fileOut) *fileOut = file;
    return ReadFile(file);
}

}  // namespace engine
