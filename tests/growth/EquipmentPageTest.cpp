// The weapon and symbol pages and the composite popup: enchant by tap and hold, its cost, cap and lack
// of stones, the stat rows, equipping, card reuse, and composite tries with scripted rolls.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "framework/RandomSource.h"
#include "growth/Menu_Symbol.h"
#include "growth/Menu_Weapon.h"
#include "growth/WeaponCard.h"
#include "growth/WeaponComposite.h"

namespace {

using growthtest::GrowthTest;

// Swaps the first match of from in a JSON row and gives the row back unchanged when there is no
// match. The helpers below rely on the exact text that combattest writes, so a change in that text
// would leave the default value in place without any error.
std::string Replace(std::string row, const std::string& from, const std::string& to)
{
    const std::size_t at = row.find(from);
    return at == std::string::npos ? row : row.replace(at, from.size(), to);
}

// A weapon row of a chain, base cost 1 (every level costs one stone).
std::string Weapon(const std::string& id, const std::string& pre, const std::string& next,
                   const std::map<std::string, std::string>& stats = {})
{
    // The base row has no neighbours in its chain, a stone cost of 10 and an empty icon. The three
    // replacements below give it a chain, a cost of 1 and an icon named after its id.
    std::string row = combattest::WeaponRow(id, "LSword", 0.0f, stats);
    row = Replace(row, R"("NextComposite":"None","Pre":"None")", R"("NextComposite":")" + next + R"(","Pre":")" + pre + "\"");
    row = Replace(row, R"("Stone":10)", R"("Stone":1)");
    return Replace(row, R"("ItemIcon":"")", R"("ItemIcon":")" + id + "\"");
}

// Like Weapon, but a symbol gets just a next link: its previous link and icon keep the defaults.
// With a stone cost of 1, a level can be read straight from the stones spent.
std::string Symbol(const std::string& id, const std::string& next)
{
    std::string row = combattest::SymbolRow(id, 50.0f);
    row = Replace(row, R"("NextComposite":"None")", R"("NextComposite":")" + next + "\"");
    return Replace(row, R"("Stone":10)", R"("Stone":1)");
}

