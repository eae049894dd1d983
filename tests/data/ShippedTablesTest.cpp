// The shipped design tables: every table text in assets/tables/ loads through the table holder
// without an error line, a column-check line or an enumeration name that names no value, and the
// rows that the other subsystems rely on are there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/MyValue.h"
#include "data/TableBase.h"
#include "data/TableRegistry.h"
#include "data/Table_Achievement.h"
#include "data/Table_Attendance.h"
#include "data/Table_Chapter.h"
#include "data/Table_DailyMission.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_Item.h"
#include "data/Table_Leveling.h"
#include "data/Table_Localization.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_ProfileSet.h"
#include "data/Table_Quest.h"
#include "data/Table_Relic.h"
#include "data/Table_SeasonPass.h"
#include "data/Table_Shop.h"
#include "data/Table_ShopDrawlots.h"
#include "data/Table_Skill.h"
#include "data/Table_SkillItem.h"
#include "data/Table_TimeAttack.h"
#include "data/Table_UserLevel.h"
#include "data/Table_WeaponSkill.h"
#include "data/eMonster.h"
#include "engine/core/SceneObject.h"

namespace {

// The tests share one idea: the constructor brings up the holder, and each test then reads the
// finished tables through their own Instance() calls. Checks use ASSERT where a later line would
// dereference or index the result, and EXPECT where the test can go on.
class ShippedTablesTest : public datatest::DataTest {
protected:
    ShippedTablesTest()
    {
        holder_ = TableBase::Instance();
    }

    std::vector<std::string> TableFiles() const
    {
        std::vector<std::string> names;
        // world() is not callable on a const fixture, hence the cast. Nothing is changed through
        // it here.
        const std::filesystem::path folder = const_cast<ShippedTablesTest*>(this)->world().resources().assetsFolder() / "tables";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // Other files may lie in the folder; they are skipped and do not count as tables.
            if (entry.path().extension() == ".json") {
                // The stem drops ".json", which leaves the form in which the registry stores its
                // asset names.
                names.push_back(entry.path().stem().string());
            }
        }
        // A directory iterator returns entries in no set order. The list is later compared element
        // by element with the registry, so the registry entries have to be in this same sorted
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<TableBase_Json*> Tables() const
    {
        // The tables are components on the holder's own object, so this finds them through the
        // base class without naming each one.
        return holder_->gameObject().getComponents<TableBase_Json>();
    }

    /// True when the text table has the key in both languages.
    static bool HasText(const std::string& key)
    {
        // Text keys carry the language as a suffix: a key "X" needs both "X_Korean" and
        // "X_English".
        const Table_Localization& texts = *Table_Localization::Instance();
        return texts.dic_Local.count(key + "_Korean") == 1 && texts.dic_Local.count(key + "_English") == 1;
    }

