// The inventory page and its cards: the goods, the 47 cards made once, hidden empty kinds, new marks,
// the box badges, the chest icon scales and what opening and closing send.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/TableBase.h"
#include "engine/input/InputSystem.h"
#include "framework/EnumNames.h"
#include "growth/InvenCard.h"
#include "growth/InvenMgr.h"
#include "growth/InvenUsePopup.h"

namespace {

using growthtest::GrowthTest;

// Gives each test an account with an empty entry for each inventory kind, a badge and a skill
// effect hung on hud, and one cloned inventory page. Tests change the entries through Inventory,
// then open or close the page, and compare the cards, the entries and what Sent reports. The page
// is not opened here, so a test can prepare counts and pending marks first.
class InventoryTest : public GrowthTest {
protected:
    InventoryTest()
    {
        TableBase::Instance();
        SC_UserInfo& account = GrowthAccount(12345.0);
        account.Inventory = std::make_shared<SC_Inventory>();
        for (int kind = InvenMgr::FirstKind; kind <= InvenMgr::LastKind; ++kind) {
            // Entries are keyed by the enum's name, and the result of EnumToName is used
            // unchecked, so each value from FirstKind to LastKind needs a name. A gap in the enum
            // would break the fixture here.
            account.Inventory->Dic_Inventory.TryAdd(std::string(*EnumToName(static_cast<eItem>(kind))), SC_InventoryData{});
        }
        hudBadge = &world().createObject("InventoryBadge", world().find("Root"));
        // The list must be long enough for the InventoryBadge index before the next line writes to
        // it; the other places stay empty.
        hud->gos_noti.resize(3);
        hud->gos_noti[InGameUIMgrBase::InventoryBadge] = engine::Ref<engine::SceneObject>(hudBadge);
        autoSkill = &world().createObject("AutoSkillEffect");
        hud->goAutoSkillEffect = engine::Ref<engine::SceneObject>(autoSkill);
        page = VoUtil::Get_Clone<InvenMgr>(InvenMgr::TemplatePath, &world().find("Root")->transform());
    }
    SC_Inventory& Inventory() { return *ServerInfo::Instance()->m_UserInfo->Inventory; }
    // The cards stand in the order of the kinds, so the index is the distance from FirstKind, and
    // the first kind is card 0. A kind below FirstKind would wrap to a huge index. The tests call
    // this after OpenInven.
    InvenCard& CardOf(eItem kind) { return *page->listCard[static_cast<std::size_t>(static_cast<int>(kind) - InvenMgr::FirstKind)]; }

