// The editor's saves through the real server's operator listener into a
// design checkout of the test's own: what is written, what is kept, what is
// refused and that a refusal writes nothing.
#include "support/ServerProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kListFile = "assets/Vorpane/Config/LevelConfigs.json";
const std::string kLayoutFile = "assets/Vorpane/Prefabs/Levels/Level 07.json";

// Binary mode keeps line ends as they are, because the tests compare files byte for byte.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Everything in the folder, names and bytes: a refused save must leave it as it was.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadText(e.path());
    return files;
}

// Gives each test a temporary checkout holding only the main list and one layout, with a server of
// its own writing there. The source tree is only read, as the reference for what the files should
// hold.
class DesignSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorpane-design-XXXXXX").string();
        // The call writes the chosen name over the X characters in place, which is why the pattern
        // is a string that can be changed and is read only afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        checkout_ = pattern;
        for (const std::string& rel : {kListFile, kLayoutFile}) {
            fs::create_directories((checkout_ / rel).parent_path());
            fs::copy_file(fs::path(VORPANE_SOURCE_DIR) / rel, checkout_ / rel);
        }
        server_ = std::make_unique<ServerProcess>(ServerProcessOptions{.designCheckout = checkout_.string()});
        ASSERT_TRUE(server_->Start()) << server_->error();
    }
    void TearDown() override {
        // The server is stopped before its folder is removed, so it cannot write there during the
        // removal.
        server_.reset();
        fs::remove_all(checkout_);
    }

    struct Reply {
        int status = 0;
        nlohmann::json body;
    };
    // Posts a form to the operator port. With no answer the status stays 0, so the caller's check
    // fails instead of reading a missing response.
    Reply Save(const std::string& path, const httplib::Params& form) {
        httplib::Client client("127.0.0.1", server_->operatorPort());
        client.set_read_timeout(20, 0);
        auto res = client.Post(path.c_str(), form);
        if (!res) return {};
        // With exceptions turned off, a body that is not JSON gives a discarded value and does not
        // end the test by throwing.
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }
    std::string Shipped(const std::string& rel) const { return ReadText(fs::path(VORPANE_SOURCE_DIR) / rel); }
    std::string InCheckout(const std::string& rel) const { return ReadText(checkout_ / rel); }

    fs::path checkout_;
    std::unique_ptr<ServerProcess> server_;
};