    TableBase* holder_ = nullptr;
};

// Compares three views of the tables: the files on disk, the registered classes and the components
// on the holder. Then it looks at how each table was read.
TEST_F(ShippedTablesTest, EveryTableLoadsCleanly)
{
    ASSERT_NE(holder_, nullptr);
    // The strength table reads its rows at first use.
    ASSERT_FALSE(Table_MonsterLeveling::Instance()->Get_list_LevelingData().empty());
    // Read after the strength table's first use, so that lines from its late loading are included.
    EXPECT_TRUE(KeyCheckLines().empty());
    // One failure per line, so a single run shows the text of each problem instead of a bare
    // count.
    for (const std::string& line : errorLines()) {
        ADD_FAILURE() << "error line: " << line;
    }
    std::vector<std::string> registered;
    for (const TableRegistry::Entry& entry : TableRegistry::Entries()) {
        registered.push_back(entry.assetName);
    }
    EXPECT_EQ(TableFiles(), registered) << "every table text needs a table class and every table class its text";
    // The comparison above works on names and would not notice a registered table that got no
    // component.
    ASSERT_EQ(Tables().size(), registered.size());
    for (const TableBase_Json* table : Tables()) {
        // Names the table in the failures below, which would otherwise give just a row or a
        // number.
        SCOPED_TRACE(table->m_json.name);
        EXPECT_TRUE(table->loadedToEnd());
        // A table that loads to its end with no rows would pass the check above, so the row count
        // is tested too.
        EXPECT_GT(table->rowsRead(), 0u);
        for (const UnknownEnumCell& cell : table->unknownEnumCells()) {
            ADD_FAILURE() << "row " << cell.row << ", column " << cell.column << ": \"" << cell.text
                          << "\" names no value";
        }
    }
    // The monster name is kept as text, so the scan for unknown enumeration cells above does not
    // cover it. It is converted here instead.
    for (const MonsterData& monster : Table_MonsterInfo::Instance()->list_basemonsterdata) {
        EXPECT_TRUE(EnumFromName<eMonster>(monster.Name)) << monster.MonsterTableID << " names no monster kind";
    }
}

TEST_F(ShippedTablesTest, HolderIsMadeOnceAndSurvivesSceneLoads)
{
    // A second call must return the same holder and not build another set of tables.
    EXPECT_EQ(TableBase::Instance(), holder_);
    world().registerScene("Next", [](engine::Scene&) {});
    ASSERT_TRUE(world().loadScene("Next"));
    // A frame runs before the comparison, so the holder has to outlast the first step of the new
    // scene and not just the load call.
    stepFrames(1);
    EXPECT_EQ(TableBase::Instance(), holder_);
    EXPECT_NE(Table_Player::Instance(), nullptr);
}

TEST_F(ShippedTablesTest, Heroes)
{
    const std::vector<PlayerData>& heroes = Table_Player::Instance()->list_PlayerData;
    ASSERT_EQ(heroes.size(), 24u);
    std::set<std::string> models;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const PlayerData& hero = heroes[i];
        SCOPED_TRACE(hero.Prefap);
        // Hero numbers have no gaps and follow the row order: the row at index 0 is hero 1, the
        // row at index 23 is hero 24.
        EXPECT_EQ(hero.Player, static_cast<int>(i) + 1);
        // Compares two truth values, so it fails if hero 13 is not the main hero and also if
        // another hero is.
        EXPECT_EQ(hero.Main, hero.Player == 13);
        EXPECT_GE(hero.Job, 1);
        EXPECT_LE(hero.Job, 4);
        // 101 to 135 are the active skills. The skill test expects those from 136 on to be
        // passive, so a hero may not list a passive skill here.
        for (const eSkill skill : {hero.eSkill1, hero.eSkill2, hero.eSkill3}) {
            EXPECT_GE(static_cast<int>(skill), 101);
            EXPECT_LE(static_cast<int>(skill), 135);
        }
        EXPECT_NE(Table_PcWeapon::Instance()->GetPcWeaponData(hero.ePcWeapon), nullptr);
        EXPECT_GT(hero.Drawlots, 0);
        EXPECT_GT(hero.TranscendAmount, 0);
        models.insert(hero.Prefap);
    }
    // The set drops repeated names, so 24 entries from 24 rows mean that no two heroes share a
    // model name. Lookups by model name depend on that.
    EXPECT_EQ(models.size(), 24u);
    EXPECT_EQ(Table_Player::Instance()->Get_PlayerData(13)->eSkill1, eSkill::Ekard_Evolution);
    // The skill may sit in any of the three slots; its position is left open.
    const PlayerData* last = Table_Player::Instance()->Get_PlayerData(24);
    EXPECT_TRUE(last->eSkill1 == eSkill::BlackFlower || last->eSkill2 == eSkill::BlackFlower ||
                last->eSkill3 == eSkill::BlackFlower);
    // The lookup takes weapon grades, and the hero's job number is cast to one. Each of the values
    // 1 to 4 must find at least one hero, or a draw of that grade would come up empty.
    for (int job = 1; job <= 4; ++job) {
        EXPECT_FALSE(Table_Player::Instance()->Get_list_PlayerData({static_cast<eWeaponGrade>(job)}).empty()) << job;
    }
}

TEST_F(ShippedTablesTest, Weapons)
{
    const Table_PcWeapon& table = *Table_PcWeapon::Instance();
    ASSERT_EQ(table.dic_PcWeapon.Count(), 57u);
    const std::set<std::string> prefixes = {"LSword", "Bow", "Priest"};
    // Together with the count of 57, this shows that the weapons are exactly the values 1 to 57,
    // without gaps or extra entries.
    for (int value = 1; value <= 57; ++value) {
        const PcWeaponData* weapon = table.GetPcWeaponData(static_cast<ePcWeapon>(value));
        ASSERT_NE(weapon, nullptr) << value;
        SCOPED_TRACE(weapon->ID);
        EXPECT_GE(static_cast<int>(weapon->Grade), 1);
        EXPECT_LE(static_cast<int>(weapon->Grade), 7);
        EXPECT_EQ(prefixes.count(weapon->Ani), 1u) << weapon->Ani;
        // Both sides are truth values: a weapon has a throw speed exactly when it is not a long
        // sword.
        EXPECT_EQ(weapon->ThrowSpeed > 0, weapon->Ani != "LSword");
        // Walk the combine chain forward: it ends in "None" without a loop.
        std::set<std::string> seen;
        const PcWeaponData* step = weapon;
        while (step->NextComposite != "None") {
            // insert() reports false for an ID already walked, for example on the second visit to
            // A in A, B, A. Without this stop the loop would run forever on such data.
            ASSERT_TRUE(seen.insert(step->ID).second) << "loop at " << step->ID;
            // A name that fits no weapon falls back to None, and the null check on the next line
            // guards the walk before the step is used.
            step = table.GetPcWeaponData(EnumFromName<ePcWeapon>(step->NextComposite).value_or(ePcWeapon::None));
            ASSERT_NE(step, nullptr);
            // A weapon that is the result of combining must have a Stone above 0, the same value
            // that decides below whether it may be drawn.
            EXPECT_GT(step->Stone, 0);
        }
        if (weapon->Stone == 0) {
            EXPECT_EQ(weapon->Drawlots, 0) << "a weapon without records cannot be drawn";
        }
    }
    EXPECT_GT(table.GetPcWeaponData(ePcWeapon::LSword_Iron)->Stone, 0);
    for (int grade = 3; grade <= 7; ++grade) {  // the weapon boxes reach C to R
        bool drawable = false;
        // One usable weapon per grade is enough. A grade whose weapons all lack Stone or Drawlots
        // would give a box with nothing to pick from.
        for (const auto& [key, weapon] : table.Get_dic_PcWeaponData({static_cast<eWeaponGrade>(grade)})) {
            drawable = drawable || (weapon->Stone > 0 && weapon->Drawlots > 0);
        }
        EXPECT_TRUE(drawable) << grade;
    }
}

