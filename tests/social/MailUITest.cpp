// The mailbox against the embedded back-end: the open delay, the fetched list, the texts, taking mail
// through the back-end once, and mail the operator adds meanwhile.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "framework/BackKeyManager.h"
#include "social/MailUI.h"

namespace {

using screentest::ScreenTest;

class MailUITest : public ScreenTest {
protected:
    MailUITest() { LogInAndDownload("install-secret-mailbox-0001"); }
    void Mail(const std::string& reward, const std::string& amount, const std::string& ko, const std::string& en)
    {
        ASSERT_EQ(Operator({"mail", "add", PlayerId(), reward, amount, ko, en}), 0);
    }
    MailUI& OpenAndFetch()
    {
        MailUI* window = MailUI::Instance();
        window->Set();
        Run(1.6);
        Settle(5);
        return *window;
    }
    std::vector<int> Seqs()
    {
        std::vector<int> seqs;
        for (const SC_Mail& mail : *Account().Mail) {
            seqs.push_back(mail.Seq);
        }
        return seqs;
    }
    std::size_t ShownCards()
    {
        std::size_t shown = 0;
        for (const auto& card : MailUI::Instance()->list_MailCard) {
            shown += card->gameObject().activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(MailUITest, BackAndCloseWaitOneAndAHalfSecondsAlsoAtTimeScaleZero)
{
    MailUI* window = MailUI::Instance();
    window->Set();
    EXPECT_EQ(window->label_getmail->text(), "메일을 가져오고 있습니다.\n잠시만 기다려주세요.");
    world().clock().setTimeScale(0.0f);
    Run(1.0);
    Tap("MailUI/Button_Close");
    world().system<engine::InputSystem>().injectBackKeyPress();
    stepFrames(1);
    EXPECT_TRUE(window->gameObject().activeSelf());
    Run(0.6);
    // The delay ran out at time scale 0; the fetch may still be in flight: closing works now.
    EXPECT_FALSE(BackKeyManager::Instance()->CantBack);
    Tap("MailUI/Button_Close");
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(window->OpenDelayTime, MailUI::OpenDelay);
}

TEST_F(MailUITest, TheFetchedListReplacesTheLocalOneAndTextsFollowTheDeviceLanguage)
{
    Account().Mail = std::make_shared<SC_UserInfo::MailList>(1, SC_Mail{999, "Gold", 5, "지역", "local"});
    Mail("Diamond", "200", "선물", "gift");
    Mail("None", "0", "공지", "notice");
    world().device().setSystemLanguage(engine::SystemLanguage::Korean);
    MailUI& window = OpenAndFetch();
    ASSERT_EQ(Account().Mail->size(), 2u);
    EXPECT_EQ((*Account().Mail)[0].Reward, "Diamond");
    EXPECT_EQ(ShownCards(), 2u);
    EXPECT_EQ(window.label_getmail->text(), "");
    MailCard& gift = *window.list_MailCard[0].get();
    EXPECT_TRUE(gift.gos_card[1]->activeSelf());
    EXPECT_FALSE(gift.gos_card[0]->activeSelf());
    EXPECT_EQ(gift.labels_msg[1]->text(), "선물");
    EXPECT_EQ(gift.label_amount->text(), "200");
    MailCard& notice = *window.list_MailCard[1].get();
    EXPECT_TRUE(notice.gos_card[0]->activeSelf());
    EXPECT_EQ(notice.labels_msg[0]->text(), "공지");
    Tap("MailUI/Button_Close");

    world().device().setSystemLanguage(engine::SystemLanguage::Japanese);
    OpenAndFetch();
    EXPECT_EQ(gift.labels_msg[1]->text(), "gift");
    EXPECT_EQ(notice.labels_msg[0]->text(), "notice");
}

TEST_F(MailUITest, ADiamondMailPaysOnceAndLeavesTheServerWhileLaterMailSurvives)
{
    Mail("Diamond", "200", "선물", "gift");
    Mail("None", "0", "공지", "notice");
    MailUI& window = OpenAndFetch();
    const std::vector<int> seqs = Seqs();
    ASSERT_EQ(seqs.size(), 2u);
    Mail("Gold", "5000", "늦은 메일", "late");  // the operator adds mail while the box is open

    const double gems = Common().Money_Gem;
    ASSERT_TRUE(ui.canTap("MailUI/List/Grid/Mail_0/Reward/Button_OK"));
    window.list_MailCard[0]->OnClick_OK();
    window.list_MailCard[0]->OnClick_OK();  // a second press while the take is in flight does nothing
    Settle(5);
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + 200.0);
    ASSERT_EQ(popup->shown.size(), 1u);
    EXPECT_EQ(popup->shown[0][0].ItemType, eItem::Diamond);
    EXPECT_EQ(Seqs(), std::vector<int>{seqs[1]});
    EXPECT_EQ(ShownCards(), 1u);
    Settle(20);  // the grant's Common went out at once
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());

    // The same mail again (a stale card): the back-end refuses, nothing is paid.
    window.list_MailCard[0]->Set(SC_Mail{seqs[0], "Diamond", 200, "선물", "gift"});
    window.list_MailCard[0]->OnClick_OK();
    Settle(5);
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + 200.0);
    EXPECT_EQ(popup->shown.size(), 1u);

    // A mail without reward: taken, no grant, no popup.
    window.Set_UI();
    Tap("MailUI/List/Grid/Mail_0/Plain/Button_OK");
    Settle(5);
    EXPECT_TRUE(Account().Mail->empty());
    EXPECT_EQ(popup->shown.size(), 1u);
    EXPECT_EQ(window.label_getmail->text(), "메일이 없습니다.");
    Tap("MailUI/Button_Close");
    Settle(20);

    // Reopening fetches the late mail: neither a take nor a save overwrote it.
    OpenAndFetch();
    ASSERT_EQ(Account().Mail->size(), 1u);
    EXPECT_EQ((*Account().Mail)[0].Reward, "Gold");
    EXPECT_EQ((*Account().Mail)[0].Msg, "늦은 메일");
}

TEST_F(MailUITest, AMailNamingARewardThatNeedsAnIdIsTakenWithoutReward)
{
    EXPECT_NE(Operator({"mail", "add", PlayerId(), "Weapon", "1", "무기", "weapon"}), 0);
    // Such a mail in the stored mailbox anyway (written by an older back-end).
    const nlohmann::ordered_json list = nlohmann::ordered_json::array(
        {{{"Seq", 77}, {"Reward", "Hero"}, {"RewardAmount", 1}, {"Msg", "영웅"}, {"Msg_En", "hero"}}});
    Function("Set_UserInfo", {{"DataType", 7}, {"Data", list}, {"Revision", std::int64_t{1} << 50}});
    MailUI& window = OpenAndFetch();
    ASSERT_EQ(Account().Mail->size(), 1u);
    EXPECT_TRUE(window.list_MailCard[0]->gos_card[0]->activeSelf());
    clearLog();
    Tap("MailUI/List/Grid/Mail_0/Plain/Button_OK");
    Settle(5);
    EXPECT_TRUE(Account().Mail->empty());
    EXPECT_TRUE(popup->shown.empty());
    const std::vector<std::string> errors = errorLines();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("needs an item id") != std::string::npos; }));
}

}  // namespace
