// The mailbox, coupon, duel season reward and season-pass calls, and the coupon window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/VoUtil_Data.h"
#include "AccountTestSupport.h"
#include "account/InputCoupon.h"
#include "account/NetworkWait.h"
#include "account/ObtainPopupBase.h"
#include "server/CouponRewards.h"
#include "framework/PopupManager.h"
#include "framework/ToastManager.h"

namespace {

using accounttest::AccountTest;
using accounttest::RecordedBackend;
using Json = nlohmann::ordered_json;

// Scripts one back-end reply at a time and checks what the client makes of it: mailbox contents,
// season data, whether a passed action runs, and what a coupon grants. The tests follow one path:
// a result is queued on the recorded transport, a client call is made, Answer() lets the reply
// take effect, and then the account, popup, toast or hook list is read. A reply therefore has to
// be queued before the Answer() that uses it. The coupon tests extend the mail fixture with the
// window itself and a popup that records item lists. The last test compares the server's list of
// reward names with what the client grants.
constexpr const char* FunctionRoute = "/Client/ExecuteFunction";

/// An obtained-items popup that keeps what it was asked to show.
class RecordingObtainPopup : public ObtainPopupBase {
public:
    explicit RecordingObtainPopup(std::vector<std::vector<ObtainItem>>& shown) : shown_(&shown) {}
    // The action is neither stored nor run. Each call appends one list, so the size of the vector
    // is the number of popups requested.
    void Set(const std::vector<ObtainItem>& items, engine::Action<>) override { shown_->push_back(items); }

private:
    // Not owned: it points at the fixture's vector, which is where a test reads what the popup
    // received.
    std::vector<std::vector<ObtainItem>>* shown_;
};

class MailCouponTest : public AccountTest {
protected:
    /// Queues the result of the next server-side function call.
    void Reply(const Json& result) { backend.transport().Queue({200, {{"FunctionResult", result}}}); }
    // Status 0 with a null body plays a request that got no answer, as opposed to a 200 whose
    // result the client cannot use.
    void NoAnswer() { backend.transport().Queue({0, Json()}); }
    std::size_t Calls(const std::string& function)
    {
        // Waits first, so that a request still on its way is counted instead of missed.
        backend.client().waitForTransport();
        return backend.transport().FunctionArguments(function).size();
    }
    std::string Popup()
    {
        PopupManager* popup = PopupManager::Instance();
        // A closed popup reads as an empty string, so text left in its label cannot pass for a
        // message on screen.
        return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
    }
    std::string Toast() { return ToastManager::Instance()->label_Toast->text(); }