// The ordered type keeps the keys as they stand in the file. The plain type sorts them, and the
// saved bytes could then never equal the shipped ones.
TEST_F(DesignSave, TheShippedListSavedUnchangedRewritesTheSameBytes) {
    // The editor posts a list compact, on one line.
    std::string compact = nlohmann::ordered_json::parse(Shipped(kListFile)).dump();
    Reply r = Save("/save_supply_area", {{"content", compact}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, nlohmann::json::parse(R"({"errno":0,"errmsg":""})"));
    EXPECT_EQ(InCheckout(kListFile), Shipped(kListFile));
}

TEST_F(DesignSave, ASavedListReplacesItsFileAndKeepsThePreviousOne) {
    auto list = nlohmann::ordered_json::parse(Shipped(kListFile));
    // One number is changed so that the new file and the kept one can be told apart.
    list[0]["lineHints"][0]["points"][0]["x"] = 0.25;
    ASSERT_EQ(Save("/save_supply_area", {{"content", list.dump()}}).status, 200);
    EXPECT_EQ(nlohmann::ordered_json::parse(InCheckout(kListFile)), list);
    EXPECT_EQ(InCheckout(kListFile + ".bak"), Shipped(kListFile));
    // A second save keeps the file it replaced, not the first one.
    std::string second = InCheckout(kListFile);
    list[1]["id"] = 500;
    ASSERT_EQ(Save("/save_supply_area", {{"content", list.dump()}}).status, 200);
    EXPECT_EQ(InCheckout(kListFile + ".bak"), second);
    // Nothing else is left beside them (no temporary file).
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator((checkout_ / kListFile).parent_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LevelConfigs.json", "LevelConfigs.json.bak"}));
}

// None of these files is in the checkout beforehand, so this also shows that a save works when
// there is nothing to replace.
TEST_F(DesignSave, EachListGoesToItsOwnFile) {
    const std::pair<const char*, const char*> lists[] = {
        {"/save_supply_area_girl", "LevelConfigs_Girl.json"}, {"/save_supply_area_stone", "LevelConfigs_Stone.json"},
        {"/save_supply_area_water", "LevelConfigs_Water.json"}, {"/save_supply_area_wasp", "LevelConfigs_Wasp.json"},
        {"/save_supply_area_hidding", "LevelConfigs_Hidding.json"}, {"/save_supply_area_bat", "LevelConfigs_Bat.json"}};
    // Each list gets an id of its own, so content that ended up in another list's file would not
    // match.
    int id = 1;
    for (auto [path, file] : lists) {
        SCOPED_TRACE(path);
        std::string content = R"([{"id":)" + std::to_string(id++) + R"(,"lineHints":[]}])";
        EXPECT_EQ(Save(path, {{"content", content}}).status, 200);
        EXPECT_EQ(nlohmann::json::parse(InCheckout("assets/Vorpane/Config/" + std::string(file))),
                  nlohmann::json::parse(content));
    }
    // The main list must be untouched by the saves of the others.
    EXPECT_EQ(InCheckout(kListFile), Shipped(kListFile));
    EXPECT_EQ(Save("/save_supply_area_other", {{"content", "[]"}}).status, 404);
}

TEST_F(DesignSave, ABadListIsRefusedWithItsReasonAndNothingIsWritten) {
    struct Case {
        std::string content;
        std::string reason;
    };
    // A valid line, used below to place a fault after good entries and show that checking goes on
    // past the first level and the first line.
    const std::string line = R"({"id":1,"points":[{"x":0,"y":1},{"x":1,"y":0}]})";
    // Reasons are matched as part of the message, and positions in them count from 0. The two
    // large numbers fail at different places: 1e39 can be read as a double but exceeds a float's
    // largest value, about 3.4e38, while 1e999 does not fit a double and is refused by the parser
    // itself. One point and three points are both refused, as a line has exactly two.
    const Case cases[] = {
        {"not json", "invalid JSON"},
        {R"({"id":1})", "must be a JSON array"},
        {"[]", "holds no level"},
        {"[1]", "level [0] must be an object"},
        {R"([{"lineHints":[]}])", "level [0] has no id"},
        {R"([{"id":"1"}])", "level [0].id must be an integer"},
        {R"([{"id":1.5}])", "level [0].id must be an integer"},
        {R"([{"id":0}])", "level [0].id must be from 1 to 9999"},
        {R"([{"id":1},{"id":1}])", "level [1]: level 1 is listed twice"},
        {R"([{"id":1,"lineHints":{}}])", "level [0].lineHints must be a list of lines"},
        {R"([{"id":1,"lineHints":[7]}])", "level [0].lineHints[0] must be an object"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":1}]}]}])", "points must hold a start and an end point"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":1},{"x":1,"y":0},{"x":2,"y":2}]}]}])",
         "points must hold a start and an end point"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":1},{"x":1e39,"y":0}]}]}])",
         "lineHints[0].points[1].x must be a finite number"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":1},{"x":1e999,"y":0}]}]}])", "out of range"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":1},{"x":1}]}]}])", "points[1].y must be a finite number"},
        {R"([{"id":1,"lineHints":[{"id":1,"points":[{"x":0,"y":"1"},{"x":1,"y":0}]}]}])", "points[0].y must be a finite"},
        {"[{\"id\":2,\"lineHints\":[" + line + "]},{\"id\":3,\"lineHints\":[" + line + ",{\"id\":\"a\"}]}]",
         "level [1].lineHints[1].id must be an integer"},
    };
    // Taken once and compared after all the refusals, so a write by any of them is noticed.
    auto before = Snapshot(checkout_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Reply r = Save("/save_supply_area", {{"content", c.content}});
        EXPECT_EQ(r.status, 400);
        // 2 marks a field that was sent but refused, 1 a field that is missing.
        EXPECT_EQ(r.body["errno"], 2);
        EXPECT_NE(r.body["errmsg"].get<std::string>().find(c.reason), std::string::npos) << r.body["errmsg"];
    }
    // The form has a field, but under a different name, so the content counts as missing.
    Reply missing = Save("/save_supply_area", {{"contents", "[]"}});
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(missing.body["errno"], 1);
    EXPECT_EQ(Snapshot(checkout_), before);
}

TEST_F(DesignSave, ALayoutIsSavedByItsLevelIdAndABadOneIsRefused) {
    std::string layout = Shipped(kLayoutFile);
    auto before = Snapshot(checkout_);
    struct Case {
        std::string id;
        std::string content;
        int errnoValue;
        std::string reason;
    };
    // Half of the text ends in the middle of the JSON and cannot be parsed.
    std::string broken = layout.substr(0, layout.size() / 2);
    // The id ends up in a file name, so the whole text has to be a number in range: a trailing
    // space, a sign or a path is refused, even around a 7. The last two cases have a good id and
    // fail on the layout, and their message names the level's file.
    const Case refused[] = {
        {"abc", layout, 2, "id must be a level number"},
        {"0", layout, 2, "id must be a level number"},
        {"-7", layout, 2, "id must be a level number"},
        {"7 ", layout, 2, "id must be a level number"},
        {"../7", layout, 2, "id must be a level number"},
        {"99999", layout, 2, "id must be a level number"},
        {"7", broken, 2, "Level 07"},
        {"7", "{}", 2, "Level 07"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id + " / " + c.content.substr(0, 40));
        Reply r = Save("/save_layout", {{"id", c.id}, {"content", c.content}});
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body["errno"], c.errnoValue);
        EXPECT_NE(r.body["errmsg"].get<std::string>().find(c.reason), std::string::npos) << r.body["errmsg"];
    }
    // Leaving out either field gives the code for a missing one, whichever it is.
    EXPECT_EQ(Save("/save_layout", {{"content", layout}}).body["errno"], 1);
    EXPECT_EQ(Save("/save_layout", {{"id", "7"}}).body["errno"], 1);
    EXPECT_EQ(Snapshot(checkout_), before);

    // The same layout as level 8 makes its file; saved again as 7 it replaces Level 07 and keeps the old one.
    ASSERT_EQ(Save("/save_layout", {{"id", "8"}, {"content", layout}}).status, 200);
    // A layout is written exactly as it was posted, and a single-digit id is padded to two digits
    // in the file name.
    EXPECT_EQ(InCheckout("assets/Vorpane/Prefabs/Levels/Level 08.json"), layout);
    // A previous copy is kept only when a file is replaced, and level 8 had none.
    EXPECT_FALSE(fs::exists(checkout_ / "assets/Vorpane/Prefabs/Levels/Level 08.json.bak"));
    // A leading zero is accepted: 07 names the same level as 7.
    ASSERT_EQ(Save("/save_layout", {{"id", "07"}, {"content", layout}}).status, 200);
    EXPECT_EQ(InCheckout(kLayoutFile + ".bak"), layout);
}

}  // namespace

