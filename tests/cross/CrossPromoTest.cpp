/*
 * Runs the cross-promotion manager and its banner component against a catalogue served from tables
 * instead of the network. A test fills a FakeWeb with answers by address; Prepared then points the
 * manager at the test host, plugs the fake in and starts it. The fake answers inside the request
 * call, so the kept JSON, banner files and log lines can be read as soon as Prepare returns, and
 * the banner itself once a scene has loaded. The harness must exist before Prepared is called, and
 * the tables must be filled by then.
 */
#include "cross/CrossProm.h"
#include "cross/CrossPromoManager.h"
#include "engine/crypto/Digest.h"
#include "engine/log/Log.h"
#include "engine/native/DesktopNativeLayer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/ui/AnimatedImage.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "support/GameHarness.h"
#include "support/GifWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The .test domain is reserved for testing, so this name belongs to no public host.
const std::string kHost = "http://catalogue.test";

// Answers the manager's requests at once from tables, and notes what was asked.
struct FakeWeb {
    // Keyed by the full address; the flag is the success value handed to the callback, and the
    // second part is the body or the error text.
    std::map<std::string, std::pair<bool, std::string>> texts;
    std::map<std::string, std::pair<bool, std::vector<uint8_t>>> bytes;
    // Failed requests are noted too, in order, so a test can also prove that something was not
    // fetched.
    std::vector<std::string> asked;
    // Both callbacks hold a pointer to this object, so it must stay in place while the manager may
    // still send requests through them.
    CrossPromoManager::Transport Transport() {
        return {[this](const std::string& url, HttpManager::TextAction a) {
                    asked.push_back(url);
                    auto it = texts.find(url);
                    // An address missing from the table fails like a host that is down, so a test
                    // goes offline by leaving the table empty.
                    if (it == texts.end()) a(false, "unreachable");
                    else a(it->second.first, it->second.second);
                },
                [this](const std::string& url, HttpManager::BytesAction a) {
                    asked.push_back(url);
                    auto it = bytes.find(url);
                    if (it == bytes.end()) a(false, {});
                    else a(it->second.first, it->second.second);
                }};
    }
};

std::vector<uint8_t> Banner() {
    // Two frames in two colours on a 6 by 2 canvas, so there is something to play; the second
    // frame is just 3 wide.
    return WriteTestGif(6, 2, {0xE04040, 0x40A0E0}, {SolidFrame(0, 0, 6, 2, 0), SolidFrame(0, 0, 3, 2, 1)});
}

// Builds the server's JSON by hand. An app is a pair of store address and image address, and its
// title comes from its position: Title0, Title1. Nothing is escaped, so a quote or backslash in an
// argument would break the text.
std::string Catalogue(bool open, int level, const std::vector<std::pair<std::string, std::string>>& apps) {
    std::string s = std::string("{\"open\":") + (open ? "true" : "false") + ",\"level\":" + std::to_string(level) + ",\"apps\":[";
    for (size_t i = 0; i < apps.size(); ++i)
        s += (i ? "," : "") + std::string("{\"name\":\"Title") + std::to_string(i) + "\",\"google\":\"" + apps[i].first +
             "\",\"ios\":\"\",\"imageUrl\":\"" + apps[i].second + "\",\"weight\":1}";
    return s + "],\"urls\":[\"u1\"]}";
}

class CrossPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The history outlives a test, and a line left by an earlier one would satisfy a search
        // for it here.
        engine::Log::ClearHistory();
    }
    // Both settings are static. The URL opener set by the tap test refers to a vector local to
    // that test, so it must not stay installed.
    void TearDown() override {
        AppConstant::CrossHost = saved_;
        engine::DesktopNativeLayer::SetUrlOpener({});
    }
    // The order matters: the host and the transport must be in place before Prepare, which sends
    // the catalogue request at once.
    CrossPromoManager* Prepared(FakeWeb& web) {
        AppConstant::CrossHost = kHost;  // after the harness has read the shipped settings
        auto* m = CrossPromoManager::Instance();
        m->SetTransport(web.Transport());
        m->Prepare();
        return m;
    }
    // Gives the stored text as it is, so a comparison also covers the order of the keys.
    static std::string Kept() { return engine::KeyValueStorage::Get().GetString(CrossPromoManager::CrossKey); }
    // Takes the first loaded object that carries the component. A hidden banner is found as well,
    // which is why callers check activeSelf rather than a null result.
    static engine::GameObject* BannerOnScreen() {
        engine::GameObject* found = nullptr;
        engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
            if (!found && g.GetComponent<CrossProm>()) found = &g;
        });
        return found;
    }
    // Read when the fixture is built, before a test body can change the host.
    std::string saved_ = AppConstant::CrossHost;
};

TEST_F(CrossPromoTest, AnOpenCatalogueKeepsEveryBannerAndTheStateInOrder) {
    GameHarness game;
    FakeWeb web;
    web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(true, 5, {{"https://store/a", "http://img/a.gif"},
                                                                                {"https://store/b", "http://img/b.gif"}})};
    web.bytes["http://img/a.gif"] = {true, Banner()};
    web.bytes["http://img/b.gif"] = {true, Banner()};
    auto* m = Prepared(web);
    // The catalogue comes first, then the banners in the order it lists them.
    EXPECT_EQ(web.asked, (std::vector<std::string>{kHost + "/cross/vorpane_cross.json", "http://img/a.gif", "http://img/b.gif"}));
    // The "google" address of an app is kept as "url", and its weight is not kept.
    EXPECT_EQ(Kept(), "{\"open\":true,\"level\":5,\"items\":[{\"loaded\":true,\"url\":\"https://store/a\",\"imageUrl\":\"http://img/a.gif\","
                      "\"name\":\"Title0\"},{\"loaded\":true,\"url\":\"https://store/b\",\"imageUrl\":\"http://img/b.gif\",\"name\":\"Title1\"}],"
                      "\"urls\":[\"u1\"]}");
    const std::string file = CrossPromoManager::BannerPath("http://img/a.gif");
    // Hashing turns an address with slashes and colons into a plain file name.
    EXPECT_EQ(std::filesystem::path(file).filename().string(), engine::Digest::Md5Hex("http://img/a.gif"));
    struct stat st{};
    // lstat looks at the entry itself and does not follow a link, so the mode checked is that of
    // the file at this path.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    // The mask removes the file type bits; what is left must be read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CrossPromoManager::ReadBanner("http://img/a.gif"), Banner());
    // No partial file may stay beside the finished banner.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    ASSERT_TRUE(m->GetLoadedCrossItem().has_value());
    EXPECT_TRUE(engine::Log::HasLineContaining("Cross Prom Downloading:Title1,index:1,url:http://img/b.gif"));
    EXPECT_TRUE(engine::Log::HasLineContaining("Cross Prom Downloaded:Title0,url:http://img/a.gif"));
    EXPECT_TRUE(engine::Log::HasLineContaining("Cross Prom Cached Count:2"));
}