TEST_F(ShippedTablesTest, SymbolsAndRelics)
{
    const Table_PcSymbol& symbols = *Table_PcSymbol::Instance();
    ASSERT_EQ(symbols.dic_PcSymbolData.Count(), 35u);
    // Seven grades with 5 symbols each make up the 35 counted above, so no symbol is left with a
    // grade outside 1 to 7.
    for (int grade = 1; grade <= 7; ++grade) {
        EXPECT_EQ(symbols.Get_PcSymbolDatas({static_cast<eWeaponGrade>(grade)}).Count(), 5u) << grade;
    }
    const Table_Relic& relics = *Table_Relic::Instance();
    ASSERT_EQ(relics.list_RelicData.size(), 35u);
    // Relic values start at 0, unlike the weapon values, which start at 1.
    for (int value = 0; value < 35; ++value) {
        EXPECT_NE(relics.Get_RelicData(static_cast<eRelic>(value)), nullptr) << value;
    }
    for (const RelicData& relic : relics.list_RelicData) {
        EXPECT_GE(static_cast<int>(relic.Grade), 2) << relic.RelicName;  // relic frames exist for D to A
        EXPECT_LE(static_cast<int>(relic.Grade), 5) << relic.RelicName;
    }
}

TEST_F(ShippedTablesTest, LevelCurves)
{
    const std::vector<LevelingData>& heroCurve = Table_Leveling::Instance()->list_LevelingData;
    const Table_UserLevel& accountLevels = *Table_UserLevel::Instance();
    constexpr std::size_t HeroLevelCap = 1500;
    // The curve must reach the hero level cap raised by one for each account level after the
    // first. With a last account level of 100, for example, that is 1500 + 100 - 1 = 1599 rows.
    EXPECT_GE(heroCurve.size(), HeroLevelCap + static_cast<std::size_t>(accountLevels.Get_LastLevel()) - 1);
    // Starts below 0 so that the first level may need 0 experience and still pass the strict
    // comparison.
    double previous = -1.0;
    for (const auto& [level, needExp] : accountLevels.dic_UserLevelTableData) {
        EXPECT_GT(needExp, previous) << level;
        previous = needExp;
    }
    const std::vector<MonsterLevelingData>& waves = Table_MonsterLeveling::Instance()->Get_list_LevelingData();
    // 20 * 5 * 15 * 3 = 4500 rows, plus one more, gives 4501.
    ASSERT_EQ(waves.size(), 20u * 5 * 15 * 3 + 1);
    // Starts at 1 because each row is compared with the one before it. The asserts stop at the
    // first bad row, so one slip in the data does not print thousands of failures.
    for (std::size_t i = 1; i < waves.size(); ++i) {
        ASSERT_GT(waves[i].HP, waves[i - 1].HP) << i;
        ASSERT_GT(waves[i].Attack, waves[i - 1].Attack) << i;
        ASSERT_GT(waves[i].DropGold, waves[i - 1].DropGold) << i;
    }
}

