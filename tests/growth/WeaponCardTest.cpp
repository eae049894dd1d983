// The equipment card and the enchant cost: the single-precision cost and its relic discount, the copies
// text and bar, the composite mark, and when the equip button and the equipped mark show.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "growth/WeaponCard.h"

namespace {

using growthtest::GrowthTest;

// Checks the enchant cost functions by themselves, and equipment cards cloned from their template
// and bound to records in the account. SetUp puts in two weapons: an obtained sword that is not
// equipped, and a bow that is named as equipped but not obtained, which gives the equip button a
// case for both answers. Card binds a weapon with callbacks that write the picked id into selected
// or equipped, where the tests read it after a tap.
class WeaponCardTest : public GrowthTest {
protected:
    void SetUp() override
    {
        LoadGrowthTables(20, 10.0, "", combattest::RelicRow("Relic_WeaponStone", 10.0f));
        SC_UserInfo& account = GrowthAccount(0.0);
        if (!account.Weapons) {
            account.Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
        }
        // Level 12 of 100 and 4.5 copies: the fractional amount lets the copies test tell the
        // truncated text from the exact bar.
        account.Weapons->TryAdd("LSword_Iron", SC_Equipment{"LSword_Iron", 12, 100, 4.5, true});
        account.Weapons->TryAdd("Bow_Wooden", SC_Equipment{"Bow_Wooden", 1, 100, 0.0, false});
        account.Common->Equip_Weapon_Seq = "Bow_Wooden";
    }
    SC_Equipment& Weapon(const std::string& id) { return *ServerInfo::Instance()->m_UserInfo->Weapons->Find(id); }
    WeaponCard& Card(const std::string& id)
    {
        // The card gets frames before Set_Weapon binds it. The id must be one from SetUp, because
        // Weapon dereferences the lookup unchecked.
        WeaponCard& card = *VoUtil::Get_Clone<WeaponCard>(WeaponCard::TemplatePath, &pages().transform());
        stepFrames();
        card.Set_Weapon(&Weapon(id), [this](std::string picked) { selected = picked; },
                        [this](std::string picked) { equipped = picked; });
        return card;
    }
    std::string selected;
    std::string equipped;
};

TEST_F(WeaponCardTest, TheEnchantCostIsSinglePrecisionAndOnlyTheDiscountedCallReadsTheRelic)
{
    struct Case {
        std::uint64_t level;
        int stone;
        double pure;
    };
    // The figures fit stone raised to 1.1 + 0.011 * (level - 1): 10 at level 1 gives about 12.589,
    // 100 at level 100 gives 100 to the power 2.189, about 23878, and a base of 1 stays 1 at any
    // level. The float literals widened to double allow an exact comparison, which a cost computed
    // in double precision would miss in the later digits.
    const Case cases[] = {{1, 10, 12.589254379272461},          {2, 10, static_cast<double>(12.912194f)},
                          {1, 100, static_cast<double>(158.48933f)}, {100, 100, static_cast<double>(23878.127f)},
                          {149, 100, static_cast<double>(285759.28f)}, {1, 1, 1.0}, {150, 1, 1.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(WeaponCard::Get_NeedWeaponStone(c.level, c.stone, true), c.pure) << c.level << " " << c.stone;
        EXPECT_EQ(WeaponCard::Get_NeedSymbolStone(c.level, c.stone, true), c.pure) << c.level << " " << c.stone;
        // No relic owned yet: no discount either.
        EXPECT_EQ(WeaponCard::Get_NeedWeaponStone(c.level, c.stone, false), c.pure);
    }
    SC_Relic relic;
    relic.Level = 1;
    ServerInfo::Instance()->m_UserInfo->Relics->TryAdd("Relic_WeaponStone", relic);
    // The relic is worth 10 %, so 23878.127 * 0.9 = 21490.314. Passing true asks for the pure cost
    // and leaves the relic out.
    EXPECT_NEAR(WeaponCard::Get_NeedWeaponStone(100, 100, false), 21490.314, 0.001);
    EXPECT_EQ(WeaponCard::Get_NeedWeaponStone(100, 100, true), static_cast<double>(23878.127f));
    // The symbol cost reads its own relic.
    EXPECT_EQ(WeaponCard::Get_NeedSymbolStone(100, 100, false), static_cast<double>(23878.127f));
}

TEST_F(WeaponCardTest, GradeSpritesCarryTheGradeInTwoDigits)
{
    EXPECT_EQ(WeaponCard::Get_BGName_FromGrade(eWeaponGrade::C), "weapon_card03");
    EXPECT_EQ(WeaponCard::Get_BGEffectName_FromGrade(eWeaponGrade::R), "weapon_eff07");
    EXPECT_EQ(WeaponCard::Get_WeaponTitleName_FromGrade(eWeaponGrade::F), "weapon_c01");
    EXPECT_EQ(WeaponCard::Get_WeaponCompositeAmount("None", eWeaponGrade::S), 5);
}

TEST_F(WeaponCardTest, CopiesShowTruncatedAndTheMarkNeedsFiveCopies)
{
    WeaponCard& card = Card("LSword_Iron");
    EXPECT_EQ(card.label_lv->text(), "Lv.12/100");
    EXPECT_EQ(card.label_amount->text(), "4/5");
    // The bar uses the untruncated amount, 4.5 / 5 = 0.9, while the text shows 4. Since 4.5 is
    // below 5, the composite mark stays off.
    EXPECT_FLOAT_EQ(card.pb_amount->value(), 0.9f);
    EXPECT_FALSE(card.go_EnableComposite->activeSelf());

    Weapon("LSword_Iron").Amount = 12.0;
    // The amount was changed in the record, so the card is bound again to redraw. The text shows
    // all 12 copies, while the bar stops at 1 instead of 12 / 5 = 2.4.
    card.Set_Weapon(&Weapon("LSword_Iron"), {}, {});
    EXPECT_EQ(card.label_amount->text(), "12/5");
    EXPECT_FLOAT_EQ(card.pb_amount->value(), 1.0f);
    EXPECT_TRUE(card.go_EnableComposite->activeSelf());
    EXPECT_FALSE(card.go_black->activeSelf());
}

TEST_F(WeaponCardTest, TheEquipButtonShowsOnlyForAnObtainedItemThatIsNotEquipped)
{
    WeaponCard& owned = Card("LSword_Iron");
    WeaponCard& unowned = Card("Bow_Wooden");
    EXPECT_TRUE(unowned.go_black->activeSelf());
    EXPECT_FALSE(owned.go_Equip->activeSelf());  // Set_Weapon never shows it

    owned.Set_UI(true, true);
    EXPECT_TRUE(owned.go_Select->activeSelf());
    EXPECT_TRUE(owned.go_Equip->activeSelf());
    ASSERT_TRUE(ui.tap(PathOf(*owned.go_Equip)));
    EXPECT_EQ(equipped, "LSword_Iron");

    unowned.Set_UI(true, true);
    EXPECT_FALSE(unowned.go_Equip->activeSelf());  // not obtained
    // The test's callback merely records the id, so the equipped weapon is switched here by hand.
    // Set_UI then hides the button, and Set_Equip moves the mark to the sword.
    ServerInfo::Instance()->m_UserInfo->Common->Equip_Weapon_Seq = "LSword_Iron";
    owned.Set_UI(true, true);
    EXPECT_FALSE(owned.go_Equip->activeSelf());  // equipped
    owned.Set_Equip();
    unowned.Set_Equip();
    EXPECT_TRUE(owned.go_Equiped->activeSelf());
    EXPECT_FALSE(unowned.go_Equiped->activeSelf());
}

TEST_F(WeaponCardTest, ATapClearsTheNewMarkAndSelects)
{
    // The mark is set before the card is made, because binding the weapon is what lights the dot.
    MyValue::dic_newWeapon()[ePcWeapon::LSword_Iron] = true;
    WeaponCard& card = Card("LSword_Iron");
    EXPECT_TRUE(card.go_noti->activeSelf());
    const int before = hud->notifications;
    ASSERT_TRUE(ui.tap(PathOf(card.sprite_bg->gameObject())));
    EXPECT_EQ(selected, "LSword_Iron");
    EXPECT_FALSE(card.go_noti->activeSelf());
    EXPECT_TRUE(MyValue::dic_newWeapon().empty());
    // One tap brings exactly one notification refresh on the HUD and one on the menu, besides
    // reporting the id.
    EXPECT_EQ(hud->notifications, before + 1);
    EXPECT_EQ(menu->notiCalls, 1);
}

}  // namespace
