#include "support/GameHarness.h"

#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/app/RunHealth.h"
#include "engine/device/Paths.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "engine/resources/Resources.h"
#include "startup/GameBoot.h"


#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {
bool appReady = false;

// The process's data folder goes when the process ends, so test runs leave
// nothing in the temporary folder.
std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}
void RemoveDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
}
}  // namespace

GameHarness::GameHarness(int width, int height) {
    auto& app = engine::Application::Get();
    if (!appReady) {
        engine::Log::SetConsoleLevelQuiet(true);
        DataDir() = std::filesystem::temp_directory_path() / ("vorpane-tests-" + std::to_string(::getpid()));
        std::atexit(RemoveDataDir);
        engine::Paths::UseSingleFolder(DataDir().string());
        engine::AppConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        if (!app.Init(config)) throw std::runtime_error("offscreen renderer not available");
        GameBoot::RegisterAll();
        appReady = true;
    }
    engine::SceneManager::Get().UnloadAll();
    engine::Timeline::Get().KillAll();
    engine::FaultGuard::Reset();
    engine::RunHealth::Reset();
    engine::Input::Get().Reset();
    engine::Clock::Reset();
    app.Resize(width, height);
    std::string error;
    if (!GameBoot::LoadData(error)) throw std::runtime_error(error);
}

GameHarness::~GameHarness() {
    engine::SceneManager::Get().UnloadAll();
    engine::Timeline::Get().KillAll();
    if (!extraDir_.empty()) {
        engine::Resources::SetSearchDirs(savedDirs_);
        std::filesystem::remove_all(extraDir_);
    }
}

void GameHarness::EnsureLevels(int count) {
    auto* cm = ConfigMan::Instance();
    auto& list = cm->levelConfigs;
    if (static_cast<int>(list.size()) >= count) return;
    auto first = list.front();
    extraDir_ = (std::filesystem::temp_directory_path() / ("vorpane-levels-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(extraDir_ + "/Vorpane/Prefabs/Levels");
    std::string layout = engine::Resources::FileFor("Vorpane/Prefabs/Levels/Level 01");
    for (int id = static_cast<int>(list.size()) + 1; id <= count; ++id) {
        auto copy = std::make_shared<LevelConfig>(*first);
        copy->id = id;
        list.push_back(copy);
        std::filesystem::copy_file(layout, extraDir_ + "/Vorpane/Prefabs/Levels/Level " + std::to_string(id) + ".json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    savedDirs_ = engine::Resources::SearchDirs();
    auto dirs = savedDirs_;
    dirs.push_back(extraDir_);  // after the shipped assets: real layouts win
    engine::Resources::SetSearchDirs(dirs);
}

void GameHarness::LoadScene(const std::string& name) {
    engine::SceneManager::Get().LoadScene(name);
    RunFrames(2);
}

void GameHarness::PlayLevel(int level) {
    GameMan::Instance()->PlayLevel(LevelListType::Normal, level);
    RunFrames(2);
}

void GameHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Application::Get().Frame();
}

void GameHarness::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.f))); }

static glm::vec2 ToScreen(glm::vec2 w) { return engine::Camera::main()->WorldToScreenPoint(w); }

void GameHarness::DrawLine(glm::vec2 from, glm::vec2 to, float seconds) {
    auto& in = engine::Input::Get();
    int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.f)));
    in.FeedDown(0, ToScreen(from));
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        in.FeedMove(0, ToScreen(from + (to - from) * (static_cast<float>(i) / steps)));
        RunFrames(1);
    }
    in.FeedUp(0, ToScreen(to));
    RunFrames(1);
}

void GameHarness::Tap(glm::vec2 world) {
    auto& in = engine::Input::Get();
    in.FeedDown(0, ToScreen(world));
    RunFrames(1);
    in.FeedUp(0, ToScreen(world));
    RunFrames(1);
}

VorpaneGameScene* GameHarness::scene() const { return VorpaneGameScene::Instance; }

std::string GameHarness::LabelText(const std::string& objectName) const {
    std::string text = "<no label " + objectName + ">";
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        if (g.name == objectName && g.activeInHierarchy())
            if (auto* l = g.GetComponent<engine::Label>()) text = l->text;
    });
    return text;
}
