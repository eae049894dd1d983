#include "CombatTestSupport.h"

#include "data/Table_Leveling.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/Table_Skill.h"
#include "data/Table_UserLevel.h"
#include "engine/ui/ScreenFollower.h"
#include "framework/GameObjectControl.h"

namespace combattest {

// A new bar per call, noted in handedBars so that a test can count them. It is handed out
// inactive, which leaves switching it on to the actor.
HPSliderBase* HudStandIn::GetMonsterHPSlider()
{
    engine::SceneObject& object = world().createObject("MonsterBar");
    BarStandIn& bar = object.addComponent<BarStandIn>();
    object.setActive(false);
    handedBars.push_back(&bar);
    return &bar;
}

// The label carries a ScreenFollower because the actor aims that component at one of its anchors.
// As with the bars, each call makes a new label and records it.
engine::ui::Label* HudStandIn::GetDamageUILabel()
{
    engine::SceneObject& object = world().createObject("DamageLabel");
    engine::ui::Label& label = object.addComponent<engine::ui::Label>();
    object.addComponent<engine::ui::ScreenFollower>();
    object.addComponent<GameObjectControl>();
    handedLabels.push_back(&label);
    return &label;
}

// The rows arrive already joined by commas; an empty text gives a valid table without rows.
std::string TableText(const std::string& rowKey, const std::string& rows)
{
    return "{\"version\":1,\"" + rowKey + "\":[" + rows + "]}";
}

// Starts from neutral stats and lets the caller replace single ones. The values go into the row
// unquoted, so they must be valid JSON as they stand: 5 or 0.5, but a text would need its own
// quotes.
std::string WeaponRow(const std::string& id, const std::string& ani, float throwSpeed,
                      const std::map<std::string, std::string>& stats)
{
    std::map<std::string, std::string> cells = {
        {"Attack", "0"},        {"CriUp", "0"},           {"CriDmg", "100"},          {"MoveUp", "0"},
        {"AttackSpeed", "1"},   {"AttackIncrease", "1"},  {"CriUpIncrease", "0"},     {"CriDmgIncrease", "0"},
        {"MoveUpIncrease", "0"}, {"AttackSpeedIncrease", "0"},
    };
    // Assigning by key replaces a default instead of adding the key twice, and an unknown key
    // becomes an extra cell.
    for (const auto& [key, value] : stats) {
        cells[key] = value;
    }
    std::string row = R"({"PCWeapon":")" + id + R"(","NextComposite":"None","Pre":"None","Desc":"","ItemIcon":"","Ani":")" + ani +
                      R"(","Prefab":"None","Hand":"R","Scale":1,"ThrowRotate":0,"ThrowSpeed":)" + std::to_string(throwSpeed) +
                      R"(,"AniSpeed":1.25,"AttackTic":10,"Position":"0,0,0","Rotate":"0,0,0","Grade":"F","Star":1,"Stone":10,)"
                      R"("CompositeProbability":50,"Drawlots":1)";
    for (const auto& [key, value] : cells) {
        row += ",\"" + key + "\":" + value;
    }
    return row + "}";
}

// Rows differ in id, icon and HP alone, so a difference between two symbols in a test comes from
// HP.
std::string SymbolRow(const std::string& id, float hp)
{
    return R"({"PCSymbol":")" + id + R"(","NextComposite":"None","Pre":"None","Desc":"","ItemIcon":")" + id +
           R"(","Grade":"F","Star":1,"Stone":10,"CompositeProbability":50,"Drawlots":1,"HP":)" + std::to_string(hp) +
           R"(,"DmgReflex":2,"DmgReduction":10,"Evasion":5,"VampireBlood":3,"HPIncrease":1,"DmgReflexIncrease":0,)"
           R"("DmgReductionIncrease":0,"EvasionIncrease":0,"VampireBloodIncrease":0,"TexPosSize":"0.1,0.2,0.3,0.4"})";
}

// The weapon and skill are ids of rows in other tables, and the second and third skill are fixed
// to "None". The ratios are printed with six decimals, so 1 becomes 1.000000, still a JSON number.
std::string HeroRow(int id, bool main, const std::string& weapon, float attackRatio, float hpRatio, const std::string& skill1)
{
    return std::string(R"({"Player":)") + std::to_string(id) + R"(,"Main":)" + (main ? "true" : "false") +
           R"(,"Job":1,"Prefap":"Hero","Name":"x","AttackRatio":)" + std::to_string(attackRatio) + R"(,"HpRatio":)" +
           std::to_string(hpRatio) + R"(,"Scale":1,"Skill1":")" + skill1 +
           R"(","Skill2":"None","Skill3":"None","TranscendAmount":5,"PCWeapon":")" + weapon + R"(","Drawlots":10})";
}

std::string SkillRow(const std::string& id, float value1, float value2, float value3, float value4, bool passive,
                     bool includeMain)
{
    // Passive is written as a JSON boolean but IncludeMain as the text "TRUE" or "FALSE"; the two
    // are not interchangeable.
    return R"({"SkillID":")" + id + R"(","Value1":)" + std::to_string(value1) + R"(,"Value2":)" + std::to_string(value2) +
           R"(,"Value3":)" + std::to_string(value3) + R"(,"Value4":)" + std::to_string(value4) +
           R"(,"CastingLen":4,"MaxLv":10,"Passive":)" + (passive ? "true" : "false") + R"(,"IncludeMain":)" +
           (includeMain ? "\"TRUE\"" : "\"FALSE\"") + R"(,"Talk":"","BaseStone":1})";
}

