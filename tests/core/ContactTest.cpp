// "Contact us" in the settings: a mail program gets the message with the
// player's language in it; without one the player is shown the address.
#include "core/SettingComponent.h"
#include "engine/i18n/Localization.h"
#include "engine/native/DesktopNativeLayer.h"
#include "engine/native/MailHandler.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Contact, AMailProgramGetsTheMessageElseTheAddressIsShown) {
    struct Case {
        const char* language;
        bool mailProgram;
        const char* bodyHas;    // in the mailto: link, percent-encoded
        const char* noticeHas;  // "" when no notice may show
    } cases[] = {
        {engine::Localization::kEnglish, true, "Language%3DEnglish%0A", ""},
        {engine::Localization::kChineseSimplified, true, "Language%3DChineseSimplified%0A", ""},
        {engine::Localization::kEnglish, false, "", "No mail program is set up on this computer."},
        {engine::Localization::kChineseSimplified, false, "", "这台电脑没有设置邮件程序。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.mailProgram ? ", a mail program" : ", no mail program"));
        // A new harness for each case keeps the dialogs and labels of one case out of the next.
        GameHarness game;
        engine::Localization::SetLanguage(c.language);
        std::vector<std::string> opened;
        // Both hooks replace the desktop's real behaviour and capture locals of this loop turn by
        // reference, so they are cleared at the end of the turn.
        engine::DesktopNativeLayer::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
        engine::MailHandler::SetAnswer([&] { return c.mailProgram; });
        game.LoadScene("StartScene");
        SettingComponent::CreateAndPop();
        game.RunFrames(2);
        auto* contact = engine::EventSystem::FindButton("btnContact");
        ASSERT_NE(contact, nullptr);
        contact->Click();
        game.RunFrames(30);

        // An empty address would let the searches for it below succeed on any text.
        ASSERT_FALSE(AppConstant::FeedBackEmail.empty());
        std::string info = game.LabelText("lbInfo");
        if (c.mailProgram) {
            ASSERT_EQ(opened.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(opened[0].rfind("mailto:" + AppConstant::FeedBackEmail + "?subject=", 0), 0u) << opened[0];
            // In percent-encoding %3D is "=" and %0A a line break, so the English case looks for
            // the line "Language=English" in the message.
            EXPECT_NE(opened[0].find(c.bodyHas), std::string::npos) << opened[0];
            // LabelText returns this placeholder text when no such label exists, which is how the
            // absence of a notice is seen.
            EXPECT_EQ(info, "<no label lbInfo>") << "no notice when the mail program took it";
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_NE(info.find(c.noticeHas), std::string::npos) << info;
            EXPECT_NE(info.find(AppConstant::FeedBackEmail), std::string::npos) << info;
        }
        engine::MailHandler::SetAnswer(nullptr);
        engine::DesktopNativeLayer::SetUrlOpener(nullptr);
        engine::Localization::SetLanguage(engine::Localization::kEnglish);
    }
}

}  // namespace
