/*
 * Builds the world the shop tests run in: small tables written as JSON text, an account that fits
 * them, and helpers that let the back-end answer frame by frame. The tables must be loaded before
 * the account is made, because the account takes its weapon and relic entries from the rows it
 * finds there. After that a test changes the live account, lets the answers arrive and reads back
 * what was saved.
 */
#include "ShopTestSupport.h"

#include "CombatTestSupport.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Relic.h"
#include "data/Table_ShopDrawlots.h"
#include "framework/RandomSource.h"

namespace shoptest {

namespace {

// Changes only the first match and returns the text as it was when there is none, so the searched
// text must match the base row exactly.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string RelicRow(const std::string& id, const std::string& grade, const std::string& sort)
{
    return R"({"RelicID":")" + id + R"(","SortType":")" + sort + R"(","Grade":")" + grade +
           R"(","MaxLv":100,"TranscendenceMaxLv":5,"ApplybyType":0,"TranscendenceProbability":50,"Drawlots":1,)"
           R"("Volt":1,"StartValue":0,"ValueIncrease":1,"TranscendenceValueIncrease":0,"VoltIncrease":0})";
}

}  // namespace

ShopTest::ShopTest()
{
    // A fixed seed makes the random draws repeat from run to run.
    RandomSource::Seed(43);
}

std::vector<WeaponSpec> ShopTest::Weapons()
{
    // Bow_Wooden has weight 0 and adds nothing to the total of 10, which the other two share
    // equally.
    return {{"LSword_Iron", "F", 5}, {"Bow_Wooden", "D", 0}, {"LSword_Katana", "B", 5}};
}

void ShopTest::LoadShopTables(const std::vector<WeaponSpec>& weapons, int bonusRows)
{
    LoadGrowthTables(20, 10.0, "", RelicRow("Relic_HP", "D", "Main") + "," + RelicRow("Relic_Attack", "A", "Sub"));
    // The growth tables bring their own weapon table; it has to be gone before the one built here
    // is loaded under the same name.
    world().destroyImmediate(*world().find("Table_PcWeapon"));
    std::string rows;
    for (const WeaponSpec& w : weapons) {
        std::string row = combattest::WeaponRow(w.id, "LSword", 0.0f);
        row = Replace(row, R"("Grade":"F")", R"("Grade":")" + w.grade + "\"");
        row = Replace(row, R"("Drawlots":1)", R"("Drawlots":)" + std::to_string(w.weight));
        row = Replace(row, R"("Stone":10)", R"("Stone":)" + std::to_string(w.stone));
        rows += (rows.empty() ? "" : ",") + row;
    }
    LoadTable<Table_PcWeapon>("Table_PcWeapon", combattest::TableText("table_pcweapon", rows));
    std::string bonus;
    for (const char* kind : {"Weapon", "Symbol", "Hero", "Relic"}) {
        for (int i = 1; i <= bonusRows; ++i) {
            bonus += std::string(bonus.empty() ? "" : ",") + R"({"Type":")" + kind + R"(","Index":)" + std::to_string(i) +
                     R"(,"Count":50,"Grade":"C,B,A"})";
        }
    }
    LoadTable<Table_ShopDrawlots>("Table_ShopDrawlots", combattest::TableText("table_shopdrawlots", bonus));
}

SC_UserInfo& ShopTest::ShopAccount(double diamonds)
{
    SC_UserInfo& account = GrowthAccount(0.0);
    account.Common->Money_Gem = diamonds;
    // One counter per draw kind, indexed by the kind's value. The loop below starts each at step 1
    // because the bonus rows are numbered from 1.
    account.Common->list_Drawlots.resize(4);
    account.Missions = std::make_shared<SC_Mission>();
    SC_Common& common = *account.Common;
    common.Stage = common.Chapter = common.Repeat = 1;
    common.MaxStage = common.MaxChapter = common.MaxRepeat = 1;
    for (SC_Drawlots& counter : account.Common->list_Drawlots) {
        counter.DrawlotsBounsIndex = 1;
    }
    account.Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    for (const auto& entry : Table_PcWeapon::Instance()->Get_dic_PcWeaponData()) {
        SC_Equipment e;
        e.Level = 1;
        // Entries are keyed by the enumeration name as text, the same ids that WeaponSpec uses.
        account.Weapons->TryAdd(std::string(*EnumToName(entry.first)), e);
    }
    account.Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    SC_Equipment symbol;
    symbol.Level = 1;
    account.Symbols->TryAdd("Symbol_F_1", symbol);
    account.Relics = std::make_shared<SC_UserInfo::RelicMap>();
    for (const RelicData& row : Table_Relic::Instance()->Get_RelicDataList()) {
        account.Relics->TryAdd(row.RelicName, SC_Relic{});
    }
    return account;
}

void ShopTest::Answer()
{
    services::testing::AnswerFrames(world());
}

void ShopTest::AnswerFor(double seconds)
{
    const double until = world().clock().time() + seconds;
    // Time is checked before each frame, so zero seconds run no frame and the last frame may pass
    // the end slightly.
    while (world().clock().time() < until) {
        Answer();
    }
}

nlohmann::ordered_json ShopTest::LastSaved(int section)
{
    nlohmann::ordered_json last;
    for (const auto& argument : backend.transport().FunctionArguments("Set_UserInfo")) {
        if (argument["DataType"].get<int>() == section) {
            // Later calls overwrite earlier ones, which leaves the newest; without a match the
            // result stays null.
            last = argument["Data"];
        }
    }
    return last;
}

}  // namespace shoptest
