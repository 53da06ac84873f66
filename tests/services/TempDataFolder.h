#pragma once
#include "engine/device/Paths.h"
#include "engine/storage/KeyValueStorage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A data folder of its own for one test: storage, the analytics file and the
// remote values all land there and go with it. Make it after any GameHarness,
// which sets its own folder once per process.
class TempDataFolder {
public:
    TempDataFolder() {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("vorpane-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::UseSingleFolder(dir_.string());
        engine::KeyValueStorage::CloseShared();
    }
    ~TempDataFolder() {
        engine::KeyValueStorage::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};
