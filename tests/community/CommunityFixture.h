#pragma once
// The community screens driven headless, the game server played by the
// transport's seam: each request waits until the test answers it.
#include "engine/json/Json.h"
#include "engine/scene/Scene.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace community_test {

struct Level {
    int id = 0;
    std::string author = "Ann";
    int likes = 0, plays = 0, wins = 0;
    bool approved = true, deleted = false;
    std::string content;  // empty: a good board
};

class CommunityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HttpMan::Instance()->token.clear();
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back({r, std::move(a), false});
        };
    }
    void TearDown() override { HttpManager::seam = nullptr; }
    // A session and a linked name: the login chain ends well at once, asking nothing.
    static void LoggedIn(const std::string& token = "tok") {
        HttpMan::Instance()->token = token;
        PlayerMan::Instance()->GetPlayer().playerName = "Ann";
    }

    // A shipped board as a challenge's content.
    static std::string GoodContent() {
        ChallengeLevel level;
        level.layout = LevelFormat::Load(LevelFormat::ReadLayoutText(8), "level 8");
        level.lines = {{{-3.f, 0.5f}, {3.f, -0.5f}}, {{0.2f, 4.f}, {-0.2f, -4.f}}};
        return ChallengeContent::Write(level);
    }
    static std::string LevelsReply(const std::vector<Level>& levels) {
        engine::Json data = engine::Json::array();
        for (const Level& l : levels)
            data.push_back({{"_id", l.id},           {"playerId", 5},           {"playerName", l.author},
                            {"content", l.content.empty() ? GoodContent() : l.content},
                            {"likeCount", l.likes},  {"challengeCount", l.plays}, {"winCount", l.wins},
                            {"createdAt", "2026-12-01"}, {"deleted", l.deleted}, {"approved", l.approved}});
        return engine::Json{{"errno", 0}, {"data", data}}.dump();
    }
    static std::string Ok() { return "{\"errno\":0}"; }

    // The requests to `path` (e.g. "/level/list") so far, answered or not.
    std::vector<HttpManager::Request> SentTo(const std::string& path) const {
        std::vector<HttpManager::Request> out;
        for (const auto& s : sent)
            if (s.request.url.find(path) != std::string::npos) out.push_back(s.request);
        return out;
    }
    // Answers the oldest unanswered request to `path`, as the transport would.
    void Answer(const std::string& path, bool ok, const std::string& text) {
        for (auto& s : sent)
            if (!s.answered && s.request.url.find(path) != std::string::npos) {
                s.answered = true;
                auto action = s.action;
                if (action) action(ok, text);
                game.RunFrames(2);
                return;
            }
        ADD_FAILURE() << "no request to " << path << " is waiting";
    }
    static int TypeOf(const HttpManager::Request& r) {
        return engine::Json::parse(r.body).value("type", -1);
    }
    static bool IsCurrent(const std::string& scene) {
        return engine::SceneManager::Get().CurrentSceneName() == scene;
    }

    struct Sent {
        HttpManager::Request request;
        HttpManager::TextAction action;
        bool answered;
    };
    GameHarness game;
    std::vector<Sent> sent;
};

}  // namespace community_test