// Sets up an account with four weapons and two symbols, one of each owned and equipped, and opens
// either page on it. Both pages are handled through Menu_Equipment, so a test picks the kind with
// one bool.
class EquipmentPageTest : public GrowthTest {
protected:
    void SetUp() override
    {
        LoadGrowthTables();
        // Comes after LoadGrowthTables, which loads a two-weapon table of the same type without a
        // chain. Here Iron leads to Steel and Steel to Broad, while Bow_Wooden stands alone. Just
        // Iron has move-speed stats, which the cap test on that row needs.
        LoadTable<Table_PcWeapon>("Table_PcWeapon2",
                                  combattest::TableText("table_pcweapon",
                                                        Weapon("LSword_Iron", "None", "LSword_Steel", {{"MoveUp", "10"}, {"MoveUpIncrease", "1"}}) +
                                                            "," + Weapon("LSword_Steel", "LSword_Iron", "LSword_Broad") + "," +
                                                            Weapon("LSword_Broad", "LSword_Steel", "None") + "," +
                                                            Weapon("Bow_Wooden", "None", "None")));
        LoadTable<Table_PcSymbol>("Table_PcSymbol2", combattest::TableText("table_pcsymbol", Symbol("Symbol_F_1", "Symbol_F_2") + "," +
                                                                                                  Symbol("Symbol_F_2", "None")));
        SC_UserInfo& account = GrowthAccount(0.0);
        account.Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
        for (const char* id : {"LSword_Iron", "LSword_Steel", "LSword_Broad", "Bow_Wooden"}) {
            // The values are level 1, level cap 100, no spare copies and not obtained. Tests
            // change single fields from this start.
            account.Weapons->TryAdd(id, SC_Equipment{id, 1, 100, 0.0, false});
        }
        account.Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
        for (const char* id : {"Symbol_F_1", "Symbol_F_2"}) {
            account.Symbols->TryAdd(id, SC_Equipment{id, 1, 100, 0.0, false});
        }
        // Owns the same two items that are equipped below, so the account is consistent before a
        // page draws it.
        Item(true, "LSword_Iron").Obtained = true;
        Item(false, "Symbol_F_1").Obtained = true;
        account.Common->Equip_Weapon_Seq = "LSword_Iron";
        account.Common->Equip_Symbol_Seq = "Symbol_F_1";
        PutHeroesOnTheField();
    }
    // Returns a reference into the live account, so a test can write state through it. The id must
    // be one already added, as the result of Find is dereferenced. An open page shows such a write
    // after its next Set, Set_UI or selection.
    SC_Equipment& Item(bool weapon, const std::string& id)
    {
        SC_UserInfo& account = *ServerInfo::Instance()->m_UserInfo;
        return *(weapon ? account.Weapons : account.Symbols)->Find(id);
    }
    SC_Common& Common() { return *ServerInfo::Instance()->m_UserInfo->Common; }
    // Clones the page, draws it from the account as it stands now and points path at it, so Text
    // and Enchant refer to the page opened last. Account changes meant for the first drawing must
    // come before this call.
    Menu_Equipment& Open(bool weapon)
    {
        // The casts give both branches one type, which the conditional operator needs since the
        // two page classes differ.
        Menu_Equipment& page = weapon ? static_cast<Menu_Equipment&>(Page<Menu_Weapon>(Menu_Weapon::TemplatePath))
                                      : static_cast<Menu_Equipment&>(Page<Menu_Symbol>(Menu_Symbol::TemplatePath));
        stepFrames();
        page.transform().setLocalPosition({});
        // Drops marks left by earlier steps, so what a test later finds in the list comes from
        // opening the page or from its own taps.
        ServerSaveBase::Clear_ServerSave();
        page.Set();
        stepFrames();
        path = PathOf(page.gameObject());
        return page;
    }
    std::string Text(const std::string& child) { return world().find(path + "/" + child)->getComponent<engine::ui::Label>()->text(); }
    std::string Enchant() { return path + "/Button_Enchant"; }
    std::string path;
};

TEST_F(EquipmentPageTest, ATapEnchantsOnceAndAHoldRepeatsFromFourTenthsOfASecond)
{
    // A tap and a 0.3 s hold stay below the 0.4 s threshold and give one level. The 0.95 s hold
    // gives that first level plus six repeats in the remaining 0.55 s.
    const struct {
        double seconds;
        std::uint64_t levels;
    } cases[] = {{0.0, 1}, {0.3, 1}, {0.95, 7}};
    for (const auto& c : cases) {
        // Level and stones are reset for each case, so the cases don't add up. A hundred stones at
        // one a level are far more than seven steps use, so a lack of stones can't end the hold
        // early.
        Item(true, "LSword_Iron").Level = 1;
        Common().Money_WeaponStone = 100.0;
        Open(true);
        ASSERT_TRUE(c.seconds == 0.0 ? ui.tap(Enchant()) : ui.hold(Enchant(), c.seconds));
        // Runs on after the release: a repeat that failed to stop would show up as extra levels.
        stepFrames(30);
        EXPECT_EQ(Item(true, "LSword_Iron").Level, 1 + c.levels) << c.seconds;
        EXPECT_DOUBLE_EQ(Common().Money_WeaponStone, 100.0 - static_cast<double>(c.levels)) << c.seconds;
    }
}

TEST_F(EquipmentPageTest, StonesForThreeLevelsGiveThreeThenTheToastStopsTheHold)
{
    // Three stones at one a level take the weapon from level 1 to 4, and the next step finds none
    // left.
    Common().Money_WeaponStone = 3.0;
    Menu_Equipment& page = Open(true);
    ASSERT_TRUE(ui.press(Enchant()));
    for (int i = 0; i < 120; ++i) {
        stepFrames(1);
    }
    EXPECT_EQ(Item(true, "LSword_Iron").Level, 4u);
    EXPECT_EQ(Toast(), "무기석 부족");
    // Checked while the finger is still down, so it is the lack of stones that ended the repeat
    // and not the release.
    EXPECT_FALSE(page.m_Hold->Running());
    EXPECT_FALSE(page.bLevelUpPress);
    ui.release();
}

