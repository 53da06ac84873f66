#pragma once
#include "engine/device/Paths.h"
#include "engine/storage/KeyValueStorage.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A data folder of its own under the temporary folder: storage, the analytics
// file and the remote values all land there and go with it. Folders nest: the
// one in use before comes back when this one goes, so later writes never
// recreate a removed folder.
class TempDataFolder {
public:
    TempDataFolder() : previous_(engine::Paths::SingleFolder()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorpane-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        dir_ = pattern;
        engine::KeyValueStorage::CloseShared();
        engine::Paths::UseSingleFolder(dir_.string());
    }
    // Uses a folder that belongs to the caller for as long as this lives; it stays afterwards.
    explicit TempDataFolder(std::filesystem::path existing)
        : previous_(engine::Paths::SingleFolder()), dir_(std::move(existing)), owned_(false) {
        engine::KeyValueStorage::CloseShared();
        engine::Paths::UseSingleFolder(dir_.string());
    }
    ~TempDataFolder() {
        engine::KeyValueStorage::CloseShared();
        engine::Paths::UseSingleFolder(previous_);
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(dir_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    // Returns the file's path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name).string();
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::string previous_;
    std::filesystem::path dir_;
    bool owned_ = true;
};