namespace {

TEST_F(DesignSave, AListOverTheOperatorsBodyCapIsRefusedWholeAndNothingIsWritten) {
    // A second server on the same checkout, with a cap of 4096 bytes. The fixture's own server
    // keeps running but gets no request here.
    ServerProcess capped({.settings = R"({"maxDesignBodyBytes":4096})", .designCheckout = checkout_.string()});
    ASSERT_TRUE(capped.Start()) << capped.error();
    auto before = Snapshot(checkout_);
    // A valid list, its start well within the cap: only the whole body may count.
    std::string list = "[";
    // The 400 entries come to 4293 characters with commas and brackets, and encoding them as a
    // form makes the body longer still, so it is over the cap.
    for (int id = 1; id <= 400; ++id) list += std::string(id > 1 ? "," : "") + R"({"id":)" + std::to_string(id) + "}";
    list += "]";
    httplib::Client client("127.0.0.1", capped.operatorPort());
    auto res = client.Post("/save_supply_area", httplib::Params{{"content", list}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(Snapshot(checkout_), before);
    // The same server then takes a short list, which shows that the size was the reason for the
    // refusal and that it still serves after one.
    auto small = client.Post("/save_supply_area", httplib::Params{{"content", R"([{"id":1}])"}});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
}

}  // namespace
