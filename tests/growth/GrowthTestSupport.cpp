/*
 * Builds the world that the growth page tests run in, from the UI tree to the tables and the
 * account. The hero list in Heroes ties it together: the constructor registers a model for each
 * entry, LoadGrowthTables writes a row, GrowthAccount makes a record and PutHeroesOnTheField
 * places a body, so these agree as long as they read that list. A test loads the tables, creates
 * the account and then places the heroes. The remaining helpers read results back from the HUD,
 * the toast and the back-end.
 */
#include "GrowthTestSupport.h"

#include <algorithm>

#include "data/Table_Leveling.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/Table_Skill.h"
#include "data/Table_UserLevel.h"
#include "engine/core/Resources.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "framework/ToastManager.h"
#include "services/Backend.h"
#include "services/Services.h"
#include "tests/services/BackendFrames.h"

namespace growthtest {

// The HUD appends an entry per report, so the counts of one purpose are added up over the whole
// test. Two reports of 1 give 2, and a purpose that was not reported gives 0.
int GrowthHud::QuestCount(ePurpose purpose) const
{
    int total = 0;
    for (const auto& [p, count] : quests) {
        total += p == purpose ? count : 0;
    }
    return total;
}

// Returns an empty list for the opponent's side. The copy is needed because a vector of PCActor
// pointers doesn't convert to one of base pointers.
std::vector<PCActorBase*> GrowthDriver::GetPcList(bool bOpponent)
{
    std::vector<PCActorBase*> list;
    if (!bOpponent) {
        for (PCActor* hero : heroes) {
            list.push_back(hero);
        }
    }
    return list;
}

GrowthTest::GrowthTest()
{
    // The names Root, Menu and Pages form the path that pages() looks up, so renaming one breaks
    // Page.
    engine::SceneObject& root = world().createObject("Root");
    root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
    hud = &root.addComponent<GrowthHud>();
    engine::SceneObject& menuObject = world().createObject("Menu", &root);
    auto& panel = menuObject.addComponent<engine::ui::Panel>();
    panel.setClipping(engine::ui::Clipping::Clip);
    // The clip height equals the design height set above, so the two must change together.
    panel.setBaseClipRegion({0.0f, 0.0f, 590.0f, 1280.0f});
    pager = &menuObject.addComponent<engine::ui::ScrollView>();
    pager->movement = engine::ui::Movement::Horizontal;
    engine::SceneObject& pagesObject = world().createObject("Pages", &menuObject);
    center = &pagesObject.addComponent<engine::ui::CenterOnChild>();
    menu = &menuObject.addComponent<MenuStandIn>();
    // The menu is put together in code, so its references to the scroll view and the centring
    // component have to be set by hand.
    menu->m_ScrollView = engine::Ref<engine::ui::ScrollView>(pager);
    menu->m_CenterOnChild = engine::Ref<engine::ui::CenterOnChild>(center);
    driver = &world().createObject("MainToIngame").addComponent<GrowthDriver>();
    for (const HeroSpec& hero : Heroes()) {
        // The name must match the Prefap value that LoadGrowthTables writes, such as Hero3 for
        // hero 3. The model is just an object with a Body child.
        world().resources().addTemplate("PC/Prefaps/Hero" + std::to_string(hero.id), [](engine::SceneObject& model) {
            model.world().createObject("Body", &model);
        });
    }
}

// Ids run from 1 without gaps, which matters because GrowthAccount passes on just the number of
// heroes. The main hero comes first, as GrowthDriver returns the front of its list as the main
// actor. Both weapon names have a row in the table that LoadGrowthTables loads.
std::vector<HeroSpec> GrowthTest::Heroes()
{
    return {{1, true, 1, "LSword_Iron"}, {2, false, 3, "Bow_Wooden"}, {3, false, 2, "LSword_Iron"},
            {4, false, 4, "LSword_Iron"}, {5, false, 1, "LSword_Iron"}};
}

void GrowthTest::LoadGrowthTables(int levelRows, double cost, const std::string& skills, const std::string& relics)
{
    std::string heroes;
    for (const HeroSpec& h : Heroes()) {
        // The comma goes before a row unless it is the first, so the joined text has no trailing
        // comma and stays valid JSON.
        heroes += std::string(heroes.empty() ? "" : ",") + R"({"Player":)" + std::to_string(h.id) + R"(,"Main":)" +
                  (h.main ? "true" : "false") + R"(,"Job":)" + std::to_string(h.job) + R"(,"Prefap":"Hero)" +
                  std::to_string(h.id) + R"(","Name":"Name)" + std::to_string(h.id) +
                  R"(","AttackRatio":1,"HpRatio":1,"Scale":1,"Skill1":"None","Skill2":"None","Skill3":"None",)"
                  R"("TranscendAmount":5,"PCWeapon":")" + h.weapon + R"(","Drawlots":10})";
    }
    LoadTable<Table_Player>("Table_Player", combattest::TableText("table_player", heroes));
    std::string levels;
    for (int i = 0; i < levelRows; ++i) {
        // Attack grows by 1 and HP by 10 a row: the first has 10 and 100, the twentieth 29 and
        // 290. The cost is the same in each row, so the price of several levels is a plain
        // product.
        levels += std::string(i > 0 ? "," : "") + R"({"Attack":)" + std::to_string(10 + i) + R"(,"HP":)" +
                  std::to_string(100 + 10 * i) + R"(,"Cost":)" + std::to_string(cost) + "}";
    }
    LoadTable<Table_Leveling>("Table_Leveling", combattest::TableText("table_leveling", levels));
    LoadTable<Table_UserLevel>("Table_UserLevel",
                               combattest::TableText("table_userlevel", R"({"Level":1,"NeedExp":100},{"Level":2,"NeedExp":200})"));
    LoadTable<Table_PcWeapon>("Table_PcWeapon",
                              combattest::TableText("table_pcweapon", combattest::WeaponRow("LSword_Iron", "LSword", 0.0f) + "," +
                                                                          combattest::WeaponRow("Bow_Wooden", "Bow", 12.0f)));
    LoadTable<Table_PcSymbol>("Table_PcSymbol", combattest::TableText("table_pcsymbol", combattest::SymbolRow("Symbol_F_1", 0.0f)));
    LoadTable<Table_Skill>("Table_Skill", combattest::TableText("table_skill", skills));
    LoadTable<Table_Relic>("Table_Relic", combattest::TableText("table_relic", relics));
    // The same text goes into the Korean and the English column, so expected strings don't depend
    // on the chosen language. The {0} marks are places for a number.
    const char* texts[][2] = {{"In_participation", "참여 중"}, {"Join", "참여"},
                              {"NoObtainPC", "보유하지 않은 영웅입니다."}, {"NotEnoughtPartyPlace", "파티에 빈 자리가 없습니다."},
                              {"CoolTime", "쿨타임 {0}초"}, {"HealInfo", "회복 {0}%"}, {"Aggro_Info", "어그로 {0}"},
                              {"SkillAttack", "공격력의 {0}%"}, {"TranscendProbability", "확률 {0}%"},
                              {"Equiped", "장착 중"}, {"LackWeaponStone", "무기석 부족"}, {"LackSymbolStone", "각인석 부족"}};
    std::string rows;
    for (const auto& t : texts) {
        rows += std::string(rows.empty() ? "" : ",") + R"({"Key":")" + t[0] + R"(","Korean":")" + t[1] + R"(","English":")" +
                t[1] + R"("})";
    }
    LoadTable<Table_Localization>("Table_Localization", combattest::TableText("table_localization", rows));
}