    RecordedBackend backend{world()};
    // Counts runs of the passed action over the whole test, so later expectations are cumulative.
    int done = 0;
};

TEST_F(MailCouponTest, MailRepliesReplaceKeepOrEmptyTheMailbox)
{
    ServerInfo* server = ServerInfo::Instance();
    // Seq 9 appears in no reply below, so finding it again proves that the old mailbox was kept.
    Account().Mail = std::make_shared<SC_UserInfo::MailList>(1);
    (*Account().Mail)[0].Seq = 9;

    Reply(Json::object());  // no keys: the mailbox stays, the action runs
    server->Get_Mail([this] { ++done; });
    Answer();
    EXPECT_EQ(done, 1);
    ASSERT_EQ(Account().Mail->size(), 1u);
    EXPECT_EQ((*Account().Mail)[0].Seq, 9);

    // The two mails carry the reward once as a number and once as a name. The second has no
    // message fields, and that must not keep it out of the mailbox.
    Reply({{"Mail", Json::array({{{"Seq", 4}, {"Reward", 2}, {"RewardAmount", 300}, {"Msg", "선물"}, {"Msg_En", "Gift"}},
                                 {{"Seq", 5}, {"Reward", "HeroStone"}, {"RewardAmount", 7}}})}});
    server->Get_Mail([this] { ++done; });
    Answer();
    EXPECT_EQ(done, 2);
    ASSERT_EQ(Account().Mail->size(), 2u);
    EXPECT_EQ((*Account().Mail)[0].Reward, "Diamond");  // a reward number arrives as its name
    EXPECT_EQ((*Account().Mail)[0].RewardAmount, 300u);
    EXPECT_EQ((*Account().Mail)[0].Msg, "선물");
    EXPECT_EQ((*Account().Mail)[1].Reward, "HeroStone");

    Reply({{"Mail", Json::array()}});
    server->Get_Mail([this] { ++done; });
    Answer();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(Account().Mail->empty());
    EXPECT_TRUE(Pending().empty());  // the back-end's mailbox is the source: nothing to save

    NoAnswer();
    server->Get_Mail([this] { ++done; });
    Answer();
    // Still 3: a request without an answer does not run the action.
    EXPECT_EQ(done, 3);
    // rfind from position 0 returning 0 is a prefix test; the text after the blank line is left
    // open and printed if the check fails.
    EXPECT_EQ(Popup().rfind("메일 가져오기 실패\n\n", 0), 0u) << Popup();
    PopupManager::Instance()->btn_ok->click();
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(MailCouponTest, OneSeasonPassRequestAtATime)
{
    CountHooks();
    ServerInfo* server = ServerInfo::Instance();
    Account().SeasonPass = std::make_shared<SC_SeasonPass>();
    Reply({{"CurSeaonPass", 7}, {"SeasonPassEnd", "2025-02-01T00:00:00Z"}});
    server->Get_NewSeasonPassData();
    // Made while the first request is outstanding, so it is dropped. The flag newseasonpass stays
    // true until the reply is handled, and only one reply is queued for the two calls.
    server->Get_NewSeasonPassData();
    EXPECT_TRUE(server->newseasonpass);
    Answer();
    EXPECT_EQ(Calls("Get_SeasonPassData"), 1u);
    EXPECT_FALSE(server->newseasonpass);
    EXPECT_EQ(server->SeasonPassSeason, 7);
    EXPECT_EQ(server->SeasonPassEnd, engine::DateTime(2025, 2, 1, 0, 0, 0, 0));
    // The reply lands in two places, the server object and the account's pass, and both must
    // agree.
    EXPECT_EQ(Account().SeasonPass->Season, 7);
    EXPECT_EQ(Account().SeasonPass->SeasonEndTime, server->SeasonPassEnd);
    EXPECT_EQ(hookCalls, std::vector<std::string>{"Set_SeasonPass"});

    // The season number may come as its text; a later request goes out again.
    Reply({{"CurSeaonPass", "8"}, {"SeasonPassEnd", "2025-03-01T00:00:00Z"}});
    server->Get_NewSeasonPassData();
    Answer();
    EXPECT_EQ(Calls("Get_SeasonPassData"), 2u);
    EXPECT_EQ(Account().SeasonPass->Season, 8);
}

TEST_F(MailCouponTest, TheDuelSeasonRewardRunsTheActionOnlyWhenSettled)
{
    ServerInfo* server = ServerInfo::Instance();
    // The flag comes as text here and as a JSON boolean below. False means there is nothing left
    // to settle, so the action runs; true brings the failure popup and leaves the count at 1.
    Reply({{"PvPRewardDisplay", "False"}});
    server->Get_PvPSeasonReward([this] { ++done; });
    Answer();
    EXPECT_EQ(done, 1);

    Reply({{"PvPRewardDisplay", true}});
    server->Get_PvPSeasonReward([this] { ++done; });
    Answer();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Popup(), "PvP 시즌 보상 갱신 실패");
    PopupManager::Instance()->btn_ok->click();
    EXPECT_FALSE(world().quitRequested());  // that popup only closes
}

class CouponWindowTest : public MailCouponTest {
protected:
    CouponWindowTest()
    {
        CountHooks();
        // Created in the constructor body, when the member vector already exists, so the reference
        // handed over is to a live object.
        world().createObject("Obtain").addComponent<RecordingObtainPopup>(shown);
        window = InputCoupon::Instance();
        window->Set();
        // The result is unused: the call is there so that an account is in place before a coupon
        // is submitted.
        Account();
    }
    void Submit(const std::string& code)
    {
        window->m_Input->setValue(code);
        window->OnSubmit_Coupon();
    }
    static Json Accepted(const Json& rewards)
    {
        // The inner rewards object is sent as a string of JSON inside the JSON reply, so the
        // client has to parse twice. The error code is text too.
        return {{"error", "0"}, {"Rewards", Json{{"Rewards", rewards}}.dump()}};
    }
    bool Waiting() { return NetworkWait::Instance()->IsOpen(); }

