#include "startup/GameCommands.h"

#include "engine/app/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "progression/GameMan.h"

#include <string>

void RegisterGameScriptCommands() {
    engine::ScriptRunner::AddCommand(
        "play-level", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            int level = 0;
            try {
                level = std::stoi(args.at(0));
            } catch (...) {
                error = "play-level needs a level number";
                return false;
            }
            // What a level tile does: the normal list, that level, the game scene.
            auto* gm = GameMan::Instance();
            gm->levelListType = LevelListType::Normal;
            gm->currentLevel = level;
            engine::SceneManager::Get().LoadScene("GameScene");
            return true;
        });
}