TEST_F(ShippedTablesTest, MonstersItemsAndTexts)
{
    const Table_MonsterInfo& monsters = *Table_MonsterInfo::Instance();
    std::set<std::string> kinds;
    for (const MonsterData& monster : monsters.list_basemonsterdata) {
        // Several rows may carry the same monster name, so distinct names are counted and not
        // rows.
        kinds.insert(monster.Name);
        EXPECT_FALSE(monster.listColorPow.empty()) << monster.Name;
        // The two columns must agree: a monster without a summon has count 0, and one that names a
        // summon has a count other than 0.
        EXPECT_EQ(monster.Summons == "None", monster.SummonsCount == 0) << monster.Name;
    }
    EXPECT_EQ(kinds.size(), 129u);

    const Table_Item& items = *Table_Item::Instance();
    // Five single kinds, to which the loop adds the range 17 to 67, so 56 kinds in total must have
    // an item row and texts.
    std::vector<int> kindsLookedUp = {76, 84, 85, 86, 87};
    for (int value = 17; value <= 67; ++value) {
        kindsLookedUp.push_back(value);
    }
    // Needed for the weapon name at the end of the test, which is expected in Korean. The key
    // checks in between look at both languages regardless.
    world().device().setSystemLanguage(engine::SystemLanguage::Korean);
    const Table_Localization& texts = *Table_Localization::Instance();
    const auto hasText = [&](const std::string& key) {
        return texts.dic_Local.count(key + "_Korean") == 1 && texts.dic_Local.count(key + "_English") == 1;
    };
    for (const int value : kindsLookedUp) {
        const ItemData* item = items.list_allFileData.Find(static_cast<eItem>(value));
        ASSERT_NE(item, nullptr) << value;
        EXPECT_TRUE(hasText(item->ItemName)) << item->ItemName;
        EXPECT_TRUE(hasText(item->ItemDescription)) << item->ItemDescription;
        // ItemMin and ItemMax mean different things by kind. For 21 to 52 they are grade numbers
        // and stay below 10; for 53 to 67 they are amounts and go above it. Kinds outside both
        // ranges get just the text checks.
        if (value >= 21 && value <= 52) {
            EXPECT_LT(item->ItemMax, 10) << "boxes hold grades";
            EXPECT_LE(item->ItemMin, item->ItemMax);
        }
        if (value >= 53 && value <= 67) {
            EXPECT_GT(item->ItemMax, 10) << "chests hold amounts";
            EXPECT_LE(item->ItemMin, item->ItemMax);
        }
    }
    for (const auto& [key, weapon] : Table_PcWeapon::Instance()->dic_PcWeapon) {
        EXPECT_TRUE(hasText(weapon.ID)) << weapon.ID;
    }
    for (const auto& [key, symbol] : Table_PcSymbol::Instance()->dic_PcSymbolData) {
        // Symbols are looked up by enumerator name. A value without a name becomes an empty key,
        // which then fails as a missing text.
        EXPECT_TRUE(hasText(std::string(EnumToName(key).value_or("")))) << static_cast<int>(key);
    }
    for (const RelicData& relic : Table_Relic::Instance()->list_RelicData) {
        EXPECT_TRUE(hasText(relic.RelicName)) << relic.RelicName;
        EXPECT_TRUE(hasText(relic.RelicDesc)) << relic.RelicDesc;
    }
    // The suffixes are joined in two steps: "PvP" becomes "PvP_Count", and the lookup then adds
    // the language, giving "PvP_Count_Korean".
    for (const char* purpose : {"MonsterKill", "BossKill", "SummonWeapon", "SummonSymbol", "SummonRelic", "SummonHero",
                                "UpgradeWeapon", "UpgradeSymbol", "UpgradeRelic", "UpgradeSkill", "UpgradeHero", "PvP",
                                "TimeAttack", "GolVolAttack", "ShowAD"}) {
        EXPECT_TRUE(hasText(std::string(purpose) + "_Count")) << purpose;
    }
    EXPECT_EQ(Table_PcWeapon::Instance()->GetPcWeaponData(ePcWeapon::LSword_Iron)->Get_WeaponName(), "철 장검");
}

TEST_F(ShippedTablesTest, Skills)
{
    Table_Skill& table = *Table_Skill::Instance();
    ASSERT_EQ(table.list_skilldata.size(), 47u);
    // The largest cool-down cut a hero can have: the stronger cool-down relic at its caps plus the
    // cool-down passive at its level cap. Every active skill must stay above it.
    double relicCut = 0.0;
    // Takes the stronger of the two relics and does not add them, so the limit below counts one
    // relic's effect.
    for (const eRelic relic : {eRelic::Relic_SkillCoolTimeDown, eRelic::Relic_Co_SkillCoolTimeDown}) {
        const RelicData* row = Table_Relic::Instance()->Get_RelicData(relic);
        ASSERT_NE(row, nullptr);
        // Evaluated at the highest level and the highest transcendence, since the worst case is
        // what matters here.
        relicCut = std::max(relicCut, row->Get_Value(row->MaxLv, row->TranscendenceMaxLv));
    }
    const SkillData* cut = table.Get_SkillData(eSkill::SkillCoolTimeDown);
    ASSERT_NE(cut, nullptr);
    // The passive contributes Value1 plus Value2 per level. With a relic cut of 10, Value1 = 2,
    // Value2 = 0.5 and a cap of 20, for example, the total is 10 + 2 + 0.5 * 20 = 22.
    const double largestCut = relicCut + cut->Value1 + cut->Value2 * static_cast<float>(cut->MaxLv);
    for (int value = 101; value <= 147; ++value) {
        const SkillData* skill = table.Get_SkillData(static_cast<eSkill>(value));
        ASSERT_NE(skill, nullptr) << value;
        SCOPED_TRACE(skill->SkillName);
        // The split lies at 136: 101 to 135 are active and 136 to 147 passive. That makes the 12
        // passive skills counted after the loop.
        EXPECT_EQ(skill->Passive, value >= 136);
        EXPECT_GT(skill->MaxLv, 0);
        EXPECT_GT(skill->BaseStone, 0u);
        EXPECT_TRUE(HasText(skill->SkillName));
        EXPECT_TRUE(HasText(skill->SkillDesc));
        if (!skill->Passive) {
            // For an active skill Value2 is the cool-down, whereas the passive above uses the same
            // column as its gain per level. Equality is not enough, because it would leave a
            // cool-down of exactly 0.
            EXPECT_GT(skill->Value2, largestCut) << "the cool-down could reach 0";
            EXPECT_GT(skill->CastingLen, 0.0f);
            EXPECT_FALSE(skill->Talk.empty());
        }
    }
    EXPECT_EQ(table.Get_AllPassiveSkillData().size(), 12u);
    for (const eEquipType kind : {eEquipType::a01_Weapon, eEquipType::s06_Volt}) {
        EXPECT_NE(Table_SkillItem::Instance()->Get_SkillitemData(kind), nullptr);
    }
    const Table_WeaponSkill& weaponSkills = *Table_WeaponSkill::Instance();
    for (int value = 0; value <= 36; ++value) {
        const eEquipType kind = static_cast<eEquipType>(value);
        EXPECT_NE(Table_SkillItem::Instance()->Get_SkillitemData(kind), nullptr) << value;
        const std::vector<WeaponSkillData>* levels = weaponSkills.Dic_WeaponSkillDmg.Find(kind);
        ASSERT_NE(levels, nullptr) << value;
        // The list must be exactly as long as the level cap: a shorter one would leave top levels
        // without a damage row.
        ASSERT_EQ(levels->size(), static_cast<std::size_t>(MyValue::MaxWeaponSkillLevel));
        for (const WeaponSkillData& level : *levels) {
            EXPECT_GT(level.Damage, 0.0f) << value;
        }
    }
}