TEST_F(EquipmentPageTest, AtTheCapTheCostReadsMaxAndEveryStepToasts)
{
    // Level equals the cap and there are no stones either. The toast expected below is the one for
    // the cap, so the cap has to be tested before the stones.
    Item(true, "LSword_Iron").Level = 100;
    Common().Money_WeaponStone = 0.0;
    Open(true);
    EXPECT_EQ(Text("Button_Enchant/Label_NeedStone"), "MAX");
    const engine::Color red = world().find(path + "/Button_Enchant/Label_NeedStone")->getComponent<engine::ui::Label>()->color();
    // Compares two channels instead of an exact colour, so the shade of red may change freely.
    EXPECT_GT(red.r, red.g);
    ASSERT_TRUE(ui.tap(Enchant()));
    EXPECT_EQ(Toast(), Menu_Equipment::MaxLevelText);
    EXPECT_EQ(Item(true, "LSword_Iron").Level, 100u);
}

TEST_F(EquipmentPageTest, MoveSpeedStopsGrowingAtLevelOneHundred)
{
    Item(true, "LSword_Iron").Level = 100;
    Open(true);
    // Rows: Attack, CriticalDamage, MoveSpeed, then the monster row.
    const std::string at100 = Text("Stats/Stat_2/Value");
    EXPECT_EQ(Text("Stats/Stat_2/Next"), "만렙");
    EXPECT_EQ(Text("Stats/Stat_3/Value"), "1마리");
    EXPECT_EQ(Text("Stats/Stat_3/Next"), "");
    // Level 120 needs a cap above 100 to be a valid state, hence the cap of 150 on the next line.
    // Growth of 1 a level without a stop would change the text after Set_UI redraws it.
    Item(true, "LSword_Iron").Level = 120;
    Item(true, "LSword_Iron").MaxLevel = 150;
    Menu_Weapon::Instance()->Set_UI();
    EXPECT_EQ(Text("Stats/Stat_2/Value"), at100);
}

// The two pages differ in their stones, sections, quests and toasts.
TEST_F(EquipmentPageTest, TheWeaponAndSymbolPagesDifferOnlyInTheirKind)
{
    const struct {
        bool weapon;
        const char* id;
        eServerSave section;
        ePurpose quest;
        ePurpose equipQuest;
        const char* lack;
        const char* other;
    } cases[] = {{true, "LSword_Iron", eServerSave::a3_Weapon, ePurpose::Tutorial14, ePurpose::Tutorial08, "무기석 부족", "LSword_Steel"},
                 {false, "Symbol_F_1", eServerSave::a4_Symbol, ePurpose::Tutorial15, ePurpose::Tutorial10, "각인석 부족", "Symbol_F_2"}};
    for (const auto& c : cases) {
        // One stone of the page's own kind and none of the other: a page that spent the wrong
        // currency would fail the first tap. That tap uses up the stone, so the second one must
        // show the lack toast.
        Common().Money_WeaponStone = c.weapon ? 1.0 : 0.0;
        Common().Money_SymbolStone = c.weapon ? 0.0 : 1.0;
        Menu_Equipment& page = Open(c.weapon);
        ASSERT_TRUE(ui.tap(Enchant()));
        EXPECT_EQ(Item(c.weapon, c.id).Level, 2u);
        const auto& marked = ServerSaveBase::list_serversave();
        // Searched for instead of compared as a list, so the order of the marks after an enchant
        // is left open.
        EXPECT_NE(std::find(marked.begin(), marked.end(), c.section), marked.end());
        EXPECT_NE(std::find(marked.begin(), marked.end(), eServerSave::a6_Mission), marked.end());
        // The HUD keeps counting through both cases. The four quest purposes differ, so 1 is the
        // right total in either round.
        EXPECT_EQ(hud->QuestCount(c.quest), 1);
        ASSERT_TRUE(ui.tap(Enchant()));
        EXPECT_EQ(Toast(), c.lack);

        // Equipping marks the kind's section and Common, where the equipped id lives.
        Item(c.weapon, c.other).Obtained = true;
        // Removes the marks of the enchant, because the comparison after equipping is for the
        // exact list, order included.
        ServerSaveBase::Clear_ServerSave();
        page.SelectCard(c.other);
        EXPECT_TRUE(page.dic_EquipmentCard[c.other]->go_Equip->activeSelf());
        ASSERT_TRUE(ui.tap(PathOf(*page.dic_EquipmentCard[c.other]->go_Equip)));
        EXPECT_EQ(c.weapon ? Common().Equip_Weapon_Seq : Common().Equip_Symbol_Seq, c.other);
        EXPECT_FALSE(page.dic_EquipmentCard[c.other]->go_Equip->activeSelf());
        EXPECT_TRUE(page.dic_EquipmentCard[c.other]->go_Equiped->activeSelf());
        // The item worn before must lose its marker too, so equipping has to refresh more than the
        // tapped card.
        EXPECT_FALSE(page.dic_EquipmentCard[c.id]->go_Equiped->activeSelf());
        EXPECT_EQ(ServerSaveBase::list_serversave(), (std::vector<eServerSave>{c.section, eServerSave::a1_Common}));
        EXPECT_EQ(hud->QuestCount(c.equipQuest), 1);
    }
}

