#pragma once
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// An asset folder searched before the shipped ones, for one test: files
// written here shadow the real ones until it goes, folder and all.
class ShadowAssets {
public:
    ShadowAssets() : saved_(engine::Resources::SearchDirs()) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("vorpane-shadow-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        auto dirs = saved_;
        dirs.insert(dirs.begin(), dir_.string());
        engine::Resources::SetSearchDirs(dirs);
    }
    ~ShadowAssets() {
        engine::Resources::SetSearchDirs(saved_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ShadowAssets(const ShadowAssets&) = delete;
    ShadowAssets& operator=(const ShadowAssets&) = delete;

    // `file` relative to the folder, e.g. "Vorpane/Config/ItemConfigs.json".
    void Write(const std::string& file, const std::string& text) const {
        auto path = dir_ / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::vector<std::string> saved_;
    std::filesystem::path dir_;
};