    InputCoupon* window = nullptr;
    std::vector<std::vector<ObtainItem>> shown;
};

TEST_F(CouponWindowTest, AnEmptyFieldSendsNothing)
{
    Submit("");
    Answer();
    EXPECT_EQ(Calls("Use_Coupon"), 0u);
    EXPECT_FALSE(Waiting());
}

TEST_F(CouponWindowTest, AcceptedRewardsAreGrantedListedAndSavedOnce)
{
    // Only three of the five entries count. The unknown name and the negative gold amount are
    // skipped without stopping the Volt entry after them; the gems add up to 100 + 50 = 150.
    Reply(Accepted(Json::array({{{"Reward", "Diamond"}, {"RewardAmount", 100}},
                                {{"Reward", "Diamond"}, {"RewardAmount", 50}},
                                {{"Reward", "NoSuchItem"}, {"RewardAmount", 9}},
                                {{"Reward", "Gold"}, {"RewardAmount", -5}},
                                {{"Reward", "Volt"}, {"RewardAmount", 3}}})));
    // The ampersand and equals sign check that the code travels as one argument and is not split
    // into a second parameter.
    Submit("SPRING&id=OTHER");
    EXPECT_TRUE(Waiting());
    // The field is emptied on submission, before the reply has been handled.
    EXPECT_EQ(window->m_Input->value(), "");
    Answer();
    EXPECT_EQ(backend.transport().FunctionArguments("Use_Coupon"), (std::vector<Json>{{{"Coupon", "SPRING&id=OTHER"}}}));
    EXPECT_FALSE(Waiting());
    EXPECT_DOUBLE_EQ(Common().Money_Gem, 150.0);
    EXPECT_DOUBLE_EQ(Common().Money_Gold, 0.0);
    EXPECT_DOUBLE_EQ(Common().Money_Volt, 3.0);
    ASSERT_EQ(shown.size(), 1u);
    // The two diamond entries stay separate in the popup, although the balance holds their sum.
    ASSERT_EQ(shown[0].size(), 3u);
    EXPECT_EQ(shown[0][0].ItemType, eItem::Diamond);
    EXPECT_DOUBLE_EQ(shown[0][0].Amount, 100.0);
    EXPECT_EQ(shown[0][1].ItemType, eItem::Diamond);
    EXPECT_DOUBLE_EQ(shown[0][1].Amount, 50.0);
    EXPECT_EQ(shown[0][2].ItemType, eItem::Volt);
    EXPECT_TRUE(Pending().empty());  // flushed
    // Three grants lead to a single save call, sent at once instead of being left pending.
    EXPECT_EQ(Calls("Set_UserInfo"), 1u);
    // Each diamond grant fires its own pair of hooks. No gold hook appears, which shows that the
    // negative entry never reached the money code.
    EXPECT_EQ(hookCalls,
              (std::vector<std::string>{"Update_Diamond", "Set_Dia", "Update_Diamond", "Set_Dia", "Update_Volt"}));

    // The same code again: the back-end refuses it and nothing more is granted.
    Reply({{"error", "2"}, {"error_msg", "이미 사용한 쿠폰입니다."}});
    Submit("SPRING&id=OTHER");
    Answer();
    EXPECT_EQ(Toast(), "이미 사용한 쿠폰입니다.");
    EXPECT_FALSE(Waiting());
    EXPECT_DOUBLE_EQ(Common().Money_Gem, 150.0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(CouponWindowTest, TheTutorialWordCountsWhateverTheOutcome)
{
    Reply({{"error", "1"}, {"error_msg", "존재하지 않는 쿠폰입니다."}});
    Submit(InputCoupon::TutorialCoupon);
    Answer();
    // The quest count goes up although the back-end refused the word, so it does not depend on the
    // reply.
    EXPECT_EQ(hookCalls, std::vector<std::string>{"Add_QuestCount Tutorial27 1"});
    EXPECT_EQ(Toast(), "존재하지 않는 쿠폰입니다.");
    EXPECT_TRUE(shown.empty());
}

TEST_F(CouponWindowTest, EveryFailedReplyClosesTheOverlayWithAToast)
{
    struct Case {
        const char* what;
        bool answered;
        Json result;
        const char* toast;
    };
    // The unanswered case has to stay last. It is the one that opens a popup, and nothing in the
    // loop closes it, so an answered case after it would still read that text.
    const Case cases[] = {
        {"refused without a message", true, {{"error", "5"}}, "쿠폰 받기 실패"},
        {"not a map", true, Json::array({1, 2}), "쿠폰 받기 실패"},
        {"accepted with unreadable rewards", true, {{"error", "0"}, {"Rewards", "{oops"}}, "쿠폰 받기 실패"},
        {"accepted with nothing grantable", true, Accepted(Json::array({{{"Reward", "None"}, {"RewardAmount", 1}}})),
         "쿠폰 받기 실패"},
        {"no answer", false, Json(), "쿠폰 받기 실패"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the toast of an earlier case, which has the same text, cannot satisfy
        // this one.
        ToastManager::Instance()->label_Toast->setText("");
        if (c.answered) {
            Reply(c.result);
        } else {
            NoAnswer();
        }
        Submit("CODE");
        EXPECT_TRUE(Waiting());
        Answer();
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(Popup().rfind("쿠폰 받기 실패\n\n", 0) == 0, !c.answered) << Popup();
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_DOUBLE_EQ(Common().Money_Gem, 0.0);
}

}  // namespace

namespace {

// The back-end accepts coupon rewards by name without knowing the game's kinds; its list must be the
// kinds the game grants without an id.
TEST_F(MailCouponTest, TheBackEndsGrantableRewardNamesAreTheKindsGrantedWithoutAnId)
{
    for (const auto& [name, kind] : EnumNames<eItem>::values) {
        SCOPED_TRACE(std::string(name));
        // A fresh account for each kind keeps one grant from influencing the next.
        std::shared_ptr<SC_UserInfo> account = accounttest::FilledAccount();
        for (const auto& entry : EnumNames<eItem>::values) {
            // Gives every kind name an inventory entry, so a refusal comes from the kind and not
            // from an entry that is absent. TryAdd leaves entries that already exist as they are.
            account->Inventory->Dic_Inventory.TryAdd(std::string(entry.name), SC_InventoryData{});
        }
        ServerInfo::Instance()->m_UserInfo = account;
        // Both sides must give the same yes or no. A kind that becomes grantable on one side only
        // fails here under its own name.
        EXPECT_EQ(server::CouponRewards::grantable(name), VoUtil::Add_eItem(kind, std::string(), 1.0));
    }
}

}  // namespace
