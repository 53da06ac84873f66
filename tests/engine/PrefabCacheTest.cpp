/*
 * Checks that a prefab template is not carried over between asset folders: two folders in turn
 * supply the same prefab path with different names.
 */
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "support/GameHarness.h"
#include "support/ShadowAssets.h"

#include <gtest/gtest.h>

namespace {

std::string NameOfProbe() { return engine::Prefab::Instantiate("Vorpane/Prefabs/CacheProbe")->name; }

TEST(PrefabCache, EachAssetFolderGetsItsOwnTemplate) {
    GameHarness game;
    {
        // Lives only for this block, so the second folder starts without the first one's file.
        ShadowAssets first;
        first.Write("Vorpane/Prefabs/CacheProbe.json", R"({"name": "first"})");
        EXPECT_EQ(NameOfProbe(), "first");
    }
    {
        ShadowAssets second;
        second.Write("Vorpane/Prefabs/CacheProbe.json", R"({"name": "second"})");
        EXPECT_EQ(NameOfProbe(), "second");
    }
    // With neither folder left the template is gone, not served from memory.
    EXPECT_THROW(NameOfProbe(), engine::AssetError);
}

}  // namespace