TEST_F(CrossPromoTest, KeptItemsFollowTheirBannerAddress) {
    struct Case {
        const char* name;
        const char* newImage;
        bool bannerKept;  // the new address's file is already in the data folder
        const char* keptImage;
        int storedCounts;  // "Cross Prom Cached Count:" lines
    } cases[] = {
        {"changed address replaces the item", "http://img/new.gif", false, "http://img/new.gif", 1},
        {"unchanged address is not stored again", "http://img/old.gif", true, "http://img/old.gif", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        engine::Log::ClearHistory();
        // The state is stored before Prepared runs, so the manager meets an item that an earlier
        // session had loaded.
        engine::KeyValueStorage::Get().SetString(
            CrossPromoManager::CrossKey,
            "{\"open\":true,\"level\":1,\"items\":[{\"loaded\":true,\"url\":\"https://store/a\",\"imageUrl\":\"http://img/old.gif\","
            "\"name\":\"Title0\"}],\"urls\":[]}");
        // The file must be there before Prepare. Six header bytes are enough for this row, which
        // looks at whether the banner is stored again and not at its pictures.
        if (c.bannerKept) std::ofstream(CrossPromoManager::BannerPath(c.newImage)) << "GIF89a";
        FakeWeb web;
        web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(true, 1, {{"https://store/a", c.newImage}})};
        web.bytes[c.newImage] = {true, Banner()};
        auto* m = Prepared(web);
        ASSERT_EQ(m->GetCrossCfg().items.size(), 1u);
        EXPECT_EQ(m->GetCrossCfg().items[0].imageUrl, c.keptImage);
        EXPECT_EQ(engine::Log::CountLinesContaining("Cross Prom Cached Count:"), c.storedCounts);
        // The old address must be gone exactly when a new one is expected. In the first row both
        // sides are true; in the second "old.gif" is still stored and "new" is not in the expected
        // address, so both are false.
        EXPECT_EQ(Kept().find("old.gif") == std::string::npos, std::string(c.keptImage).find("new") != std::string::npos);
    }
}

TEST_F(CrossPromoTest, AFailedOrUnreadableCatalogueLeavesTheKeptState) {
    const std::string kept = "{\"open\":true,\"level\":2,\"items\":[],\"urls\":[\"keep\"]}";
    // The answers fail at different depths: no connection, no JSON, a flag of the wrong type, a
    // list in place of an object, and an object in place of the list of apps. The last has a valid
    // "open", yet it too is refused as a whole.
    for (auto answer : {std::pair<bool, std::string>{false, "connection refused"}, {true, "not json"}, {true, "{\"open\":\"yes\"}"},
                        {true, "[1,2]"}, {true, "{\"open\":true,\"apps\":{}}"}}) {
        SCOPED_TRACE(answer.second);
        GameHarness fresh;
        engine::KeyValueStorage::Get().SetString(CrossPromoManager::CrossKey, kept);
        FakeWeb web;
        web.texts[kHost + "/cross/vorpane_cross.json"] = answer;
        auto* m = Prepared(web);
        // One request means that no banner was asked for after the refusal.
        EXPECT_EQ(web.asked.size(), 1u);
        // The stored text must be the same to the byte, and the state in memory must match it.
        EXPECT_EQ(Kept(), kept);
        EXPECT_TRUE(m->GetCrossCfg().open);
        EXPECT_EQ(m->GetCrossCfg().urls, std::vector<std::string>{"keep"});
    }
}

TEST_F(CrossPromoTest, AClosedCatalogueIsStoredClosed) {
    GameHarness game;
    engine::KeyValueStorage::Get().SetString(CrossPromoManager::CrossKey, "{\"open\":true,\"level\":2,\"items\":[],\"urls\":[]}");
    FakeWeb web;
    web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(false, 9, {{"https://store/a", "http://img/a.gif"}})};
    Prepared(web);
    // Closing takes over the flag and the urls but leaves the level and the items: the catalogue
    // says level 9 and the stored 2 remains.
    EXPECT_EQ(Kept(), "{\"open\":false,\"level\":2,\"items\":[],\"urls\":[\"u1\"]}");
    EXPECT_EQ(web.asked.size(), 1u) << "no banner of a closed catalogue is fetched";
}

