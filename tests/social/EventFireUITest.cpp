// The event-key screen: buttons by the key balance, the burst, one-key draws keeping the newest ten,
// the all-keys draw with its cap, the line-by-line reveal and when the draws are saved.

#include <gtest/gtest.h>

#include <cmath>

#include "ScreenTestSupport.h"
#include "engine/core/SceneObject.h"
#include "social/EventFireUI.h"

namespace {

using screentest::ScreenTest;

class EventFireUITest : public ScreenTest {
protected:
    EventFireUITest() { LogInAndDownload("install-secret-event-0001"); }
    EventFireUI& Open()
    {
        EventFireUI* screen = EventFireUI::Instance();
        screen->Set();
        stepFrames(1);
        return *screen;
    }
    std::size_t ShownLines()
    {
        std::size_t shown = 0;
        for (const auto& line : EventFireUI::Instance()->list_EventFireMsgCard) {
            shown += line->gameObject().activeSelf() ? 1 : 0;
        }
        return shown;
    }
    /// Runs frames until the burst has ended.
    void AfterBurst()
    {
        for (int i = 0; i < 60 && EventFireUI::Instance()->IsFireAnim; ++i) {
            stepFrames(1);
        }
        ASSERT_FALSE(EventFireUI::Instance()->IsFireAnim);
    }
};

TEST_F(EventFireUITest, NoKeyMeansBothButtonsOffAndNothingHappens)
{
    Common().EventKey = 0.0;
    EventFireUI& screen = Open();
    EXPECT_EQ(screen.sprite_btn1->spriteName(), "Event_Button_Off");
    EXPECT_EQ(screen.sprite_btn10->spriteName(), "Event_Button_Off");
    Tap("EventFireUI/Button_1");
    Tap("EventFireUI/Button_10");
    EXPECT_FALSE(screen.IsFireAnim);
    EXPECT_TRUE(screen.itemlst.empty());
    EXPECT_EQ(screen.sprite_fire->spriteName().rfind("Event_Ch_ani0", 0), 0u);
}

TEST_F(EventFireUITest, ThirtySevenKeysMakeThirtySevenLinesOneEveryPointFifteenSeconds)
{
    Common().EventKey = 37.0;
    EventFireUI& screen = Open();
    EXPECT_EQ(screen.sprite_btn10->spriteName(), "Event_Button_On");
    Tap("EventFireUI/Button_10");
    EXPECT_EQ(screen.itemlst.size(), 37u);
    EXPECT_DOUBLE_EQ(Common().EventKey, 0.0);
    EXPECT_TRUE(screen.IsFireAnim);
    bool burst = false;
    for (int i = 0; i < 10 && !burst; ++i) {
        stepFrames(1);
        burst = screen.sprite_fire->spriteName() == "Event_Ch_ani07";
    }
    EXPECT_TRUE(burst);
    Common().EventKey = 5.0;
    Tap("EventFireUI/Button_1");  // during the burst: ignored
    Tap("EventFireUI/Button_10");
    EXPECT_DOUBLE_EQ(Common().EventKey, 5.0);
    Common().EventKey = 0.0;
    AfterBurst();
    EXPECT_EQ(screen.sprite_fire->spriteName(), "Event_Ch_ani10");
    Settle(3);  // the draws went out with the next frames
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());

    EXPECT_EQ(ShownLines(), 1u);
    Run(0.15);
    EXPECT_EQ(ShownLines(), 2u);
    const float top = screen.m_ScrollView->transform().localPosition().y;
    Run(0.15 * 9);
    EXPECT_FLOAT_EQ(screen.m_ScrollView->transform().localPosition().y, top);  // ten lines: the log stays at its top
    Run(0.17 * 27);
    EXPECT_EQ(ShownLines(), 37u);
    // From the eleventh line on the log follows the newest line.
    EXPECT_GT(std::abs(screen.m_ScrollView->transform().localPosition().y - top), 500.0f);
    for (std::size_t i = 0; i < 37; ++i) {
        EXPECT_NE(screen.itemlst[i], eItem::EventKey);
        EXPECT_EQ(screen.list_EventFireMsgCard[i]->label_msg->text().find("을 획득하셨습니다."),
                  screen.list_EventFireMsgCard[i]->label_msg->text().size() - std::string("을 획득하셨습니다.").size());
    }
}

TEST_F(EventFireUITest, TheAllKeysDrawSpendsAtMostOneHundredKeys)
{
    Common().EventKey = 250.0;
    EventFireUI& screen = Open();
    const std::uint64_t boxes = [&] {
        std::uint64_t total = 0;
        for (const auto& [name, entry] : Account().Inventory->Dic_Inventory) {
            total += entry.count;
        }
        return total;
    }();
    Tap("EventFireUI/Button_10");
    EXPECT_EQ(screen.itemlst.size(), 100u);
    EXPECT_DOUBLE_EQ(Common().EventKey, 150.0);
    std::uint64_t after = 0;
    for (const auto& [name, entry] : Account().Inventory->Dic_Inventory) {
        after += entry.count;
    }
    std::size_t inInventory = 0;
    for (const eItem item : screen.itemlst) {
        EXPECT_NE(item, eItem::EventKey);
        inInventory += item >= eItem::WeaponBox_CBA ? 1 : 0;  // boxes and packs; tickets are Common's
    }
    EXPECT_EQ(after - boxes, inInventory);
}

TEST_F(EventFireUITest, OneKeyDrawsKeepTheTenNewestAndSaveOneSecondAfterTheLast)
{
    Common().EventKey = 12.0;
    EventFireUI& screen = Open();
    std::vector<eItem> drawn;
    for (int i = 0; i < 12; ++i) {
        AfterBurst();
        Tap("EventFireUI/Button_1");
        drawn.push_back(screen.itemlst.back());
        Run(0.3);
        EXPECT_FALSE(ServerSaveBase::list_serversave().empty()) << i;  // not yet: less than a second since the last
    }
    EXPECT_EQ(screen.itemlst.size(), 10u);
    EXPECT_EQ(screen.itemlst, std::vector<eItem>(drawn.end() - 10, drawn.end()));
    EXPECT_DOUBLE_EQ(Common().EventKey, 0.0);
    Run(0.8);
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());

    // More than a second later a one-key draw first hides the log, then reveals it again from the oldest.
    Common().EventKey = 1.0;
    AfterBurst();
    Run(2.0);
    Tap("EventFireUI/Button_1");
    EXPECT_EQ(ShownLines(), 0u);
    AfterBurst();
    stepFrames(1);
    EXPECT_EQ(ShownLines(), 1u);
}

}  // namespace