    InvenMgr* page = nullptr;
    engine::SceneObject* hudBadge = nullptr;
    engine::SceneObject* autoSkill = nullptr;
};

TEST_F(InventoryTest, TheCardsAreMadeOnceAndEmptyKindsHaveNoVisibleCard)
{
    Inventory().Add_Inven(eItem::WeaponBox_B, 3);
    page->OpenInven();
    // One kind has a count, yet all 47 have a card: an empty kind is hidden and not left out,
    // which keeps the index in CardOf valid.
    ASSERT_EQ(page->listCard.size(), 47u);
    EXPECT_EQ(page->m_uiGrid->transform().children().size(), 47u);
    EXPECT_TRUE(CardOf(eItem::WeaponBox_B).gameObject().activeSelf());
    EXPECT_EQ(CardOf(eItem::WeaponBox_B).count->text(), "3");
    EXPECT_FALSE(CardOf(eItem::VoltLarge).gameObject().activeSelf());
    EXPECT_EQ(page->m_arrGoods[0]->text(), VoUtil::GetStringNum(12345.0, true));
    EXPECT_FALSE(autoSkill->activeSelf());

    page->Close();
    EXPECT_TRUE(autoSkill->activeSelf());
    // The entry stays in the dictionary with a count of zero. The second opening has to refresh
    // the card it already has, and the total must stay at 47.
    Inventory().Dic_Inventory.Find("WeaponBox_B")->count = 0;
    page->OpenInven();
    EXPECT_EQ(page->m_uiGrid->transform().children().size(), 47u);
    EXPECT_FALSE(CardOf(eItem::WeaponBox_B).gameObject().activeSelf());
}

TEST_F(InventoryTest, NewMarksLastUntilTappedOrClosedAndClosingSendsTheInventory)
{
    Inventory().Add_Inven(eItem::HeroBox_1, 1);
    Inventory().Add_Inven(eItem::GoldChestSmall, 2);
    EXPECT_TRUE(hudBadge->activeSelf());
    // Opening sends whatever is pending, so marks from the two additions would show up in Sent and
    // spoil the comparison at the end.
    ServerSaveBase::Clear_ServerSave();
    page->OpenInven();
    stepFrames();
    const std::string path = PathOf(CardOf(eItem::HeroBox_1).gameObject());
    EXPECT_TRUE(CardOf(eItem::HeroBox_1).goNew->activeSelf());
    ASSERT_TRUE(ui.tap(path));
    // A tap clears the mark on the card and in its entry, for this kind alone; the chest keeps its
    // mark until the page closes.
    EXPECT_FALSE(CardOf(eItem::HeroBox_1).goNew->activeSelf());
    EXPECT_FALSE(Inventory().Dic_Inventory.Find("HeroBox_1")->bNew);
    EXPECT_TRUE(Inventory().Dic_Inventory.Find("GoldChestSmall")->bNew);
    EXPECT_TRUE(InvenUsePopup::Instance()->gameObject().activeSelf());  // the box popup opened

    page->Close();
    // The send is looked for after a second and not right after Close, which gives it time to go
    // out.
    stepSeconds(1.0);
    EXPECT_FALSE(Inventory().Dic_Inventory.Find("GoldChestSmall")->bNew);
    EXPECT_FALSE(hudBadge->activeSelf());
    EXPECT_FALSE(page->gameObject().activeSelf());
    EXPECT_EQ(Sent(), std::vector<int>{static_cast<int>(eServerSave::a8_Inventory)});
}

TEST_F(InventoryTest, OpeningSendsWhatWasPendingInsteadOfDroppingIt)
{
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    page->OpenInven();
    // The pending list is empty as soon as the page opens, and the mark turns up in Sent within
    // the second that follows, so it was handed over and not lost.
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
    stepSeconds(1.0);
    EXPECT_EQ(Sent(), std::vector<int>{static_cast<int>(eServerSave::a2_PC)});
}

TEST_F(InventoryTest, TheBackKeyClosesThePage)
{
    page->OpenInven();
    world().system<engine::InputSystem>().injectBackKeyPress();
    stepFrames();
    EXPECT_FALSE(page->gameObject().activeSelf());
}

TEST_F(InventoryTest, TheBoxBadgeByKindRange)
{
    struct Case {
        eItem kind;
        const char* badge;  // null: hidden
    };
    // Each family of boxes is tried with two of its kinds, because the badge is chosen by a range
    // of values. The last three kinds are outside these ranges and must hide the badge.
    const Case cases[] = {
        {eItem::WeaponBox_CBA, "Inven_Weapon_BoxIcon"}, {eItem::WeaponBox_R, "Inven_Weapon_BoxIcon"},
        {eItem::SymbolBox_CBA, "Inven_Cape_BoxIcon"},   {eItem::SymbolBox_R, "Inven_Cape_BoxIcon"},
        {eItem::RelicBox_4, "Inven_Legacy_BoxIcon"},     {eItem::RelicBox_1, "Inven_Legacy_BoxIcon"},
        {eItem::HeroBox_4, "Inven_Hero_BoxIcon"},        {eItem::HeroBox_1, "Inven_Hero_BoxIcon"},
        {eItem::WeaponStoneSmall, nullptr},              {eItem::Gold, nullptr},
        {eItem::Weapon, nullptr},
    };
    engine::SceneObject& object = world().createObject("Badge", world().find("Root"));
    engine::ui::Sprite& badge = object.addComponent<engine::ui::Sprite>();
    for (const Case& c : cases) {
        // Both kinds of a pair expect the same badge, so a name left from the first would hide a
        // missing assignment in the second.
        badge.setSpriteName("");
        InvenCard::Set_BoxIcon(&badge, c.kind);
        EXPECT_EQ(object.activeSelf(), c.badge != nullptr) << static_cast<int>(c.kind);
        if (c.badge != nullptr) {
            EXPECT_EQ(badge.spriteName(), c.badge) << static_cast<int>(c.kind);
        }
    }
    InvenCard::Set_BoxIcon(nullptr, eItem::WeaponBox_B);  // no sprite: nothing
}

TEST_F(InventoryTest, GoldChestIconsAreScaledDown)
{
    for (eItem kind : {eItem::GoldChestSmall, eItem::GoldChestMidium, eItem::GoldChestLarge}) {
        Inventory().Add_Inven(kind, 1);
    }
    page->OpenInven();
    // The scale falls from 1 to 0.7 to 0.5. The last check reads y where the others read x, so a
    // scale applied to the width alone would fail.
    EXPECT_FLOAT_EQ(CardOf(eItem::GoldChestSmall).icon->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(CardOf(eItem::GoldChestMidium).icon->transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(CardOf(eItem::GoldChestLarge).icon->transform().localScale().y, 0.5f);
    EXPECT_FALSE(CardOf(eItem::GoldChestLarge).icon2->gameObject().activeSelf());
}

}  // namespace
