#pragma once
#include <string>
#include <vector>

namespace engine {

// Resources by path: "Vorpane/Config/LevelConfigs" is Config/LevelConfigs.json
// under one of the asset folders (AssetLocator: installed or the build tree's).
class Resources {
public:
    static void SetSearchDirs(std::vector<std::string> dirs);
    static const std::vector<std::string>& SearchDirs();
    // Text of a resource; AssetError when it does not exist. `fileOut` gets the file read.
    static std::string LoadText(const std::string& path, std::string* fileOut = nullptr);
    // The file a path maps to (the first existing one, else the first candidate).
    static std::string FileFor(const std::string& path, const std::string& ext = ".json");
    static bool Exists(const std::string& path, const std::string& ext = ".json");
    // Throws AssetError when missing or larger than any reader accepts.
    static std::string ReadFile(const std::string& file);
};

}  // namespace engine