TEST_F(CrossPromoTest, TheHomeBannerShowsOnlyWhenEveryRuleAllows) {
    struct Case {
        const char* name;
        bool online;
        int playerLevel;
        bool removedAds;
        bool brokenGif;
        bool shown;
        const char* log;
    } cases[] = {
        {"offline first run", false, 9, false, false, false, "Cross Prom UI Closed"},
        {"below the level", true, 3, false, false, false, "Cross Prom UI Closed: level limit:5"},
        {"at the level", true, 5, false, false, true, "Cross Prom UI Showed:Title0, Url:http://img/a.gif"},
        {"removed ads", true, 7, true, false, false, "Cross Prom UI Closed: removed ads"},
        {"broken banner", true, 5, false, true, false, "Cross Prom UI Error:GIF:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        engine::Log::ClearHistory();
        FakeWeb web;
        if (c.online) web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(true, 5, {{"https://store/a", "http://img/a.gif"}})};
        std::vector<uint8_t> gif = Banner();
        // Half a file still downloads as a success, so the fault shows up when the banner is
        // decoded for display.
        if (c.brokenGif) gif.resize(gif.size() / 2);
        web.bytes["http://img/a.gif"] = {true, gif};
        Prepared(web);
        // The player is set up before the start scene loads, because the banner applies its rules
        // as that scene comes up.
        PlayerMan::Instance()->GetPlayer().level = c.playerLevel;
        PlayerMan::Instance()->GetPlayer().removeAds = c.removedAds;
        fresh.LoadScene("StartScene");
        fresh.RunFrames(2);
        engine::GameObject* banner = BannerOnScreen();
        // The object is expected in the hidden rows too; there it is inactive, its image does not
        // play and no showing is tracked.
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->activeSelf(), c.shown);
        EXPECT_TRUE(engine::Log::HasLineContaining(c.log)) << c.log;
        EXPECT_EQ(engine::Log::HasLineContaining("trackEvent:CrossShowed"), c.shown);
        auto* image = banner->Find("animatedImage")->GetComponent<engine::AnimatedImage>();
        EXPECT_EQ(image->playing(), c.shown);
    }
}

TEST_F(CrossPromoTest, TheWinDialogCarriesTheBannerToo) {
    GameHarness game;
    FakeWeb web;
    web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(true, 1, {{"https://store/a", "http://img/a.gif"}})};
    web.bytes["http://img/a.gif"] = {true, Banner()};
    // The catalogue's level is 1, so the level limit does not stand in the way here.
    Prepared(web);
    game.PlayLevel(7);
    game.RunFrames(5);
    game.DrawLine({0.44f, -4.37f}, {-1.51f, 4.36f}, 0.3f);  // level 7's winning line
    // Leaves time for the win to be settled and its dialog to open.
    game.RunSeconds(3.2f);
    engine::GameObject* banner = nullptr;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        // The parent's name picks the dialog's own banner from others that may be loaded; the null
        // check is for objects at the root.
        if (g.GetComponent<CrossProm>() && g.parent() && g.parent()->name == "SuccessView") banner = &g;
    });
    ASSERT_NE(banner, nullptr) << "no banner in the win dialog";
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(banner->Find("animatedImage")->GetComponent<engine::AnimatedImage>()->playing());
}

TEST_F(CrossPromoTest, ATapOpensOnlyAWebAddress) {
    for (auto [store, opened] : {std::pair<std::string, bool>{"https://store/a", true}, {"HTTP://store/b", true},
                                 {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"https:// x", false}}) {
        SCOPED_TRACE(store);
        GameHarness fresh;
        engine::Log::ClearHistory();
        std::vector<std::string> urls;
        // Records the address in place of opening a browser. The vector belongs to this row, and
        // the next row puts in an opener of its own.
        engine::DesktopNativeLayer::SetUrlOpener([&](const std::string& u) { urls.push_back(u); });
        FakeWeb web;
        web.texts[kHost + "/cross/vorpane_cross.json"] = {true, Catalogue(true, 1, {{store, "http://img/a.gif"}})};
        web.bytes["http://img/a.gif"] = {true, Banner()};
        Prepared(web);
        fresh.LoadScene("StartScene");
        fresh.RunFrames(1);
        ASSERT_NE(BannerOnScreen(), nullptr);
        // Calls the click handler directly, so the test does not depend on where the banner lies
        // on the screen.
        BannerOnScreen()->GetComponent<CrossProm>()->OnAdsClicked();
        // The address must arrive unchanged, with its capitals, and once.
        EXPECT_EQ(urls, opened ? std::vector<std::string>{store} : std::vector<std::string>{});
        EXPECT_EQ(engine::Log::HasLineContaining("trackEvent:CrossClicked"), opened);
    }
}

}  // namespace