TEST_F(ShippedTablesTest, MissionsAndAchievements)
{
    // Exactly one daily row per purpose the game counts for daily missions, paid in diamonds (the only
    // reward the mission screen pays).
    const std::set<ePurpose> counted = {ePurpose::MonsterKill,   ePurpose::BossKill,     ePurpose::SummonWeapon,
                                        ePurpose::SummonSymbol,  ePurpose::SummonRelic,  ePurpose::SummonHero,
                                        ePurpose::UpgradeWeapon, ePurpose::UpgradeSymbol, ePurpose::UpgradeSkill,
                                        ePurpose::PvP,           ePurpose::TimeAttack,   ePurpose::GolVolAttack,
                                        ePurpose::ShowAD};
    // A multiset keeps repeats, so the comparison below fails for a purpose that is missing, one
    // that is not counted, and one that has two rows.
    std::multiset<ePurpose> dailyPurposes;
    std::set<int> ids;
    for (const MissionCommon& row : Table_DailyMission::Instance()->list_DailyMissionData) {
        dailyPurposes.insert(row.Purpose);
        // insert() reports false for an ID that is already there, so this line is the duplicate
        // check as well as the collecting step.
        EXPECT_TRUE(ids.insert(row.ID).second) << row.ID;
        EXPECT_EQ(row.RewardType, eItem::Diamond);
        EXPECT_GT(row.Count, 0);
        EXPECT_GT(row.RewardAmount, 0u);
    }
    // The set is turned into a multiset with one entry per purpose, since the two container types
    // cannot be compared directly.
    EXPECT_EQ(dailyPurposes, std::multiset<ePurpose>(counted.begin(), counted.end()));

    // A ladder of steps 1..n with growing totals for each of the purposes 0 to 13.
    const Table_Achievement& achievements = *Table_Achievement::Instance();
    ASSERT_EQ(achievements.Get_AchievementDatas(true).size(), 14u);
    for (int value = 0; value <= 13; ++value) {
        const ePurpose purpose = static_cast<ePurpose>(value);
        // The number of steps comes from the table, so ladders may differ in length, but each one
        // needs at least one step.
        const int steps = achievements.Get_PurposeCount(purpose);
        ASSERT_GT(steps, 0) << value;
        // Starting at 0 forces the first goal to be positive; from then on each goal must be
        // higher than the last, for example 10, 50, 100.
        int previous = 0;
        for (int step = 1; step <= steps; ++step) {
            const MissionCommon* row = achievements.Get_AchievementData(purpose, step);
            ASSERT_NE(row, nullptr) << value << " step " << step;
            EXPECT_GT(row->Count, previous);
            EXPECT_EQ(row->RewardType, eItem::Diamond);
            previous = row->Count;
        }
    }
    // Showing ads counts for the daily missions but has no achievement ladder, so the lookup must
    // answer 0.
    EXPECT_EQ(achievements.Get_PurposeCount(ePurpose::ShowAD), 0);
}

