// The options window: the device options and their cycles, the consents, the coupon gate, the help
// mail and the manual save.

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "account/InputCoupon.h"
#include "account/NetworkWait.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "framework/VoUtil.h"
#include "services/LinkOpenerStandIn.h"
#include "services/Services.h"
#include "social/OptionManager.h"
#include "social/OptionUI.h"
#include "data/Table_Localization.h"
#include "engine/core/Settings.h"

namespace {

using screentest::ScreenTest;

// The order of the set-up matters: the screen size is in place before the manager applies its
// resolution, and the account is loaded before Set fills the window with the player's id.
class OptionUITest : public ScreenTest {
protected:
    OptionUITest()
    {
        VoUtil::Width() = 1000;
        VoUtil::Height() = 2000;
        LogInAndDownload("install-secret-options-0001");
        options = &world().createObject("OptionManager").addComponent<OptionManager>();
        window = OptionUI::Instance();
        window->Set();
    }
    OptionManager* options = nullptr;
    OptionUI* window = nullptr;
};

TEST_F(OptionUITest, TheLabelsAndTheThreeStepCyclesOfResolutionAndFrameLimit)
{
    EXPECT_EQ(window->label_sound->text(), "켬");
    EXPECT_EQ(window->label_moneyeffect->text(), "켬");
    EXPECT_EQ(window->label_resolution->text(), "최상");
    EXPECT_EQ(window->label_framelimit->text(), "60");
    EXPECT_EQ(window->label_id->text(), "ID : " + PlayerId());

    // From the default factor 1.0 the taps go to 0.75, 0.5 and back to 1.0, which on a width of
    // 1000 gives 750, 500 and 1000.
    const char* resolutions[] = {"상", "중", "최상"};
    const int widths[] = {750, 500, 1000};
    for (int i = 0; i < 3; ++i) {
        Tap("OptionUI/Button_Resolution");
        EXPECT_EQ(window->label_resolution->text(), resolutions[i]);
        EXPECT_EQ(world().device().resolutionRequests().back().width, widths[i]);
    }
    // The fallback 0.0 differs from the expected 1.0, so the check fails if the taps stored
    // nothing.
    EXPECT_FLOAT_EQ(world().prefs().getFloat("Option_Resolution", 0.0f), 1.0f);
    const int limits[] = {45, 30, 60};
    for (const int limit : limits) {
        Tap("OptionUI/Button_Framelimit");
        EXPECT_EQ(window->label_framelimit->text(), std::to_string(limit));
        EXPECT_EQ(world().device().targetFrameRate(), limit);
    }
    Tap("OptionUI/Button_Sound");
    EXPECT_EQ(window->label_sound->text(), "끔");
    // The fallback is 1, the opposite of the expected value, so a missing key cannot pass for a
    // stored "off".
    EXPECT_EQ(world().prefs().getInt("Option_Sound", 1), 0);
    Tap("OptionUI/Button_MoneyEffect");
    EXPECT_FALSE(options->m_MoneyEffect);
    EXPECT_EQ(world().prefs().getInt("Option_MoneyEffect", 1), 0);

    // A resolution outside the cycle stays and leaves its label.
    options->m_Resolution = 0.3f;
    Tap("OptionUI/Button_Resolution");
    EXPECT_FLOAT_EQ(options->m_Resolution, 0.3f);
    EXPECT_EQ(window->label_resolution->text(), "최상");
}

TEST_F(OptionUITest, TheConsentsAreTheAccountsAndMarkCommon)
{
    // Drops marks left by the log-in, so the list below holds nothing but what the consent taps
    // add.
    ServerSaveBase::Clear_ServerSave();
    const bool day = Common().NotificationAgreeDaytime;
    Tap("OptionUI/Button_PushDay");
    EXPECT_EQ(Common().NotificationAgreeDaytime, !day);
    EXPECT_EQ(window->label_pushday->text(), day ? "끔" : "켬");
    Tap("OptionUI/Button_PushNight");
    // Two consents were changed but one entry is expected: marking a section that is already
    // marked does not add it twice.
    EXPECT_EQ(ServerSaveBase::list_serversave(), std::vector<eServerSave>{eServerSave::a1_Common});
    Tap("OptionUI/Button_Close");
    // Closing the window hands the marked section over for saving, so the list is empty without
    // any further settling.
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
}

TEST_F(OptionUITest, TheCouponEntryWaitsForTheGuideQuest)
{
    struct Case {
        int purpose;
        bool opens;
    };
    // The gate depends on the quest's purpose and is not a simple threshold: 13 and 41 open the
    // entry, 15 and 40 refuse it. The -1 is this table's own marker for setting QuestID itself to
    // -1, in which case the entry opens.
    for (const Case c : {Case{13, true}, Case{15, false}, Case{40, false}, Case{41, true}, Case{-1, true}}) {
        if (c.purpose < 0) {
            Common().QuestID = -1;
        } else {
            SetGuideQuestPurpose(c.purpose);
        }
        // All cases share one coupon window. Without this close, the window opened for purpose 13
        // would still be active when purpose 15 is expected to refuse.
        InputCoupon::Instance()->OnClick_Close();
        Tap("OptionUI/Button_Coupon");
        EXPECT_EQ(InputCoupon::Instance()->gameObject().activeSelf(), c.opens) << c.purpose;
        if (!c.opens) {
            EXPECT_EQ(Toast(), OptionUI::CouponToast);
        }
    }
}

TEST_F(OptionUITest, TheGuideQuestOpensTheCouponEntryThroughTheWindowsBase)
{
    ASSERT_EQ(OptionUIBase::Current(), window);
    // Purpose 41 is one that the coupon gate lets through, so the call through the base class is
    // expected to open the entry.
    SetGuideQuestPurpose(41);
    InputCoupon::Instance()->OnClick_Close();
    OptionUIBase::Current()->OnClick_Coupon();
    EXPECT_TRUE(InputCoupon::Instance()->gameObject().activeSelf());
}

TEST_F(OptionUITest, TheHelpMailAndItsEscaping)
{
    // A space becomes %20 and not "+", while a real plus sign becomes %2B, so the two stay
    // distinct in the mail address.
    EXPECT_EQ(OptionManager::EscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(OptionManager::EscapeURL("ID : x\n-"), "ID%20%3A%20x%0A-");
    // Escaping works on the UTF-8 bytes: this one character is three bytes and gives three
    // escapes.
    EXPECT_EQ(OptionManager::EscapeURL("문"), "%EB%AC%B8");
    const std::string rule = std::string(51, '-');
    // The blank lines leave room for the player's text above the device block, which stands
    // between two rules of 51 dashes. Subject and body are escaped separately, so the "?subject="
    // and "&body=" around them stay readable as separators.
    const std::string body = "문의사항을 입력해주세요.\n\n\n\n" + rule + "\nID : P1\n\nDevice Model : M\n\nDevice OS : O\n" + rule;
    EXPECT_EQ(OptionManager::HelpMailAddress("help@example.com", "문의", "P1", "M", "O"),
              "mailto:help@example.com?subject=%EB%AC%B8%EC%9D%98&body=" + OptionManager::EscapeURL(body));

    // The recipient comes from the world's settings and has to be set before the tap that builds
    // the address.
    world().settings().set("SupportMail", "help@example.com");
    Tap("OptionUI/Button_Help");
    const auto& opened = services::Services::of(world()).linksStandIn().opened();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().url, OptionManager::HelpMailAddress("help@example.com", Table_Localization::GetStringOrMissing("MailSubject"),
                                                            PlayerId(), OptionManager::DeviceModel(), OptionManager::DeviceOS()));
    Tap("OptionUI/Button_Cafe");
    EXPECT_EQ(hud->quests.back(), "Tutorial28 1");
}

TEST_F(OptionUITest, TheManualSaveSendsNineSectionsBehindTheOverlayAndToastsAfterTheLast)
{
    Tap("OptionUI/Button_Save");
    EXPECT_TRUE(NetworkWait::Instance()->IsOpen());
    // The overlay is up but the toast is still empty: the confirmation must not appear before the
    // save has finished.
    EXPECT_EQ(Toast(), "");
    // The bound of 200 rounds makes a save that never finishes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 200 && NetworkWait::Instance()->IsOpen(); ++i) {
        Settle(1);
    }
    EXPECT_FALSE(NetworkWait::Instance()->IsOpen());
    EXPECT_EQ(Toast(), OptionUI::SavedToast);
}

}  // namespace