TEST_F(EquipmentPageTest, ASecondOpeningReusesTheSameCardsInTheSameOrder)
{
    Menu_Equipment& page = Open(true);
    // Keeps the card pointers, since equal ids alone would not tell a reused card from a newly
    // built one.
    std::vector<WeaponCard*> first;
    for (const char* id : {"LSword_Iron", "LSword_Steel", "LSword_Broad", "Bow_Wooden"}) {
        first.push_back(page.dic_EquipmentCard.at(id));
    }
    page.Set();
    // Cards added again by the second Set would raise this count above four.
    EXPECT_EQ(page.Grid_WeaponList->transform().childCount(), 4);
    int i = 0;
    for (const char* id : {"LSword_Iron", "LSword_Steel", "LSword_Broad", "Bow_Wooden"}) {
        EXPECT_EQ(page.dic_EquipmentCard.at(id), first[static_cast<std::size_t>(i)]);
        // The dictionary says nothing about placement, so the grid's children are compared as
        // well: they follow the order of the table rows.
        EXPECT_EQ(page.Grid_WeaponList->transform().getChild(i)->gameObject().getComponent<WeaponCard>(), first[static_cast<std::size_t>(i)]);
        ++i;
    }
}

// The card's face takes its touches: a tap selects the card and a drag on it scrolls the list, which
// before reached only the card's root below the face.
TEST_F(EquipmentPageTest, ACardsFaceTakesATapAndADragOfItsList)
{
    // Two rows of cards, more than the list's view holds.
    std::string rows;
    // Makes the three swords and Bow_3 to Bow_7. The table is loaded again before Open so that the
    // page builds its list from these eight rows.
    for (int i = 0; i < 8; ++i) {
        const std::string id = i < 3 ? std::vector<std::string>{"LSword_Iron", "LSword_Steel", "LSword_Broad"}[static_cast<std::size_t>(i)]
                                     : "Bow_" + std::to_string(i);
        rows += (i > 0 ? "," : "") + Weapon(id, "None", "None");
        ServerInfo::Instance()->m_UserInfo->Weapons->TryAdd(id, SC_Equipment{id, 1, 100, 0.0, false});
    }
    LoadTable<Table_PcWeapon>("Table_PcWeapon2", combattest::TableText("table_pcweapon", rows));
    Menu_Equipment& page = Open(true);
    const std::string card = path + "/WeaponList/Grid/LSword_Steel/BG";
    // Ownership changes after the page was drawn, so Set must run again before the card can offer
    // its equip button.
    Item(true, "LSword_Steel").Obtained = true;
    page.Set();
    stepFrames();
    ASSERT_TRUE(ui.canTap(card));
    ASSERT_TRUE(ui.tap(card));
    EXPECT_EQ(WeaponCard::Selected_WeaponCard(), "LSword_Steel");
    EXPECT_TRUE(ui.canTap(path + "/WeaponList/Grid/LSword_Steel/Button_Equip"));

    engine::Transform& list = page.ScrollView_WeaponList->transform();
    const float before = list.localPosition().y;
    // (The selected card's centre is its equip button.)
    ASSERT_TRUE(ui.drag(path + "/WeaponList/Grid/LSword_Broad/BG", {0.0f, 120.0f}, 6, false));
    // Asks for more than 20 of the 120 units dragged, which leaves room for a start threshold. The
    // finger is still down and is lifted on the next line.
    EXPECT_GT(list.localPosition().y, before + 20.0f);
    ui.release();
}