TEST_F(ShippedTablesTest, GuideQuestsAndAttendance)
{
    const std::vector<QuestTableData>& quests = Table_Quest::Instance()->list_QuestData;
    ASSERT_FALSE(quests.empty());
    EXPECT_EQ(quests.front().ID, 1) << "a new account starts at quest 1";
    ASSERT_NE(Table_Quest::Instance()->Get_QuestData(101), nullptr) << "the upkeep moves quest 0 to 101";
    std::set<int> ids;
    // Lives on after the tutorial loop, where it marks the first row of the quests that follow.
    // The checks further down use it as the border between the two parts.
    std::size_t i = 0;
    // The tutorial: every tutorial purpose some part of the game counts (all but Tutorial25), in order,
    // with the tutorial's number as the id.
    for (int tutorial = 1; tutorial <= 31; ++tutorial) {
        if (tutorial == 25) {
            continue;
        }
        // Guards the access on the next line: a table that is too short ends the test here instead
        // of reading past its end.
        ASSERT_LT(i, quests.size());
        const QuestTableData& quest = quests[i++];
        EXPECT_EQ(quest.ID, tutorial);
        // Tutorial purposes follow the numbers 0 to 13 of the counted goals with an offset of 14:
        // tutorial 1 is purpose 15 and tutorial 31 is purpose 45.
        EXPECT_EQ(static_cast<int>(quest.Purpose), 14 + tutorial);
        EXPECT_FALSE(quest.Name.empty()) << quest.ID;
    }
    // The loop used 30 rows, 1 to 31 without 25, so this is the row at index 30. Quest 101 has to
    // come directly after the tutorial.
    EXPECT_EQ(quests[i].ID, 101);
    for (std::size_t j = 0; j < quests.size(); ++j) {
        const QuestTableData& quest = quests[j];
        SCOPED_TRACE(quest.ID);
        EXPECT_TRUE(ids.insert(quest.ID).second);
        EXPECT_GT(quest.Count, 0);
        EXPECT_GT(quest.RewardAmount, 0);
        // Kinds 1-16 go to the balances and 21-67 to the inventory; any other kind is not granted.
        const int kind = static_cast<int>(quest.RewardType);
        // The gap from 17 to 20 is intended: a quest that paid one of those kinds would give the
        // player nothing.
        EXPECT_TRUE((kind >= 1 && kind <= 16) || (kind >= 21 && kind <= 67)) << kind;
        // Rows past the tutorial must stay out of its id range and use one of the counted purposes
        // 0 to 13.
        if (j >= i) {
            EXPECT_GT(quest.ID, 100);
            EXPECT_LE(static_cast<int>(quest.Purpose), 13) << "a counted goal that nothing counts";
        }
    }

    const std::vector<AttendanceData>& days = Table_Attendance::Instance()->list_AttendanceData;
    ASSERT_FALSE(days.empty());
    for (std::size_t day = 0; day < days.size(); ++day) {
        const AttendanceData& row = days[day];
        SCOPED_TRACE(row.Day);
        // Days run from 1 without gaps in row order, so the row for a day sits at index day - 1.
        EXPECT_EQ(row.Day, static_cast<int>(day) + 1);
        EXPECT_GT(row.Amount, 0u);
        // The meaning of the ID column depends on the kind of goods: an enumerator name for
        // weapons, symbols and relics, a model name for heroes, and empty for the rest.
        switch (row.Goods) {
        case eItem::Weapon: {
            const PcWeaponData* weapon =
                Table_PcWeapon::Instance()->GetPcWeaponData(EnumFromName<ePcWeapon>(row.ID).value_or(ePcWeapon::None));
            ASSERT_NE(weapon, nullptr);
            EXPECT_GT(weapon->Stone, 0) << "only weapons with records can be granted";
            break;
        }
        case eItem::Symbol:
            EXPECT_TRUE(EnumFromName<ePcSymbol>(row.ID).has_value());
            break;
        case eItem::Relic:
            EXPECT_TRUE(EnumFromName<eRelic>(row.ID).has_value());
            break;
        case eItem::Hero:
            // The string_view selects the lookup by model name; the same method also accepts a
            // hero number.
            EXPECT_NE(Table_Player::Instance()->Get_PlayerData(std::string_view(row.ID)), nullptr);
            break;
        default:
            // An ID on goods that do not use one would point to a row entered with the wrong kind.
            EXPECT_EQ(row.ID, "");
            EXPECT_NE(row.Goods, eItem::None);
        }
    }
}

