/*
 * Turns an atlas's JSON index into page paths and frame rectangles, checking each entry as it
 * goes. Pages are read before frames, because a frame's page number is checked against the list of
 * pages. A failure leaves as an exception, so the caller never gets a half-filled index.
 */
#include "engine/resources/AtlasIndex.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <filesystem>

namespace engine {

AtlasIndex AtlasIndex::Read(const std::string& file) {
    AtlasIndex index;
    try {
        Json j = ParseJson(Resources::ReadFile(file), file);
        std::filesystem::path dir = std::filesystem::path(file).parent_path();
        index.pixelsPerUnit = j.value("pixelsPerUnit", 100.f);
        for (auto& page : j.at("pages")) {
            // filename() drops the folder part: "sub/a.pix" gives "a.pix", which differs from the
            // name and is refused.
            std::string name = page.get<std::string>();
            // Pages sit beside their index; a name never leads elsewhere.
            if (name.empty() || std::filesystem::path(name).filename().string() != name)
                throw AssetError(file + ": page \"" + name + "\" is not a file name");
            index.pageFiles.push_back((dir / name).string());
        }
        for (auto& [name, f] : j.at("frames").items()) {
            AtlasFrame a;
            a.page = f.value("page", 0);
            // A frame without a page number means page 0, which still fails here when the index
            // lists no pages.
            if (a.page < 0 || a.page >= static_cast<int>(index.pageFiles.size()))
                throw AssetError(file + ": frame " + name + " has no page");
            a.x = f.at("x").get<int>();
            a.y = f.at("y").get<int>();
            a.w = f.at("w").get<int>();
            a.h = f.at("h").get<int>();
            if (a.x < 0 || a.y < 0 || a.w <= 0 || a.h <= 0)
                throw AssetError(file + ": frame " + name + " has an empty or negative rectangle");
            if (f.contains("pivot")) a.pivot = {f["pivot"][0].get<float>(), f["pivot"][1].get<float>()};
            if (f.contains("border"))
                a.border = {f["border"][0].get<float>(), f["border"][1].get<float>(), f["border"][2].get<float>(),
                            f["border"][3].get<float>()};
            index.frames[name] = a;
        }
    } catch (const AssetError&) {
        // These messages already name the file; the handler below adds it to errors that lack it,
        // such as a missing key.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(file + ": " + e.what());
    }
    return index;
}

}  // namespace engine
