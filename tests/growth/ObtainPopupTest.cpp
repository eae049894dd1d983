// The obtained-items popup with reward rows: backgrounds, rows, the advert doubling of the offline
// reward's dictionary and the close action.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "data/TableBase.h"
#include "data/VoUtil_Data.h"
#include "engine/input/InputSystem.h"
#include "framework/DontTouch.h"
#include "growth/ObtainCard.h"
#include "growth/ObtainPopup.h"

namespace {

using growthtest::GrowthTest;

// Works on the one shared ObtainPopup: a test passes rewards and a close action to Set, steps a
// frame, and reads the rows under the grid. Item builds a reward, Rows collects the row cards, and
// Background tells which backdrop is on.
class ObtainPopupTest : public GrowthTest {
protected:
    ObtainPopupTest()
    {
        TableBase::Instance();
        GrowthAccount(0.0);
    }
    static ObtainItem Item(eItem kind, double amount, std::string id = "")
    {
        ObtainItem item;
        item.ItemType = kind;
        item.ID = std::move(id);
        item.Amount = amount;
        return item;
    }
    ObtainPopup& Popup() { return *ObtainPopup::Instance(); }
    // Collected afresh on each call. The next Set replaces the rows, so pointers from an earlier
    // call must not be used after it.
    std::vector<ObtainCard*> Rows() { return Popup().m_Grid->gameObject().getComponentsInChildren<ObtainCard>(); }
    bool Background(int i) { return Popup().gos_background[static_cast<std::size_t>(i)]->activeSelf(); }
};

TEST_F(ObtainPopupTest, AnEmptyListShowsTheRowBackgroundAndNoRows)
{
    // The touch block is raised first, so the last check shows that opening the popup lowers it,
    // even with nothing to list.
    DontTouch::Instance()->Set(true);
    Popup().Set(std::vector<ObtainItem>{}, engine::Action<>());
    stepFrames();
    EXPECT_TRUE(Popup().gameObject().activeSelf());
    EXPECT_TRUE(Background(0));
    EXPECT_FALSE(Background(1));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(DontTouch::Instance()->gameObject().activeSelf());
}

TEST_F(ObtainPopupTest, RowsShowIconAmountAndBoxBadgeAndTheNextOpeningReplacesThem)
{
    Popup().Set({Item(eItem::Gold, 12345.0), Item(eItem::WeaponBox_B, 2.0)}, engine::Action<>());
    stepFrames();
    std::vector<ObtainCard*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Large amounts are shortened: 12345 is 1.2345 times ten thousand, shown with two decimals and
    // the letter A.
    EXPECT_EQ(rows[0]->label_amount->text(), "1.23A");
    EXPECT_EQ(rows[0]->sprite_icon->spriteName(), VoUtil::Get_eItemSpriteName(eItem::Gold, ""));
    EXPECT_FALSE(rows[0]->sprite_boxicon->gameObject().activeSelf());
    EXPECT_TRUE(rows[1]->sprite_boxicon->gameObject().activeSelf());
    EXPECT_EQ(rows[1]->sprite_boxicon->spriteName(), "Inven_Weapon_BoxIcon");
    EXPECT_TRUE(Background(0));

    Popup().Set({Item(eItem::Hero, 1.0, "Archer")}, engine::Action<>());
    stepFrames();
    // The two rows of the first opening must be gone although the new list puts none in their
    // place.
    EXPECT_TRUE(Rows().empty());  // no card template in this library: the hero is not shown as a row
    EXPECT_FALSE(Popup().sprite_stone->transform().parent()->gameObject().activeSelf());
}

TEST_F(ObtainPopupTest, TheAdvertDoublesTheDictionaryInPlace)
{
    ObtainRewards rewards;
    rewards.TryAdd(eItem::Gold, Item(eItem::Gold, 100.0));
    rewards.TryAdd(eItem::Volt, Item(eItem::Volt, 7.0));
    // The second argument asks for the doubling. It is done in the caller's own dictionary, 100 to
    // 200 and 7 to 14, so the rows and any later reader of the dictionary agree on the amounts.
    ObtainPopupBase::Set(rewards, true, engine::Action<>());
    stepFrames();
    EXPECT_DOUBLE_EQ(rewards.Find(eItem::Gold)->Amount, 200.0);
    EXPECT_DOUBLE_EQ(rewards.Find(eItem::Volt)->Amount, 14.0);
    std::vector<ObtainCard*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->label_amount->text(), "200");
    EXPECT_EQ(rows[1]->label_amount->text(), "14");
}

TEST_F(ObtainPopupTest, TheBackKeyRunsTheCloseActionOnce)
{
    int closed = 0;
    // The action holds a reference to the local counter, so it must not run after this test has
    // ended.
    Popup().Set({Item(eItem::Diamond, 5.0)}, engine::Action<>([&closed] { ++closed; }));
    stepFrames();
    world().system<engine::InputSystem>().injectBackKeyPress();
    // More frames than the close needs, so an action that ran again in a later frame would be
    // counted.
    stepFrames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Popup().gameObject().activeSelf());
    // Closing must have taken the popup off the back key's stack; if it were still there, this
    // press would run the action a second time.
    world().system<engine::InputSystem>().injectBackKeyPress();  // the stack is empty again: the quit question
    stepFrames(3);
    EXPECT_EQ(closed, 1);
}

}  // namespace