TEST_F(ShippedTablesTest, ChaptersAndSideModes)
{
    const std::vector<ChapterTableData>& sections = Table_Chapter::Instance()->list_ChapterTableData;
    ASSERT_EQ(sections.size(), 15u);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const ChapterTableData& row = sections[i];
        // Five chapters with three rows each. For index 7 the integer division gives chapter 7 / 3
        // + 1 = 3, and the next check gives stage limit (7 % 3 + 1) * 5 = 10.
        EXPECT_EQ(row.Chapter, static_cast<int>(i / 3) + 1);
        EXPECT_EQ(row.StageMax, static_cast<int>(i % 3 + 1) * 5);
        for (int repeat = 1; repeat <= 4; ++repeat) {
            EXPECT_NE(row.Get_RepeatReward(repeat).Type, eItem::None);
            EXPECT_GT(row.Get_RepeatReward(repeat).Amount, 0);
        }
    }

    // The stages and raids below store a row number of the strength table, so its size is the
    // upper limit for both.
    const std::size_t strengthRows = Table_MonsterLeveling::Instance()->Get_list_LevelingData().size();
    const std::vector<TimeAttackData>& timeAttack = Table_TimeAttack::Instance()->list_TimeAttackData;
    ASSERT_FALSE(timeAttack.empty());
    std::set<int> maps;
    for (std::size_t i = 0; i < timeAttack.size(); ++i) {
        const TimeAttackData& stage = timeAttack[i];
        EXPECT_EQ(stage.Index, static_cast<int>(i) + 1);
        EXPECT_GE(stage.Map, 1);
        EXPECT_LE(stage.Map, 6);
        maps.insert(stage.Map);
        EXPECT_GT(stage.Time, 0);
        // The cast to an unsigned type also catches negative numbers, because -1 turns into a huge
        // value and fails the comparison.
        EXPECT_LT(static_cast<std::size_t>(stage.MonsterLevelingIndex), strengthRows);
        EXPECT_TRUE(HasText(stage.Name)) << stage.Name;
        EXPECT_GT(stage.WeaponStone, 0u);
        // The first stage has no predecessor. Equal conditions are allowed, so two stages may
        // unlock together, but a later stage may not open before an earlier one.
        if (i > 0) {
            EXPECT_GE(stage.UnLockCondition, timeAttack[i - 1].UnLockCondition);
        }
    }
    // Map numbers lie between 1 and 6, so six distinct ones mean that none is left out.
    EXPECT_EQ(maps.size(), 6u) << "every time-attack scene is played";
    EXPECT_FALSE(timeAttack.front().IsLocked(1, 1, 1)) << "a new account can enter the first stage";
    const std::vector<GolVolAttackData>& raid = Table_GolVolAttack::Instance()->list_GolVolAttackData;
    ASSERT_FALSE(raid.empty());
    for (std::size_t i = 0; i < raid.size(); ++i) {
        EXPECT_EQ(raid[i].Index, static_cast<int>(i) + 1);
        EXPECT_GT(raid[i].Time, 0);
        EXPECT_LT(static_cast<std::size_t>(raid[i].MonsterLevelingIndex), strengthRows);
        EXPECT_FALSE(raid[i].Name.empty());
    }
    EXPECT_FALSE(raid.front().IsLocked(1, 1, 1));
}

TEST_F(ShippedTablesTest, Profiles)
{
    const Table_ProfileSet& table = *Table_ProfileSet::Instance();
    ASSERT_NE(table.Get_ProfileSetData(1), nullptr);
    // Frames and hero faces share one table, told apart by ItemType. The ids 1 and 501 are checked
    // by name here, so they must keep their kinds when rows are added.
    EXPECT_EQ(table.Get_ProfileSetData(1)->ItemType, eItem::Frame);
    ASSERT_NE(table.Get_ProfileSetData(501), nullptr);
    EXPECT_EQ(table.Get_ProfileSetData(501)->ItemType, eItem::Heroface);
    std::set<int> ids;
    int frames = 0;
    int faces = 0;
    for (const ProfileSetTableData& row : table.list_ProfileSetTableData) {
        EXPECT_TRUE(ids.insert(row.ID).second) << row.ID;
        EXPECT_FALSE(row.Icon.empty());
        if (row.ItemType == eItem::Heroface) {
            ++faces;
            // The icon of a face doubles as a hero's model name, so renaming a model in the hero
            // table breaks the matching profile row.
            EXPECT_NE(Table_Player::Instance()->Get_PlayerData(std::string_view(row.Icon)), nullptr) << row.Icon;
        } else {
            EXPECT_EQ(row.ItemType, eItem::Frame) << row.ID;
            ++frames;
        }
    }
    // The collection bonus table covers up to 24 items of a kind.
    EXPECT_LE(frames, 24);
    EXPECT_LE(faces, 24);
}

