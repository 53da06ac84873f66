/*
 * Reads one settings file, applies the command line's assignments over it in their given order,
 * and configures the network only at the end, so a bad assignment throws before any of the new
 * settings take effect.
 */
#include "services/AdNetworkSetup.h"

#include "engine/ads/AdNetwork.h"
#include "engine/device/Paths.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <filesystem>

void AdNetworkSetup::Load() {
    std::string file = engine::Paths::ConfigDir() + "/AdNetwork.json";
    if (!std::filesystem::is_regular_file(file)) file = engine::Resources::FileFor("Vorpane/Config/AdNetwork");
    engine::AdNetworkSettings settings;
    settings.Read(engine::Resources::ReadFile(file), file);
    for (const auto& assignment : commandLine) {
        std::string error;
        if (!settings.Apply(assignment, error)) throw engine::AssetError("--ads " + assignment + ": " + error);
    }
    engine::AdNetwork::Get().Configure(settings);
}
