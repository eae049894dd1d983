// The nickname change window and the network-wait overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/NetworkWait.h"
#include "account/NicknameChange.h"
#include "data/Table_Localization.h"
#include "framework/ToastManager.h"

namespace {

using accounttest::AccountTest;
using accounttest::RecordedBackend;
using Json = nlohmann::ordered_json;

// Drives the nickname window through refused names, the free and the paid change, and the English
// prompt, and also checks the waiting overlay. The fixture loads a small text table with Korean
// and English strings, sets the device to Korean and gives the account a known name, frame and
// hero, all before the window is first fetched. Tests then show the window with Set(), type a name
// through Submit and look at the toast, the diamonds, the hooks and the display names sent to the
// back-end.
class NicknameChangeTest : public AccountTest {
protected:
    NicknameChangeTest()
    {
        LoadTable<Table_Localization>(
            "Table_Localization",
            R"({"version":1,"table_localization":[{"Key":"CantUseNick","Korean":"불가","English":"refused"},)"
            R"({"Key":"LackDiamond","Korean":"다이아 부족","English":"short"},)"
            R"({"Key":"ChangeComplete","Korean":"완료","English":"done"}]})");
        world().device().setSystemLanguage(engine::SystemLanguage::Korean);
        CountHooks();
        Common().ProfileName = "OldHero";
        Common().ProfileFrameID = 3;
        Common().ProfileHeroID = 502;
        window = NicknameChange::Instance();
    }
    std::string Toast() { return ToastManager::Instance()->label_Toast->text(); }
    void Submit(const std::string& name)
    {
        window->m_Input->setValue(name);
        // Calls the window's handler directly, in place of a press on its button.
        window->OnSubmit_ChangeNickname();
    }
    std::vector<Json> DisplayNames()
    {
        // The update may still be on its way, so the transport is waited for before its bodies are
        // read.
        backend.client().waitForTransport();
        return backend.transport().Bodies("/Client/UpdateDisplayName");
    }

    RecordedBackend backend{world()};
    NicknameChange* window = nullptr;
};

TEST_F(NicknameChangeTest, RefusedNamesKeepTheWindowAndChangeNothing)
{
    // More than the price of 300, so a refusal below can only be due to the name.
    Common().Money_Gem = 1000;
    window->Set();
    EXPECT_EQ(window->m_Input->value(), "변경할 닉네임을 입력해주세요.");
    const std::string cases[] = {
        "",                              // empty
        "OldHero",                       // unchanged
        "Old*Hero",                      // a star of its own
        "Old Hero",                      // a blank
        "Hero!",                         // punctuation
        "ヒーロー",                      // neither ASCII nor Hangul syllables
        "운영자123",                     // a banned word
        "변경할 닉네임을 입력해주세요.",  // the prompt itself
        "Input new nickname.",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        Submit(name);
        EXPECT_EQ(Toast(), "불가");
        EXPECT_TRUE(window->gameObject().activeSelf());
        // The refused text stays in the field, so the player can correct it instead of typing it
        // again.
        EXPECT_EQ(window->m_Input->value(), name);
    }
    EXPECT_EQ(Common().ProfileName, "OldHero");
    EXPECT_DOUBLE_EQ(Common().Money_Gem, 1000.0);
    // A refusal stops before any other effect: no hook, no payment and no request to the back-end.
    EXPECT_TRUE(hookCalls.empty());
    EXPECT_TRUE(DisplayNames().empty());
}

TEST_F(NicknameChangeTest, TheGuideQuestStepMakesItFreeOtherwiseItCostsThreeHundredDiamonds)
{
    struct Case {
        int questId;
        double diamonds;
        const char* toast;
        double diamondsAfter;
    };
    // Quest 2 is the free step and works with 0 diamonds. On quest 5, exactly 300 is enough and
    // leaves 0, while 299 falls one short and changes nothing.
    const Case cases[] = {
        {2, 0, "완료", 0},
        {5, 300, "완료", 0},
        {5, 299, "다이아 부족", 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questId);
        SCOPED_TRACE(c.diamonds);
        Common().QuestID = c.questId;
        Common().Money_Gem = c.diamonds;
        // Put back for each case, because the new name from the case before would be refused as
        // unchanged.
        Common().ProfileName = "OldHero";
        hookCalls.clear();
        window->Set();
        EXPECT_EQ(window->goFree->activeSelf(), c.questId == 2);
        EXPECT_EQ(window->goNotFree->activeSelf(), c.questId != 2);
        EXPECT_EQ(window->label_price->text(), "300");
        // Pressing the field removes the prompt, which is ordinary text in the input and is itself
        // refused as a name.
        window->Press_Input();
        EXPECT_EQ(window->m_Input->value(), "");
        Submit("새영웅Neo7");
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_DOUBLE_EQ(Common().Money_Gem, c.diamondsAfter);
        const bool changed = std::string(c.toast) == "완료";
        EXPECT_EQ(Common().ProfileName, changed ? "새영웅Neo7" : "OldHero");
        // A change closes the window; a lack of diamonds leaves it open.
        EXPECT_EQ(window->gameObject().activeSelf(), !changed);
        if (changed) {
            // Searched for instead of comparing the whole list, so other hooks may fire around
            // these two.
            EXPECT_NE(std::find(hookCalls.begin(), hookCalls.end(), "ReSetPlayerUI false"), hookCalls.end());
            EXPECT_NE(std::find(hookCalls.begin(), hookCalls.end(), "Add_QuestCount Tutorial02 1"), hookCalls.end());
            const std::vector<eServerSave> pending = Pending();
            EXPECT_NE(std::find(pending.begin(), pending.end(), eServerSave::a1_Common), pending.end());
        }
        // Needed after the refused case, which leaves the window open; after a success it is
        // already closed.
        window->OnClick_Close();
    }
    // The back-end's display name follows each change in the form it checks.
    EXPECT_EQ(DisplayNames(), (std::vector<Json>{{{"DisplayName", "새영웅Neo7|3|502|0"}},
                                                 {{"DisplayName", "새영웅Neo7|3|502|0"}}}));
}

TEST_F(NicknameChangeTest, TheEnglishPromptAndTheOverlayThatKeepsNoCount)
{
    // Switched before Set(), which picks the prompt by language when the window is shown.
    world().device().setSystemLanguage(engine::SystemLanguage::English);
    window->Set();
    EXPECT_EQ(window->m_Input->value(), "Input new nickname.");
    EXPECT_EQ(window->m_Input->label()->text(), "Input new nickname.");

    NetworkWait* wait = NetworkWait::Instance();
    EXPECT_FALSE(wait->IsOpen());
    wait->Open("");
    // The second Open replaces the message and adds no level, so the single Close below is enough
    // to hide the overlay. Callers cannot nest it.
    wait->Open("인터넷 연결 상태를 확인 중입니다.");
    EXPECT_TRUE(wait->IsOpen());
    EXPECT_EQ(wait->label_msg->text(), "인터넷 연결 상태를 확인 중입니다.");
    wait->Close();
    EXPECT_FALSE(wait->IsOpen());
}

}  // namespace
