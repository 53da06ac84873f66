// The editor's save as the game sends it (GameMan over the real transport)
// to the real server's operator listener: the checkout's list changes, and a
// refused save shows its failure.
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"
#include "support/ServerProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kListFile = "assets/Vorpane/Config/LevelConfigs.json";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class EditorSaveEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorpane-design-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        checkout_ = pattern;
        fs::create_directories((checkout_ / kListFile).parent_path());
        fs::copy_file(fs::path(VORPANE_SOURCE_DIR) / kListFile, checkout_ / kListFile);
        server_ = std::make_unique<ServerProcess>(ServerProcessOptions{.designCheckout = checkout_.string()});
        ASSERT_TRUE(server_->Start()) << server_->error();
        gm_->showedNetwork = true;  // no network notice over the screen
        gm_->SERVER_URL = server_->operatorUrl();
        game_.LoadScene("StartScene");
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(checkout_);
    }
    // Frames until the save's notice is up (at most 20 s); its text.
    std::string NoticeAfterSave() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            game_.RunFrames(1);
            std::string text = game_.LabelText("lbInfo");
            if (text.rfind("save", 0) == 0) return text;
            ::usleep(2000);
        }
        return "<no notice>";
    }

    GameHarness game_;
    GameMan* gm_ = GameMan::Instance();
    fs::path checkout_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(EditorSaveEndToEnd, AnEditedLevelReachesTheCheckoutsListAndTheEditorSaysSo) {
    auto list = ConfigMan::Instance()->GetLevelConfigs(LevelListType::Normal, gm_->editorGroup);
    ASSERT_GT(list.size(), 3u);
    auto edited = std::make_shared<LevelConfig>(*list[2]);
    ASSERT_FALSE(edited->lineHints.empty());
    edited->lineHints[0].points[0] = PointPos::Stored(0.5f, -1.25f);
    gm_->SaveLevelConfig(edited, LevelListType::Normal);
    EXPECT_EQ(NoticeAfterSave(), "save success");

    auto saved = nlohmann::json::parse(ReadText(checkout_ / kListFile));
    auto shipped = nlohmann::json::parse(ReadText(fs::path(VORPANE_SOURCE_DIR) / kListFile));
    ASSERT_EQ(saved.size(), shipped.size());
    EXPECT_EQ(saved[2]["lineHints"][0]["points"][0], nlohmann::json::parse(R"({"x":0.5,"y":-1.25})"));
    saved[2]["lineHints"][0]["points"][0] = shipped[2]["lineHints"][0]["points"][0];
    EXPECT_EQ(saved, shipped);  // nothing else moved
    EXPECT_EQ(ReadText(checkout_ / (kListFile + ".bak")), ReadText(fs::path(VORPANE_SOURCE_DIR) / kListFile));
}

TEST_F(EditorSaveEndToEnd, ARefusedSaveShowsTheFailureAndWritesNothing) {
    auto list = ConfigMan::Instance()->GetLevelConfigs(LevelListType::Normal, gm_->editorGroup);
    ASSERT_GT(list.size(), 3u);
    // A point that is no number goes out as null: the server refuses the whole list.
    auto broken = std::make_shared<LevelConfig>(*list[1]);
    ASSERT_FALSE(broken->lineHints.empty());
    broken->lineHints[0].points[1] = PointPos::Stored(std::nanf(""), 0.f);
    gm_->SaveLevelConfig(broken, LevelListType::Normal);
    // The notice gives the server's reason from its reply.
    EXPECT_EQ(NoticeAfterSave(), "save failed:level [1].lineHints[0].points[1].x must be a finite number");
    EXPECT_EQ(ReadText(checkout_ / kListFile), ReadText(fs::path(VORPANE_SOURCE_DIR) / kListFile));
    EXPECT_FALSE(fs::exists(checkout_ / (kListFile + ".bak")));
}

}  // namespace