namespace {
// Shared by the table rows and the account, so a skill given to the hero has its row.
constexpr const char* FourSkills[] = {"DaggerRain", "RevolvingShot", "DipShot", "FlyingSword"};
}

std::string GrowthTest::FourSkillRows()
{
    std::string rows;
    for (const char* skill : FourSkills) {
        rows += (rows.empty() ? "" : ",") + combattest::SkillRow(skill, 0, 10, 1, 0, false, false);
    }
    return rows;
}

// Writes to the first record, so the account must already hold at least one hero, as it does after
// GrowthAccount.
void GrowthTest::GiveFourSkills(SC_UserInfo& account)
{
    for (const char* skill : FourSkills) {
        (*account.PC)[0].Skills.TryAdd(skill, SC_Skill{1});
    }
}

SC_UserInfo& GrowthTest::GrowthAccount(double gold, const std::vector<int>& notOwned)
{
    SC_UserInfo& account = Account(static_cast<int>(Heroes().size()));
    for (SC_PC& pc : *account.PC) {
        pc.TranscendLevel = 1;
        // A hero is owned unless its index is listed: with notOwned {3}, heroes 1, 2, 4 and 5 are
        // owned.
        pc.Obtained = std::find(notOwned.begin(), notOwned.end(), pc.CardIndex) == notOwned.end();
        pc.Equip = pc.CardIndex == 1;
    }
    account.Common->Money_Gold = gold;
    account.Common->list_Drawlots.resize(4);
    accounttest::PutOnTheRoad(*account.Common);
    return account;
}

// Appends to the driver's list without clearing it, so a second call in one test would enter the
// heroes twice.
void GrowthTest::PutHeroesOnTheField()
{
    for (const HeroSpec& h : Heroes()) {
        driver->heroes.push_back(&Hero(h.id, h.main));
    }
}

// Walks up from the object and puts each parent's name in front, which gives the form that
// world().find takes. Siblings with the same name get the same path.
std::string GrowthTest::PathOf(const engine::SceneObject& object)
{
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

std::string GrowthTest::Toast()
{
    ToastManager* toast = ToastManager::Instance();
    // A missing manager and a missing label both give an empty string, so a test can compare the
    // text before any toast was shown.
    return toast != nullptr && toast->label_Toast ? toast->label_Toast->text() : std::string();
}

std::vector<int> GrowthTest::Sent()
{
    return backend.SentSections();
}

void GrowthTest::AnswerFrames(int frames)
{
    // The full name is needed because this member hides the free function of the same name.
    services::testing::AnswerFrames(world(), frames);
}

}  // namespace growthtest
