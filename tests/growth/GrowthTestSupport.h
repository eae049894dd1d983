#pragma once
// A world for the growth screens: the HUD, the in-game menu's pager and the driver as recording
// stand-ins, small tables of five heroes, and the hero bodies on the field.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AccountTestSupport.h"
#include "CombatTestSupport.h"
#include "account/InGameMenuBase.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "data/ePurpose.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTesting.h"
#include "framework/VoUtil.h"

namespace growthtest {

/// A HUD that records the guide-quest counts and the badge redraws.
class GrowthHud : public InGameUIMgrCombatBase {
public:
    std::vector<std::pair<ePurpose, int>> quests;
    int notifications = 0;
    void Add_QuestCount(ePurpose purpose, int count) override { quests.emplace_back(purpose, count); }
    void Set_SomeNotification() override { ++notifications; }
    int portraitResets = 0;
    void ReSetPcPrefab() override { ++portraitResets; }
    int QuestCount(ePurpose purpose) const;
};

/// A driver whose heroes the test puts on the field; it records the joins.
class GrowthDriver : public MainToIngameCombatBase {
public:
    std::vector<PCActor*> heroes;
    std::vector<std::tuple<int, bool>> joins;
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override;
    PCActor* GetMainPcActor(bool bEnemy) override { return !bEnemy && !heroes.empty() ? heroes.front() : nullptr; }
    void SetJoin(int iPlayer, bool bJoin, engine::Vector3 /*vPos*/) override { joins.emplace_back(iPlayer, bJoin); }
};

/// The in-game menu's pager: "Root/Menu" (a horizontal scroll view) with the pages under "Root/Menu/Pages".
class MenuStandIn : public InGameMenuBase {
public:
    int notiCalls = 0;
    void Set_Noti() override { ++notiCalls; }
};

/// One hero row of the growth tables.
struct HeroSpec {
    int id;
    bool main;
    int job;
    const char* weapon;
};

/// The fixture: Root (UI root of design height 1280, the HUD), the menu's pager, the driver, a recorded
/// back-end and, with LoadGrowthTables, five heroes.
class GrowthTest : public combattest::CombatTest {
protected:
    GrowthTest();

    /// Heroes 1 (main, class 1), 2 (class 3), 3 (class 2), 4 (class 4) and 5 (class 1), prefabs "Hero<id>";
    /// `levelRows` levelling rows costing `cost` gold each; the skill and relic rows given; a few texts.
    void LoadGrowthTables(int levelRows = 20, double cost = 10.0, const std::string& skills = "",
                          const std::string& relics = "");
    /// The live account: one record per hero (level 1, transcendence 1, owned unless listed), hero 1 in
    /// the party, `gold` gold.
    SC_UserInfo& GrowthAccount(double gold, const std::vector<int>& notOwned = {});
    /// Four skills (no cost, a 10 s cool-down) for LoadGrowthTables, and with GiveFourSkills hero 1 has
    /// them at level 1: enough cards that the hero page's skill list must scroll.
    static std::string FourSkillRows();
    static void GiveFourSkills(SC_UserInfo& account);
    /// Hero bodies of every record, on the driver's list (hero 1 is the main hero).
    void PutHeroesOnTheField();
    /// The page, cloned from its resource under the pager's pages.
    template <class T>
    T& Page(const char* path)
    {
        T* page = VoUtil::Get_Clone<T>(path, &pages().transform());
        return *page;
    }
    engine::SceneObject& pages() { return *world().find("Root/Menu/Pages"); }
    /// The path of an object from the root ("Root/Menu/Pages/...").
    static std::string PathOf(const engine::SceneObject& object);
    /// The last toast's text ("" for none).
    std::string Toast();
    /// Sections that reached the back-end so far.
    std::vector<int> Sent();
    /// Runs `frames` frames, each after the back-end has answered every call made so far, so that a
    /// chain of saves advances one call a frame however busy the back-end's worker is.
    void AnswerFrames(int frames);

    GrowthHud* hud = nullptr;
    GrowthDriver* driver = nullptr;
    MenuStandIn* menu = nullptr;
    engine::ui::ScrollView* pager = nullptr;
    engine::ui::CenterOnChild* center = nullptr;
    engine::ui::UiTesting ui{world()};
    accounttest::RecordedBackend backend{world()};

    static std::vector<HeroSpec> Heroes();
};

}  // namespace growthtest
