// The login-time upkeep of the collections against the shipped tables: a new account's entries, the
// catch-up of rows added later (each marking only its section), and rows or names that do not match.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UpkeepTestSupport.h"
#include "account/SectionTwins.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/eWeaponGrade.h"
#include "framework/EnumNames.h"

namespace {

using upkeeptest::UpkeepTest;

// Runs the login-time upkeep on accounts that lack data and checks what is filled in and which
// sections are reported for saving. The first test starts from an empty account, the second
// downloads documents with one part removed, and the third calls the separate checks directly with
// data that fits no table row. Expected counts are partly recomputed from the shipped tables and
// partly fixed numbers, so a change to the tables can call for a change here.
class UpkeepCollectionsTest : public UpkeepTest {};

TEST_F(UpkeepCollectionsTest, ANewAccountGetsEveryCollectableRowWithTheStartingItemsOwned)
{
    // Every section pointer starts out null, so the upkeep has to create the sections as well as
    // their entries.
    Server().m_UserInfo = std::make_shared<SC_UserInfo>();
    const std::vector<eServerSave> changes = Server().RunUpkeep(upkeeptest::DuelSeason);
    using S = eServerSave;
    // Mail and ChapterRewardInfo are left out because the upkeep does not create them; both are
    // confirmed to be null further down.
    EXPECT_EQ(changes, (std::vector<S>{S::a1_Common, S::a2_PC, S::a3_Weapon, S::a4_Symbol, S::a5_Relic, S::a6_Mission,
                                       S::a8_Inventory, S::a9_Adventure, S::a10_SeasonPass, S::a12_Shop}));
    const SC_UserInfo& account = *Server().m_UserInfo;

    ASSERT_EQ(account.PC->size(), 24u);
    for (const SC_PC& pc : *account.PC) {
        SCOPED_TRACE(pc.CardIndex);
        // Hero 13 is the one owned, equipped and auto-joining hero of a new account.
        const bool starting = pc.CardIndex == 13;
        EXPECT_EQ(pc.Level, 1);
        EXPECT_EQ(pc.TranscendLevel, 0);
        EXPECT_EQ(pc.Obtained, starting);
        EXPECT_EQ(pc.Equip, starting);
        EXPECT_EQ(pc.AutoJoin, starting);
        // Three actives each; the main hero 13 only the four passives marked IncludeMain, the rest all twelve.
        EXPECT_EQ(pc.Skills.Count(), starting ? 7u : 15u);
        // MoveSpeed is one of the passives that hero 13 does not get, which shows that the right
        // ones were left out and not just the right number.
        EXPECT_EQ(pc.Skills.ContainsKey("MoveSpeed"), !starting);
        EXPECT_TRUE(pc.Skills.ContainsKey("Attack"));
    }
    EXPECT_TRUE(account.PC->at(12).Skills.ContainsKey("Ekard_Evolution"));

    // Weapons only where an enchant costs stones; every symbol and relic.
    std::size_t stoneWeapons = 0;
    // Each table row is tested in both directions: Stone of 1 or more demands an entry, a lower
    // value forbids one. The count check that follows then rules out weapons that have no row.
    for (const auto& [weapon, row] : Table_PcWeapon::Instance()->dic_PcWeapon) {
        stoneWeapons += row.Stone >= 1 ? 1 : 0;
        EXPECT_EQ(account.Weapons->ContainsKey(std::string(*EnumToName(weapon))), row.Stone >= 1);
    }
    EXPECT_EQ(account.Weapons->Count(), stoneWeapons);
    EXPECT_FALSE(account.Weapons->ContainsKey("Bow_Wooden"));
    for (const auto* map : {account.Weapons.get(), account.Symbols.get()}) {
        for (const auto& [name, item] : *map) {
            EXPECT_EQ(item.EquipmentID, name);
            EXPECT_EQ(item.Level, 1u);
            EXPECT_EQ(item.MaxLevel, 100u);
            // One weapon and one symbol start as owned, the same two that a new Common section has
            // equipped.
            EXPECT_EQ(item.Obtained, name == "LSword_Iron" || name == "Symbol_F_1") << name;
        }
    }
    EXPECT_EQ(account.Symbols->Count(), 35u);
    EXPECT_EQ(account.Relics->Count(), 35u);
    // Relics begin at level 0, while weapons and symbols begin at level 1.
    EXPECT_EQ(account.Relics->Find("Relic_HP")->Level, 0);

    EXPECT_EQ(account.Missions->DailyMission.size(), 13u);
    EXPECT_EQ(account.Missions->Achievement.size(), 14u);
    EXPECT_EQ(account.Inventory->Dic_Inventory.Count(), 47u);
    EXPECT_EQ(account.Inventory->Dic_Inventory.begin()->first, "WeaponBox_CBA");
    EXPECT_EQ(account.Adventure->Find("TimeAttack")->size(), 12u);
    EXPECT_EQ(account.Adventure->Find("GolVolAttack")->size(), 12u);
    EXPECT_EQ(account.SeasonPass->Season, upkeeptest::PassSeason);
    EXPECT_EQ(account.SeasonPass->Step, 1);
    // The hero store runs until the next midnight, whatever the time of day at Now.
    EXPECT_EQ(account.Shop->HeroStore_RemainTime, upkeeptest::Now.Date().AddDays(1));
    const Table_Player& heroes = *Table_Player::Instance();
    const int offers[] = {account.Shop->HeroID1, account.Shop->HeroID2, account.Shop->HeroID3, account.Shop->HeroID4};
    for (int slot = 0; slot < 4; ++slot) {
        // Offers are drawn per slot, so the hero itself is not fixed, but its Job must match the
        // slot: slot 0 holds Job 1, slot 3 holds Job 4.
        const PlayerData* row = heroes.Get_PlayerData(offers[slot]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Job, slot + 1);
    }
    EXPECT_FALSE(account.Mail);
    EXPECT_FALSE(account.ChapterRewardInfo);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(UpkeepCollectionsTest, ARowAddedLaterIsCaughtUpAndMarksOnlyItsSection)
{
    // An account made before the row existed is one without its entry.
    struct Case {
        const char* name;
        std::function<void(SC_UserInfo&)> drop;
        // Section numbers expected to be marked, for example 2 for a2_PC.
        std::vector<int> saved;
    };
    const auto erase = [](auto& list, auto pred) { list.erase(std::remove_if(list.begin(), list.end(), pred), list.end()); };
    // Copies every entry but one, in the existing order, so the removed entry is the sole
    // difference.
    const auto without = [](auto& map, const std::string& key) {
        std::remove_reference_t<decltype(map)> kept;
        for (const auto& [name, value] : map) {
            if (name != key) {
                kept.TryAdd(name, value);
            }
        }
        // The dictionary keeps its keys const, so it is built again in place.
        std::destroy_at(&map);
        // Between the two calls no live object exists at this address, so nothing may touch the
        // map until it has been constructed again.
        std::construct_at(&map, std::move(kept));
    };
    // The case that drops a hero and a skill expects a single 2, as two repairs in one section
    // mark it once. The last case drops nothing and must mark nothing, which shows that the other
    // marks come from the dropped entries.
    const Case cases[] = {
        {"a hero", [&](SC_UserInfo& a) { erase(*a.PC, [](const SC_PC& pc) { return pc.CardIndex == 24; }); }, {2}},
        {"a passive skill", [&](SC_UserInfo& a) { without(a.PC->at(4).Skills, "VampireBlood"); }, {2}},
        {"a hero and a skill", [&](SC_UserInfo& a) {
             erase(*a.PC, [](const SC_PC& pc) { return pc.CardIndex == 24; });
             without(a.PC->at(4).Skills, "VampireBlood");
         }, {2}},
        {"a weapon", [&](SC_UserInfo& a) { without(*a.Weapons, "LSword_Moon"); }, {3}},
        {"a symbol", [&](SC_UserInfo& a) { without(*a.Symbols, "Symbol_R_5"); }, {4}},
        {"a relic", [&](SC_UserInfo& a) { without(*a.Relics, "Relic_GolVolHP"); }, {5}},
        {"a daily mission", [&](SC_UserInfo& a) { a.Missions->DailyMission.pop_back(); }, {6}},
        {"an achievement", [&](SC_UserInfo& a) { a.Missions->Achievement.erase(a.Missions->Achievement.begin()); }, {6}},
        {"an inventory kind", [&](SC_UserInfo& a) { without(a.Inventory->Dic_Inventory, "VoltLarge"); }, {8}},
        {"a gold-raid stage", [&](SC_UserInfo& a) { a.Adventure->Find("GolVolAttack")->pop_back(); }, {9}},
        {"nothing", [](SC_UserInfo&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each case keeps the removals from adding up.
        const std::shared_ptr<SC_UserInfo> account = UpToDateAccount();
        c.drop(*account);
        const SC_UserInfo_ServerRead document = DocumentOf(*account);
        // The document is taken first; clearing the live account then makes the download build
        // everything from that document.
        Server().m_UserInfo = nullptr;
        EXPECT_EQ(Download(Reply(document)), c.saved);
        // Caught up: the entry is back, not owned.
        SC_UserInfo& live = *Server().m_UserInfo;
        EXPECT_EQ(live.PC->size(), 24u);
        // account lost its weapon in the "a weapon" case, so the caught-up account must hold one
        // more than it; in the other cases the counts are equal. Wrapping the name in std::string
        // compares the text instead of the pointers.
        EXPECT_EQ(live.Weapons->Count(), account->Weapons->Count() + (std::string(c.name) == "a weapon" ? 1 : 0));
        EXPECT_EQ(live.Inventory->Dic_Inventory.Count(), 47u);
        EXPECT_TRUE(live.PC->at(4).Skills.ContainsKey("VampireBlood"));
        EXPECT_EQ(live.Adventure->Find("GolVolAttack")->size(), 12u);
        // Added heroes go to the end of the list, so in the cases that drop hero 24 this is the
        // restored one.
        EXPECT_FALSE(live.PC->back().Obtained);
    }
}

TEST_F(UpkeepCollectionsTest, RowsAndNamesThatDoNotMatchAreSkippedAndLogged)
{
    Server().m_UserInfo = std::make_shared<SC_UserInfo>();
    // Has to run first: it creates the Common section whose equipped weapon is overwritten below.
    Server().Check_Common(upkeeptest::DuelSeason);
    SC_UserInfo& account = *Server().m_UserInfo;
    // A starting weapon whose row costs no stones, a hero the table no longer has.
    account.Common->Equip_Weapon_Seq = "Bow_Wooden";
    account.PC = std::make_shared<SC_UserInfo::PCList>();
    SC_PC gone;
    gone.CardIndex = 99;
    account.PC->push_back(gone);

    // Still reports a change, because the table's other weapons are added even though the equipped
    // one is skipped.
    EXPECT_TRUE(Server().Check_Weapon());
    EXPECT_FALSE(account.Weapons->ContainsKey("Bow_Wooden"));
    // With Bow_Wooden skipped, no other weapon is marked as owned in its place.
    EXPECT_TRUE(std::none_of(account.Weapons->begin(), account.Weapons->end(),
                             [](const auto& entry) { return entry.second.Obtained; }));
    EXPECT_TRUE(Server().Check_PC());        // the table's 24 heroes are added
    EXPECT_TRUE(Server().Check_PCSkill());   // and get their skills; hero 99 is skipped
    // Hero 99 was put in before the table's heroes, so it sits at position 0, still without
    // skills.
    EXPECT_TRUE(account.PC->at(0).Skills.Empty());
    // The unknown hero is kept: 1 + 24 = 25.
    EXPECT_EQ(account.PC->size(), 25u);

    // Hero-store slots outside 1 to 4 and grades without heroes change nothing.
    std::vector<eServerSave> changes;
    // Fills the offers first, so that the Set_Card calls below have a value they could wrongly
    // replace.
    Server().Check_Shop(changes);
    const int offer = account.Shop->HeroID1;
    // Slots 0 and 5 lie just outside the range and get a real hero list; the third call has a
    // valid slot but an empty list.
    Server().Set_Card(0, Table_Player::Instance()->Get_list_PlayerData({eWeaponGrade::F}));
    Server().Set_Card(5, Table_Player::Instance()->Get_list_PlayerData({eWeaponGrade::F}));
    Server().Set_Card(1, {});
    EXPECT_EQ(account.Shop->HeroID1, offer);
    // The mismatches set up above add up to five: the weapon, hero 99, two slots and one empty
    // list.
    EXPECT_EQ(errorLines().size(), 5u);
}

}  // namespace