class CompositeTest : public EquipmentPageTest {
protected:
    // Selects the card first, as the page's composite button works on the selected item. It uses
    // EXPECT_TRUE because the ASSERT macros can't be used in a function that returns a value.
    WeaponComposite& OpenComposite(const std::string& id)
    {
        Menu_Equipment& page = Open(true);
        page.SelectCard(id);
        EXPECT_TRUE(ui.tap(path + "/Button_Composite"));
        stepFrames();
        WeaponComposite& popup = *WeaponComposite::Instance();
        popupPath = PathOf(popup.gameObject());
        return popup;
    }
    std::string popupPath;
};

TEST_F(CompositeTest, TwoTriesAtCapOneHundredHaveChancesOneHundredAndNinety)
{
    // A try takes five copies, so 12 copies allow two tries and leave 2.
    Item(true, "LSword_Iron").Amount = 12.0;
    WeaponComposite& popup = OpenComposite("LSword_Iron");
    ASSERT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.CompositeCount, 2);
    EXPECT_EQ(popup.label_count->text(), "2");
    EXPECT_EQ(WeaponComposite::Chance(100), 100);
    // The second try is made at the cap the first one raised, 105, so its chance is 90. The values
    // checked here and at 145 fit 100 - 2 * (cap - 100).
    EXPECT_EQ(WeaponComposite::Chance(105), 90);
    // Rolls run 1..99: 99 passes the chance 100, 90 passes 90 and 91 would not.
    RandomSource::Script({1.0, 89.0 / 98.0});  // rolls 99 and 90
    ASSERT_TRUE(ui.tap(popupPath + "/Button_Composite"));
    EXPECT_EQ(Item(true, "LSword_Iron").MaxLevel, 110u);
    EXPECT_EQ(Item(true, "LSword_Iron").Amount, 2.0);
    // Each of the two successes adds 5 to the cap, and each try yields one Steel, which also
    // becomes owned.
    EXPECT_EQ(Item(true, "LSword_Steel").Amount, 2.0);
    EXPECT_TRUE(Item(true, "LSword_Steel").Obtained);
    EXPECT_EQ(Toast(), "만렙이 110되었습니다.");
    EXPECT_EQ(popup.CompositeCount, 0);

    // Five copies give exactly one try. The account was changed directly, so popup.Set has to read
    // it again before the tap.
    Item(true, "LSword_Iron").Amount = 5.0;
    Item(true, "LSword_Iron").MaxLevel = 105;
    popup.Set(true);
    RandomSource::Script({90.0 / 98.0});  // roll 91 at chance 90
    ASSERT_TRUE(ui.tap(popupPath + "/Button_Composite"));
    EXPECT_EQ(Item(true, "LSword_Iron").MaxLevel, 105u);
    EXPECT_EQ(Toast(), WeaponComposite::FailText);
}