std::string RelicRow(const std::string& id, float value)
{
    // All increases are 0, so the start value is the one amount that this row gives the relic.
    return R"({"RelicID":")" + id + R"(","SortType":"Main","Grade":"D","MaxLv":100,"TranscendenceMaxLv":5,"ApplybyType":0,)"
           R"("TranscendenceProbability":50,"Drawlots":1,"Volt":1,"StartValue":)" + std::to_string(value) +
           R"(,"ValueIncrease":0,"TranscendenceValueIncrease":0,"VoltIncrease":0})";
}

DriverStandIn& CombatTest::Driver()
{
    // Created once per test and reused, so later calls return the same object with whatever the
    // test has set on it.
    if (driver_ == nullptr) {
        driver_ = &world().createObject("MainToIngame").addComponent<DriverStandIn>();
    }
    return *driver_;
}

HudStandIn& CombatTest::Hud()
{
    if (hud_ == nullptr) {
        hud_ = &world().createObject("InGameUIMgr").addComponent<HudStandIn>();
        engine::SceneObject& bar = world().createObject("HpSlider_PC");
        bar.addComponent<BarStandIn>();
        // The template stays inactive, as the hero bar test expects the actor to switch on its own
        // copy.
        bar.setActive(false);
        hud_->go_HpSlider_PC = &bar;
    }
    return *hud_;
}

void CombatTest::LoadTables(const std::string& skills, const std::string& relics,
                            const std::map<std::string, std::string>& mainWeaponStats)
{
    // heroAttackRatio and companionSkill1 are read here, so a test must set them before loading; a
    // later change does not reach the table. Hero 1 is the one marked main.
    LoadTable<Table_Player>("Table_Player", TableText("table_player", HeroRow(1, true, "LSword_Iron", heroAttackRatio, 1.0f) + "," +
                                                                           HeroRow(2, false, "Bow_Wooden", 1.0f, 1.0f, companionSkill1) + "," +
                                                                           HeroRow(3, false, "LSword_Katana", 1.0f, 1.0f)));
    std::string levels;
    // Twenty rows without a level number, so their position has to tell the level. Attack runs
    // from 10 to 29 and HP from 100 to 290. The comma goes before each row but the first, as JSON
    // allows none at the end.
    for (int i = 0; i < 20; ++i) {
        levels += std::string(i > 0 ? "," : "") + R"({"Attack":)" + std::to_string(10 + i) + R"(,"HP":)" +
                  std::to_string(100 + 10 * i) + R"(,"Cost":1})";
    }
    LoadTable<Table_Leveling>("Table_Leveling", TableText("table_leveling", levels));
    std::string userLevels;
    // These rows do name their level: level 3 needs 300 experience and level 10 needs 1000.
    for (int level = 1; level <= 10; ++level) {
        userLevels += std::string(level > 1 ? "," : "") + R"({"Level":)" + std::to_string(level) + R"(,"NeedExp":)" +
                      std::to_string(level * 100) + "}";
    }
    LoadTable<Table_UserLevel>("Table_UserLevel", TableText("table_userlevel", userLevels));
    // The caller's stats go to the main hero's weapon alone; the other three keep the defaults.
    // The bow is the only one with a throw speed, 12.
    LoadTable<Table_PcWeapon>("Table_PcWeapon",
                              TableText("table_pcweapon", WeaponRow("LSword_Iron", "LSword", 0.0f, mainWeaponStats) + "," +
                                                              WeaponRow("Bow_Wooden", "Bow", 12.0f) + "," +
                                                              WeaponRow("DarkelfDagger", "Dagger", 0.0f) + "," +
                                                              WeaponRow("JulietBook", "Book", 0.0f)));
    // One symbol gives no HP and the other gives 50, which lets a test compare a hero with and
    // without the bonus.
    LoadTable<Table_PcSymbol>("Table_PcSymbol",
                              TableText("table_pcsymbol", SymbolRow("Symbol_F_1", 0.0f) + "," + SymbolRow("Symbol_F_2", 50.0f)));
    LoadTable<Table_Skill>("Table_Skill", TableText("table_skill", skills));
    LoadTable<Table_Relic>("Table_Relic", TableText("table_relic", relics));
}

// Replaces the live account, so references from an earlier call should be dropped. The equipment
// and relic maps are created empty, ready for a test to insert into.
SC_UserInfo& CombatTest::Account(int heroes)
{
    ServerInfo* server = ServerInfo::Instance();
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->PC = std::make_shared<SC_UserInfo::PCList>();
    for (int i = 0; i < heroes; ++i) {
        SC_PC pc;
        // Card indexes start at 1 to match the hero ids in the table. That table has three heroes,
        // so a count above 3 gives cards without a row.
        pc.CardIndex = i + 1;
        pc.Level = 1;
        pc.TranscendLevel = 0;
        pc.Obtained = true;
        account->PC->push_back(pc);
    }
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    server->m_UserInfo = account;
    return *account;
}

PCActor& CombatTest::Hero(int index, bool main, bool activate, int layer)
{
    engine::SceneObject& object = world().createObject(std::string("Hero") + std::to_string(index));
    // The object is inactive while the component is added and its fields are set, so activation
    // finds the index and the main flag in place. With activate false it stays that way, and the
    // test can set more before switching it on.
    object.setActive(false);
    object.setLayer(layer);
    PCActor& hero = object.addComponent<PCActor>();
    hero.m_iPcIndex = index;
    hero.m_bHero = main;
    if (activate) {
        object.setActive(true);
    }
    return hero;
}

}  // namespace combattest
