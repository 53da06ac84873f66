/*
 * Adds three script commands that upload a shipped level, wait for the server to fall quiet, and
 * approve uploads through an operator listener. Each is registered with a function that runs it
 * and one that only checks its arguments, both applying the same rule. Server answers arrive in
 * callbacks, so waiting is done by handing the script runner a condition to poll. Counters used by
 * such conditions live in shared pointers because they must outlast the command that made them.
 * upload-level does no holding itself, so a script that needs the outcome follows it with
 * wait-server.
 */
#include "online/ChallengeScriptCommands.h"

#include "core/Utils.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "engine/log/Log.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/HttpManager.h"
#include "online/LevelMan.h"
#include "online/ServerRecords.h"
#include "progression/ConfigMan.h"

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Args = std::vector<std::string>;
constexpr int kHoldSeconds = 20;
constexpr int kQuietFrames = 5;

bool ShippedLevel(const Args& args, int& level, std::string& error) {
    long long last = static_cast<long long>(ConfigMan::Instance()->levelConfigs.size());
    // A wrong argument count yields nullopt just as a refused number does, so both end in the same
    // message. level is written only on success.
    auto n = args.size() == 1 ? engine::StrictNumber::Whole(args[0], 1, last) : std::nullopt;
    if (!n) {
        error = "upload-level needs one level number from 1 to " + std::to_string(last);
        return false;
    }
    level = static_cast<int>(*n);
    return true;
}

// The operator listener is only ever reached on this machine.
bool OperatorAddress(const Args& args, std::string& error) {
    static const std::regex loopback("http://127\\.0\\.0\\.1:[0-9]{1,5}");
    if (args.size() == 1 && std::regex_match(args[0], loopback)) return true;
    error = "approve-uploads needs the operator listener's address, http://127.0.0.1:PORT";
    return false;
}

// Holds the script until `done` answers true, at most kHoldSeconds of wall-clock time.
void HoldUntil(const char* what, std::function<bool()> done) {
    // The limit is fixed when the command runs, and the steady clock keeps it unaffected by
    // changes to the system time. what is captured as a bare pointer, so it must outlive the hold;
    // the callers pass literals.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kHoldSeconds);
    engine::ScriptRunner::HoldUntil([what, giveUp, done = std::move(done)] {
        // Tested before the deadline, so a condition met at the last moment ends the hold without
        // a warning.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > giveUp) {
            engine::Log::Warning(std::string(what) + ": gave up after " + std::to_string(kHoldSeconds) + " s");
            // Giving up also answers true: the script goes on, and the warning is the only sign
            // that the wait failed.
            return true;
        }
        // A short sleep keeps the polling from using a full core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    });
}

// An unreadable or unplayable layout throws LevelFormatError out of here, so no content is made
// from it. Without a config the level is written with no lines.
std::string ShippedLevelContent(int id) {
    ChallengeLevel level;
    level.layout = LevelFormat::Load(LevelFormat::ReadLayoutText(id), "level " + std::to_string(id));
    auto config = ConfigMan::Instance()->GetLevelConfig(id, LevelListType::Normal, "a");
    if (config)
        for (const auto& hint : config->lineHints)
            if (hint.points.size() >= 2)
                level.lines.push_back({{hint.points[0].x, hint.points[0].y}, {hint.points[1].x, hint.points[1].y}});
    return ChallengeContent::Write(level);
}

// Approves every level waiting for review, then says how many.
void ApproveAll(const std::string& operatorUrl, std::shared_ptr<int> waiting) {
    // waiting counts requests still unanswered. It is raised before each post, so the hold cannot
    // see zero while an answer is due.
    ++*waiting;
    HttpManager::Instance()->DoPost(
        operatorUrl + "/level/review_list", ToBody(TokenOnly{}), [operatorUrl, waiting](bool ok, const std::string& text) {
            // Counted down before the reply is examined, so the early return below also releases
            // the hold.
            --*waiting;
            FetchLevelsResult result;
            if (!ok || !ReadReply(text, result) || result.errNo != 0 || !result.data) {
                engine::Log::Warning("approve-uploads: no review list: " + (ok ? result.errmsg : text));
                return;
            }
            engine::Log::Info("approve-uploads: " + std::to_string(result.data->size()) + " waiting");
            for (const ServerLevelConfig& level : *result.data) {
                ReviewLevelParam p;
                p.levelId = level._id;
                p.approved = true;
                // With three levels listed, the counter is raised once for each review and falls
                // with each answer, reaching zero again after the last one.
                ++*waiting;
                // The id is copied into the callback because level refers into result, which is
                // gone once the outer callback returns. A refused review is only logged and does
                // not stop the others.
                HttpManager::Instance()->DoPost(operatorUrl + "/tools/review", ToBody(p),
                                                [id = level._id, waiting](bool ok, const std::string& text) {
                                                    --*waiting;
                                                    BaseResult r;
                                                    bool approved = ok && ReadReply(text, r) && r.errNo == 0;
                                                    engine::Log::Info("approve-uploads: level " + std::to_string(id) +
                                                                      (approved ? " approved" : " not approved"));
                                                });
            }
        });
}

}  // namespace

void RegisterChallengeScriptCommands() {
    engine::ScriptRunner::AddCommand(
        "upload-level",
        [](const Args& args, const std::string&, std::string& error) {
            int level = 0;
            if (!ShippedLevel(args, level, error)) return false;
            LevelMan::Instance()->TryUploadLevel(ShippedLevelContent(level));
            return true;
        },
        [](const Args& args, std::string& error) {
            int level = 0;
            return ShippedLevel(args, level, error);
        });
    engine::ScriptRunner::AddCommand(
        "wait-server",
        [](const Args& args, const std::string&, std::string& error) {
            if (!args.empty()) {
                error = "wait-server takes no arguments";
                return false;
            }
            // Quiet for a few frames, no busy indicator: a chain (login, then upload) has ended.
            auto quietFrames = std::make_shared<int>(0);
            // Any busy poll sets the count back to 0: after four quiet polls and a busy one, five
            // more quiet ones are needed. This bridges the short gap between one request's answer
            // and the next request.
            HoldUntil("wait-server", [quietFrames] {
                bool busy = HttpManager::Instance()->InFlight() > 0 || Utils::Instance()->loading();
                *quietFrames = busy ? 0 : *quietFrames + 1;
                return *quietFrames >= kQuietFrames;
            });
            return true;
        },
        [](const Args& args, std::string& error) {
            if (args.empty()) return true;
            error = "wait-server takes no arguments";
            return false;
        });
    engine::ScriptRunner::AddCommand(
        "approve-uploads",
        [](const Args& args, const std::string&, std::string& error) {
            if (!OperatorAddress(args, error)) return false;
            auto waiting = std::make_shared<int>(0);
            // Must come before the hold: the counter starts at 0, and a hold begun first could end
            // at once.
            ApproveAll(args[0], waiting);
            HoldUntil("approve-uploads", [waiting] { return *waiting == 0; });
            return true;
        },
        OperatorAddress);
}