TEST_F(CompositeTest, CapOneFortyFiveReachesOneFiftyAndAtOneFiftyNothingIsGained)
{
    Item(true, "LSword_Iron").Amount = 5.0;
    Item(true, "LSword_Iron").MaxLevel = 145;
    WeaponComposite& popup = OpenComposite("LSword_Iron");
    EXPECT_EQ(WeaponComposite::Chance(145), 10);
    // The scripted value v becomes the roll 1 + 98 * v, here 10. It equals the chance, and an
    // equal roll still passes.
    RandomSource::Script({9.0 / 98.0});  // roll 10
    ASSERT_TRUE(ui.tap(popupPath + "/Button_Composite"));
    EXPECT_EQ(Item(true, "LSword_Iron").MaxLevel, 150u);
    EXPECT_EQ(Toast(), "만렙이 150되었습니다.");

    Item(true, "LSword_Iron").Amount = 10.0;
    popup.Set(true);
    EXPECT_EQ(popup.label_probability->text(), Menu_Equipment::NoMoreCapText);
    const std::string before = Toast();
    // Both values give roll 1, the lowest there is, so the unchanged cap below comes from the
    // limit of 150 and not from bad luck.
    RandomSource::Script({0.0, 0.0});
    ASSERT_TRUE(ui.tap(popupPath + "/Button_Composite"));
    EXPECT_EQ(Item(true, "LSword_Iron").MaxLevel, 150u);
    EXPECT_EQ(Item(true, "LSword_Iron").Amount, 0.0);
    // One Steel from the first try and two from these: at the top cap copies are still turned into
    // the next item.
    EXPECT_EQ(Item(true, "LSword_Steel").Amount, 3.0);
    EXPECT_EQ(Toast(), before);  // no toast at the top cap
}

TEST_F(CompositeTest, FourCopiesAllowNoTry)
{
    // One copy short of a try: 4 / 5 rounds down to 0.
    Item(true, "LSword_Iron").Amount = 4.0;
    WeaponComposite& popup = OpenComposite("LSword_Iron");
    EXPECT_EQ(popup.MaxCount, 0);
    EXPECT_EQ(popup.label_count->text(), "0");
    EXPECT_FALSE(popup.goOk->activeSelf());
    EXPECT_TRUE(popup.goNotOk->activeSelf());
    popup.OnClick_Plus();
    popup.OnClick_Minus();
    // A second minus at zero shows that the count doesn't go negative.
    popup.OnClick_Minus();
    EXPECT_EQ(popup.CompositeCount, 0);
}

TEST_F(CompositeTest, TheLastItemAtTheTopCapIsRefusedByThePageButReachedByNext)
{
    // Broad ends the chain and has the top cap, so five copies could bring neither a next item nor
    // a higher cap.
    Item(true, "LSword_Broad").MaxLevel = 150;
    Item(true, "LSword_Broad").Amount = 5.0;
    Menu_Equipment& page = Open(true);
    page.SelectCard("LSword_Broad");
    ASSERT_TRUE(ui.tap(path + "/Button_Composite"));
    EXPECT_EQ(Toast(), Menu_Equipment::NoMoreCapText);
    // Accepts both a popup that was never created and one that is hidden.
    ASSERT_TRUE(WeaponComposite::Instance() == nullptr || !WeaponComposite::Instance()->gameObject().activeSelf());

    page.SelectCard("LSword_Steel");
    ASSERT_TRUE(ui.tap(path + "/Button_Composite"));
    WeaponComposite& popup = *WeaponComposite::Instance();
    // Steel opens the popup even with no copies. Next then follows the chain to Broad without the
    // page's refusal, and moves the page's selection along with it.
    popup.Next();
    EXPECT_EQ(WeaponCard::Selected_WeaponCard(), "LSword_Broad");
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.label_probability->text(), Menu_Equipment::NoMoreCapText);
    // Broad's five copies still count as one try here.
    EXPECT_EQ(popup.CompositeCount, 1);
    popup.OnPre();
    EXPECT_EQ(WeaponCard::Selected_WeaponCard(), "LSword_Steel");
}

}  // namespace
