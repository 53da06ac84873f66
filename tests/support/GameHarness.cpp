/*
 * Runs the game inside the test process, frame by frame, with touches fed straight into the input.
 * The constructor tears down the previous world, switches the data folder and credentials, resets
 * the engine's process-wide state and then loads the game data. Playing, drawing and tapping all
 * come down to running frames, so nothing moves unless a test asks for it. That state is shared by
 * the whole process, so two harnesses must not be alive at once.
 */
#include "support/GameHarness.h"

#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/app/RunHealth.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/credentials/FileCredentialStore.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Log.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/payments/SandboxPaymentSheet.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StorageAlert.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "engine/resources/Resources.h"
#include "engine/i18n/Localization.h"
#include "progression/AppConstant.h"
#include "startup/GameBoot.h"
#include "support/TempDataFolder.h"
#include "support/TestProcess.h"


#include <cmath>
#include <filesystem>

GameHarness::GameHarness(int width, int height) : GameHarness(InFolder{}, width, height) {}

GameHarness::GameHarness(InFolder folder, int width, int height) {
    TestProcess::StartApplication(width, height);
    // The world before goes first (its managers may still write to their
    // folder), then the data folder changes: a fresh one is a fresh profile,
    // storage and credentials.
    engine::SceneManager::Get().UnloadAll();
    engine::Timeline::Get().KillAll();
    // Replacing the pointer also lets go of a folder held before, so the scenes and timers have to
    // be gone by now.
    folder_ = folder.path.empty() ? std::make_unique<TempDataFolder>()
                                  : std::make_unique<TempDataFolder>(std::filesystem::path(folder.path));
    // The store's file lies in the new folder, hence after folder_ is set.
    engine::CredentialStore::SetShared(
        std::make_unique<engine::FileCredentialStore>(folder_->File(engine::FileCredentialStore::kFileName).string()));
    // What a run remembers about itself starts over too.
    engine::FaultGuard::Reset();
    engine::RunHealth::Reset();
    engine::StorageAlert::Reset();
    engine::Input::Get().Reset();
    engine::Keyboard::Get().Reset();
    engine::Clock::Reset();
    engine::LocalNotifications::Get().Reset();
    engine::SandboxPaymentSheet::Get().Reset();
    engine::Log::ClearHistory();
    // Tests read the English texts whatever the machine's locale.
    AppConstant::LanguageFromCommandLine = engine::Localization::kEnglish;
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    std::string error;
    // Comes last, so the data loads with the new folder, the reset state and the English language
    // in place.
    if (!GameBoot::LoadData(error)) throw std::runtime_error(error);
}

GameHarness::~GameHarness() {
    // Same order as at the start: scenes and timers go while their folder still exists, then the
    // credential store that points into it, and the folder last.
    engine::SceneManager::Get().UnloadAll();
    engine::Timeline::Get().KillAll();
    engine::CredentialStore::SetShared(nullptr);
    // Set only when EnsureLevels added levels. The extra folder lies inside the data folder, which
    // may be the caller's and outlive this harness, so it is removed by hand.
    if (!extraDir_.empty()) {
        engine::Resources::SetSearchDirs(savedDirs_);
        std::error_code ec;
        std::filesystem::remove_all(extraDir_, ec);
    }
    folder_.reset();
}

// Does nothing when the list is long enough. With 40 levels and a count of 42 it appends ids 41
// and 42 and writes "Level 41.json" and "Level 42.json". It needs at least one level in the list
// to copy from.
void GameHarness::EnsureLevels(int count) {
    auto* cm = ConfigMan::Instance();
    auto& list = cm->levelConfigs;
    if (static_cast<int>(list.size()) >= count) return;
    auto first = list.front();
    extraDir_ = (folder_->dir() / "extra-levels").string();
    std::filesystem::create_directories(extraDir_ + "/Vorpane/Prefabs/Levels");
    std::string layout = engine::Resources::FileFor("Vorpane/Prefabs/Levels/Level 01");
    for (int id = static_cast<int>(list.size()) + 1; id <= count; ++id) {
        // A new object for each id; sharing the first level's pointer would change that level's id
        // too.
        auto copy = std::make_shared<LevelConfig>(*first);
        copy->id = id;
        list.push_back(copy);
        std::filesystem::copy_file(layout, extraDir_ + "/Vorpane/Prefabs/Levels/Level " + std::to_string(id) + ".json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Kept so the destructor can put the search path back, since it belongs to the process and not
    // to this harness.
    savedDirs_ = engine::Resources::SearchDirs();
    auto dirs = savedDirs_;
    dirs.push_back(extraDir_);  // after the shipped assets: real layouts win
    engine::Resources::SetSearchDirs(dirs);
}

void GameHarness::LoadScene(const std::string& name) {
    engine::SceneManager::Get().LoadScene(name);
    // Hands back control after two frames have run with the new scene requested, so callers need
    // not step it themselves.
    RunFrames(2);
}

void GameHarness::PlayLevel(int level) {
    GameMan::Instance()->PlayLevel(LevelListType::Normal, level);
    RunFrames(2);
}

void GameHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Application::Get().Frame();
}

// Counts 60 frames to a second, rounded to the nearest: 0.5 seconds runs 30 frames.
void GameHarness::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.f))); }

// Goes through the main camera, so a scene that has one must be loaded before any touch.
static glm::vec2 ToScreen(glm::vec2 w) { return engine::Camera::main()->WorldToScreenPoint(w); }

void GameHarness::DrawLine(glm::vec2 from, glm::vec2 to, float seconds) {
    auto& in = engine::Input::Get();
    // The default 0.2 seconds gives 12 moves, 14 frames with the press and the release. At least
    // one move is made, so a zero duration still reaches the end point.
    int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.f)));
    in.FeedDown(0, ToScreen(from));
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // The last step has i equal to steps and lands on the end point. Each move gets its own
        // frame, so the game sees a path and not just its end.
        in.FeedMove(0, ToScreen(from + (to - from) * (static_cast<float>(i) / steps)));
        RunFrames(1);
    }
    in.FeedUp(0, ToScreen(to));
    RunFrames(1);
}

void GameHarness::Tap(glm::vec2 world) {
    auto& in = engine::Input::Get();
    in.FeedDown(0, ToScreen(world));
    // A frame between press and release lets the game see the finger down before it goes up.
    RunFrames(1);
    in.FeedUp(0, ToScreen(world));
    RunFrames(1);
}

VorpaneGameScene* GameHarness::scene() const { return VorpaneGameScene::Instance; }

std::string GameHarness::LabelText(const std::string& objectName) const {
    // Returned when nothing matches, so a failed comparison names the missing label.
    std::string text = "<no label " + objectName + ">";
    // Inactive objects are skipped; when several active labels share the name, the last one
    // visited wins.
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        if (g.name == objectName && g.activeInHierarchy())
            if (auto* l = g.GetComponent<engine::Label>()) text = l->text;
    });
    return text;
}