TEST_F(ShippedTablesTest, ShopDrawBonusAndSeasonPass)
{
    const Table_Shop& shop = *Table_Shop::Instance();
    EXPECT_FALSE(shop.Get_ShopDataList(eItem::Gold).empty());
    for (int id = 6; id <= 10; ++id) {  // the diamond packs with a first-purchase bonus
        ASSERT_NE(shop.Get_ShopData(id), nullptr) << id;
        EXPECT_EQ(shop.Get_ShopData(id)->Type, eItem::Diamond) << id;
    }
    // These kinds are looked up by kind and not by id, so each needs a shop row of its own.
    for (const eItem kind : {eItem::GoldPass, eItem::StarPass, eItem::SeasonPassPackage, eItem::UnlimitedBuffs}) {
        EXPECT_NE(shop.Get_ShopData(kind), nullptr) << static_cast<int>(kind);
    }
    // Every package sub-type once, under the package kind of its family.
    const std::vector<std::pair<std::string_view, eItem>> families = {
        {"Package_Limit", eItem::Package_Limit},   {"Package_Month", eItem::Package_Month},
        {"Package_30Days", eItem::Package_30Days}, {"Package_Weekly", eItem::Package_Weekly},
        {"Package_Daily", eItem::Package_Daily}};
    for (int value = 1; value <= 21; ++value) {
        const eItem_Sub sub = static_cast<eItem_Sub>(value);
        const std::string_view name = EnumToName(sub).value_or("");
        // Rows are counted instead of stopping at the first hit, because a sub-type sold twice is
        // as wrong as one that is missing.
        int rows = 0;
        for (const ShopTableData& row : shop.list_ShopData) {
            if (row.Type_Sub != sub) {
                continue;
            }
            ++rows;
            for (const auto& [prefix, kind] : families) {
                // Cuts the last character off the sub-type's name to get the family:
                // "Package_Daily" plus one digit becomes "Package_Daily". An empty name is
                // harmless: its size minus 1 wraps to a very large length, and substr limits it to
                // the end of the string.
                if (name.substr(0, name.size() - 1) == prefix) {
                    EXPECT_EQ(row.Type, kind) << name;
                }
            }
            // Only the limited family must state a purchase limit; the other packages are not
            // checked for one.
            if (row.Type == eItem::Package_Limit) {
                EXPECT_GT(row.Limit, 0) << name;
            }
        }
        EXPECT_EQ(rows, 1) << name;
    }
    // The rows behind the package notification must cost neither money nor diamonds.
    for (const ShopTableData* free : shop.Get_ShopDataPackageNotificationList()) {
        ASSERT_NE(free, nullptr);
        EXPECT_FALSE(free->IsCash());
        EXPECT_EQ(free->BuyDiamond, 0);
    }
    std::set<int> ids;
    std::set<std::string> products;
    for (const ShopTableData& row : shop.list_ShopData) {
        EXPECT_TRUE(ids.insert(row.ID).second) << row.ID;
        if (row.IsCash()) {
            // Product names are collected for cash rows alone, so rows bought another way may
            // leave theirs empty or share one without failing.
            EXPECT_TRUE(products.insert(row.GoogleID).second) << row.GoogleID;
            // A cash row must have no second way to pay, neither by watching an ad nor with
            // diamonds.
            EXPECT_FALSE(row.BuyAD);
            EXPECT_EQ(row.BuyDiamond, 0) << row.ID;
        }
    }

    // Each draw kind's bonus levels 1..n; every level's grades find rows that can be drawn.
    const Table_ShopDrawlots& bonus = *Table_ShopDrawlots::Instance();
    for (int value = 0; value <= 3; ++value) {
        const eShopDrawlots kind = static_cast<eShopDrawlots>(value);
        const std::vector<ShopDrawlotsData>* levels = bonus.Dic_Data.Find(kind);
        ASSERT_NE(levels, nullptr) << value;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const ShopDrawlotsData& level = (*levels)[i];
            SCOPED_TRACE(testing::Message() << value << " level " << level.Index);
            // Bonus levels count from 1 while the list index starts at 0, so level n sits at index
            // n - 1.
            EXPECT_EQ(level.Index, static_cast<int>(i) + 1);
            EXPECT_GT(level.Count, 0);
            bool drawable = false;
            // The grade list of a level is looked up in the table that belongs to the draw kind. A
            // level whose grades match no row would leave that draw without a result.
            switch (kind) {
            case eShopDrawlots::Weapon:
                // Finding a weapon of the right grade is not enough, since weapons with Stone or
                // Drawlots at 0 exist in the table or may be added. The other three kinds need
                // just one matching row.
                for (const auto& [key, weapon] : Table_PcWeapon::Instance()->Get_dic_PcWeaponData(level.list_grade)) {
                    drawable = drawable || (weapon->Stone > 0 && weapon->Drawlots > 0);
                }
                break;
            case eShopDrawlots::Symbol:
                drawable = !Table_PcSymbol::Instance()->Get_PcSymbolDatas(level.list_grade).Empty();
                break;
            case eShopDrawlots::Hero:
                drawable = !Table_Player::Instance()->Get_list_PlayerData(level.list_grade).empty();
                break;
            case eShopDrawlots::Relic:
                drawable = !Table_Relic::Instance()->Get_RelicDataList(level.list_grade).empty();
                break;
            }
            EXPECT_TRUE(drawable);
        }
    }

    const std::vector<SeasonPassTableData>& steps = Table_SeasonPass::Instance()->list_SeasonPassTableData;
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SeasonPassTableData& step = steps[i];
        // Unlike the day, stage and bonus tables, this one counts from 0, so the step equals its
        // index.
        EXPECT_EQ(step.Step, static_cast<int>(i)) << "steps count from 0";
        EXPECT_GT(step.Point, 0);
        EXPECT_GT(step.ChargePointDia, 0);
        EXPECT_GT(step.ChargePointAD, 0);
        // All three reward tracks need a real kind at each step, because None is refused when a
        // reward is granted.
        for (const eItem kind : {step.FreeRewardType, step.GoldRewardType, step.StarRewardType}) {
            EXPECT_NE(kind, eItem::None) << step.Step;
        }
    }
}

}  // namespace
