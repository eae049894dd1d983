// The HUD: its tables, pools and gates, the guide quest, the boxes and the season-pass chip, the menu,
// the banners and the resurrection offer, and the floating HP bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/PCPrefabBase.h"
#include "combat/actions/PC_Controller.h"
#include "combat/actions/UIJoystick.h"
#include "account/eServerSave.h"
#include "data/MyValue.h"
#include "data/Table_Player.h"
#include "data/VoUtil_Data.h"
#include "data/Table_Item.h"
#include "data/Table_Localization.h"
#include "data/Table_Quest.h"
#include "data/Table_UserLevel.h"
#include "engine/core/Clock.h"
#include "framework/BackKeyManager.h"
#include "framework/GameObjectControl.h"
#include "framework/RandomSource.h"
#include "framework/ScreenOpener.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "engine/ui/UiTesting.h"
#include "play/HPSlider.h"
#include "account/SC_Shop.h"
#include "play/BuffItemManager.h"
#include "play/InGameMenu.h"
#include "play/MissionUIBase.h"
#include "play/OptionUIBase.h"
#include "play/ProfileButtonsBase.h"
#include "play/ShopTabsBase.h"
#include "play/StageBanners.h"

namespace {

/// A portrait that records what it was given.
class PortraitStandIn : public PCPrefabBase {
public:
    // Set overwrites both fields, so a test reads only the latest call: the image name stays
    // readable afterwards, and a null actor marks a place with no party member.
    std::string image;
    PCActor* actor = nullptr;
    int resets = 0;
    // A clone is built fresh rather than copied, so each portrait made from the template starts
    // with an empty image, a null actor and zero resets.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PortraitStandIn>(); }
    void Set(const std::string& szImg, PCActor* _pcActor) override
    {
        image = szImg;
        actor = _pcActor;
    }
    // Only the calls are counted; image and actor keep what Set stored, so a test can tell a reset
    // from a new Set.
    void ResetPcPrefab() override { ++resets; }
    void UpdateGold() override {}
};

// Raised by the Mission opener registered below. It is shared by the whole test program, so the
// HudTest constructor puts it back to 0 to keep one test's openings out of the next.
int missionOpened = 0;

/// What the guide quest's button opened, in order: screens by kind, then the parts the screens showed.
std::vector<std::string> navigation;

// Each override appends its own name and does nothing else. Since the screen openers append to the
// same list, the order of entries proves that the screen opened before its window was asked for.
class ProfileStandIn : public ProfileButtonsBase {
public:
    void OnClick_NinkChange() override { navigation.emplace_back("NinkChange"); }
    void OnClick_ProfileSet() override { navigation.emplace_back("ProfileSet"); }
};

class MissionStandIn : public MissionUIBase {
public:
    void OnClick_DailyMission() override { navigation.emplace_back("DailyMission"); }
    void OnClick_Achievement() override { navigation.emplace_back("Achievement"); }
};

class OptionStandIn : public OptionUIBase {
public:
    void OnClick_Coupon() override { navigation.emplace_back("Coupon"); }
};

/// Records each tab with whether the menu was already open on the shop page.
class ShopStandIn : public ShopTabsBase {
public:
    void OnClick_Tab_Drawlots() override { navigation.emplace_back(Menu() + "Tab_Drawlots"); }
    void OnClick_Tab_Item() override { navigation.emplace_back(Menu() + "Tab_Item"); }

private:
    // Gives the prefix "Shop/" only if the menu exists, its object is active and its current page
    // is Shop. A tab picked before the menu is open is therefore recorded bare, as "Tab_Item", and
    // fails against the expected "Shop/Tab_Item".
    static std::string Menu()
    {
        const InGameMenu* menu = InGameMenu::Get();
        return menu != nullptr && menu->gameObject().activeSelf() && menu->Current_Menu == InGameMenuList::Shop ? "Shop/" : "";
    }
};

// Shared set-up for the HUD tests. The constructor registers the portrait template, Started()
// builds an account and a running HUD with no guide quest, and a test then puts in the quest,
// times or party it needs.
class HudTest : public playtest::PlayTest {
protected:
    HudTest()
    {
        world().resources().addTemplate(InGameUIMgr::PCPrefabPath,
                                        [](engine::SceneObject& root) { root.addComponent<PortraitStandIn>(); });
        missionOpened = 0;
    }
    // The account has to be filled in before Start(), and the map is settled before the HUD is
    // handed out. A test that needs other account data at start, such as shop times, does these
    // steps itself instead of calling this.
    InGameUIMgr& Started(int chapter = 1)
    {
        SC_UserInfo& account = Account(chapter, 1);
        // The level box test reads and raises the tickets of entry 0, so the list must not be
        // empty.
        account.Common->list_Drawlots.resize(4);
        // -1 is also what the end of the quest chain leaves behind, so the HUD starts with no
        // quest running.
        account.Common->QuestID = -1;
        Start();
        SettleMap();
        return Hud();
    }
    SC_Common& Common() { return *ServerInfo::Instance()->m_UserInfo->Common; }
    static float Fill(const engine::Ref<engine::ui::Sprite>& s) { return s->fillAmount(); }
    static std::string Text(const engine::Ref<engine::ui::Label>& l) { return l->text(); }
    /// Loads quest row `id` as the running quest with `count` done.
    void RunQuest(int id, int count)
    {
        Common().QuestID = id;
        Common().QuestCount = count;
        // Set_Quest keeps a row that is already held, as the box reward test shows by putting in
        // its own. The old row must be dropped first, or the new QuestID would not be looked up.
        Hud().m_QuestData.reset();
        Hud().Set_Quest();
    }
};

// These registrations are namespace-scope objects, so they hold for every test in the program.
// Mission both counts and records, because the gate test reads the counter and the navigation test
// reads the order.
const ScreenOpener::Registration missionRegistration(eScreen::Mission, [] {
    ++missionOpened;
    navigation.emplace_back("Mission");
});
const ScreenOpener::Registration profileRegistration(eScreen::Profile, [] { navigation.emplace_back("Profile"); });
const ScreenOpener::Registration optionRegistration(eScreen::Option, [] { navigation.emplace_back("Option"); });

const ScreenOpener::Registration adventureRegistration(eScreen::Adventure, [] {
    // The lobby is looked up when the screen is opened, not when this is registered, so a test may
    // create it late. With no lobby nothing happens; with one, Set becomes the first call it
    // records.
    if (AdventureMenuBase* lobby = AdventureMenuBase::Current()) {
        lobby->Set();
    }
});

TEST_F(HudTest, SkillButtonsAreMadeOncePerPlaceAndTheStickReachesItsSubscriberThroughTheHud)
{
    InGameUIMgr& hud = Started();
    ASSERT_EQ(hud.list_SkillPrefab.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(hud.list_SkillPrefab[i]) << i;
        // Places count from 1 while the list counts from 0, so list entry 4 is place 5.
        EXPECT_EQ(hud.list_SkillPrefab[i]->Get_Index(), static_cast<int>(i) + 1);
        EXPECT_EQ(hud.list_SkillPrefab[i]->gameObject().transform().parent(), &hud.m_SkillPrefabGrid->gameObject().transform());
    }
    // Places 1-3 carry the main hero's running cool-downs; 4-6 only what they are given.
    hud.SetSkillTime(5, 3.7f, 0.4f);
    // Place 5 was given 3.7 seconds: the label drops the fraction and shows "3". Place 6 was given
    // nothing, so it keeps an empty label and a full sprite, which shows that the update reached
    // one button only.
    EXPECT_EQ(hud.list_SkillPrefab[4]->label_cooltime->text(), "3");
    EXPECT_FLOAT_EQ(hud.list_SkillPrefab[4]->sprite_cooltime->fillAmount(), 0.4f);
    EXPECT_EQ(hud.list_SkillPrefab[5]->label_cooltime->text(), "");
    EXPECT_FLOAT_EQ(hud.list_SkillPrefab[5]->sprite_cooltime->fillAmount(), 1.0f);

    // A controller subscribes through the HUD; a drag of the HUD's stick reaches it.
    auto& controller = world().createObject("Controller").addComponent<PC_Controller>();
    controller.Init(nullptr);
    ASSERT_TRUE(hud.m_cUIJoyStickController);
    UIJoystick* stick = hud.m_cUIJoyStickController->m_pJoystick.get();
    ASSERT_NE(stick, nullptr);
    // Read before the press, while the knob is at rest, so that the drag is measured from the true
    // centre.
    const engine::Vector3 centre = stick->target->transform().position();
    stick->PressAt(centre);
    stick->DragTo(centre + engine::Vector3(0.0f, 10.0f, 0.0f));
    // The drag is 10 units straight up, yet y arrives as 1: the controller receives a direction of
    // at most unit length, not the raw offset.
    EXPECT_NEAR(controller.m_vDirection.x, 0.0f, 0.05f);
    EXPECT_NEAR(controller.m_vDirection.y, 1.0f, 1e-3f);
    stick->Release();
}

TEST_F(HudTest, TheStickAreaTakesADragOnTheRoadMovesTheKnobAndSteersNoHero)
{
    InGameUIMgr& hud = Started();
    stepSeconds(1.5);  // the cover over the map's load clears
    PCActor* hero = MainToIngame::Instance()->GetMainPcActor(false);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hud.m_cUIJoyStickController);
    UIJoystick* stick = hud.m_cUIJoyStickController->m_pJoystick.get();
    ASSERT_NE(stick, nullptr);

    // Builds the full path of the touch area. The outer loop climbs to the nearest ancestor named
    // "JoyStick", then the inner one puts each higher name in front, giving a form like
    // "Root/Panel/JoyStick". The climb starts at the stick's parent, so the stick's own object is
    // not considered, and the bare name stays if no ancestor matches.
    std::string area = "JoyStick";
    for (const engine::Transform* t = stick->transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().name() == "JoyStick") {
            for (const engine::Transform* up = t->parent(); up != nullptr; up = up->parent()) {
                area = up->gameObject().name() + "/" + area;
            }
            break;
        }
    }
    engine::ui::UiTesting touch(world());
    // Looked up only for the failure message, so that a blocked touch names the object that took
    // it.
    const engine::SceneObject* hit = touch.hitAt(area);
    ASSERT_TRUE(touch.canTap(area)) << "a touch there reaches " << (hit != nullptr ? hit->name() : "nothing");

    // A drag moves the knob off the centre; the hero's own state is left as it was.
    ASSERT_TRUE(touch.drag(area, {150.0f, 0.0f}, 3, false));
    // The touch is still down here; the knob returns to the centre only after release().
    EXPECT_GT(stick->target->transform().localPosition().x, 0.0f);
    EXPECT_FALSE(hero->GetAction()->IsState(eAction::Run));
    touch.release();
    stepSeconds(0.5);  // the spring brings the knob back
    EXPECT_LT(std::abs(stick->target->transform().localPosition().x), 1.0f);

    // A side mode hides the stick with the road.
    hud.MainUI(false);
    // Asked of the whole hierarchy, because hiding a parent leaves the stick's own active flag
    // set.
    EXPECT_FALSE(stick->gameObject().activeInHierarchy());
}

TEST_F(HudTest, TheBuffRowCountsDownOnTheHudAlsoWhileASideModeHidesTheRoad)
{
    SC_UserInfo& account = Account(1, 1);
    account.Common->QuestID = -1;
    // The shop data must be on the account before Start(), so this test does the set-up by hand.
    // Only the first buff gets time, which is why the second is expected with its "_Off" icon.
    account.Shop = std::make_shared<SC_Shop>();
    account.Shop->BuffTime1 = 30000.0;
    Start();
    stepFrames(1);
    Hud().MainUI(false);
    stepSeconds(2.05);
    BuffItemManager* buffs = BuffItemManager::Instance();
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(buffs->sprite_buff1->spriteName(), "BuffSystem_IngameIcon01");
    EXPECT_EQ(buffs->sprite_buff2->spriteName(), "BuffSystem_IngameIcon02_Off");
    EXPECT_LT(account.Shop->BuffTime1, 30000.0);  // counted down with the road hidden
}

TEST_F(HudTest, QuestNavigationOpensTheAdventureLobbyOnItsStepsTab)
{
    Started();
    auto& lobby = world().createObject("Lobby").addComponent<playtest::LobbyStandIn>();
    // The calls list the lobby's whole reaction in order: the opener's Set comes first, then the
    // tab, then a window on that tab if the step has one. An empty list means the step must not
    // open the lobby at all.
    struct Case {
        ePurpose purpose;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {ePurpose::Tutorial22, {"Set", "TimeAttack"}},
        {ePurpose::Tutorial23, {"Set", "PVP", "ChagneDeck"}},
        {ePurpose::Tutorial24, {"Set", "PVP"}},
        {ePurpose::Tutorial30, {"Set", "GolVolAttack"}},
        {ePurpose::Tutorial18, {}},
    };
    for (const Case& c : cases) {
        const auto& rows = Table_Quest::Instance()->Get_QuestList();
        // The row is found by purpose, so the test does not depend on the IDs in the quest table.
        // A purpose without a row stops the test before the iterator is read.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QuestTableData& q) { return q.Purpose == c.purpose; });
        ASSERT_NE(row, rows.end());
        SCOPED_TRACE(row->ID);
        RunQuest(row->ID, 0);
        // Cleared after the quest is loaded, so that only calls caused by the button are compared.
        lobby.calls.clear();
        Hud().OnClick_QuestNevi();
        EXPECT_EQ(lobby.calls, c.calls);
    }
}

TEST_F(HudTest, QuestNavigationOpensEachScreenOnTheStepsTabOrWindow)
{
    InGameUIMgr& hud = Started();
    world().createObject("Profile").addComponent<ProfileStandIn>();
    world().createObject("Missions").addComponent<MissionStandIn>();
    world().createObject("Options").addComponent<OptionStandIn>();
    world().createObject("ShopPage").addComponent<ShopStandIn>();
    struct Case {
        ePurpose purpose;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {ePurpose::Tutorial02, {"Profile", "NinkChange"}},
        {ePurpose::Tutorial25, {"Profile", "ProfileSet"}},
        {ePurpose::Tutorial26, {"Profile", "ProfileSet"}},
        {ePurpose::Tutorial05, {"Shop/Tab_Drawlots"}},
        {ePurpose::Tutorial07, {"Shop/Tab_Drawlots"}},
        {ePurpose::Tutorial09, {"Shop/Tab_Drawlots"}},
        {ePurpose::Tutorial11, {"Shop/Tab_Drawlots"}},
        {ePurpose::Tutorial29, {"Shop/Tab_Item"}},
        {ePurpose::Tutorial19, {"Mission", "DailyMission"}},
        {ePurpose::Tutorial20, {"Mission", "Achievement"}},
        {ePurpose::Tutorial27, {"Option", "Coupon"}},
        {ePurpose::Tutorial28, {"Option"}},
        {ePurpose::Tutorial03, {}},
    };
    // One hand-made row serves all cases and only its purpose changes. The count of 99 is never
    // reached, so no claim can move the quest on between cases.
    QuestTableData quest;
    quest.ID = 40;
    quest.Count = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.purpose));
        // Closes the menu a shop case left open. Otherwise the next shop case would get its
        // "Shop/" prefix from the earlier click even if its own click never opened the menu.
        if (InGameMenu* menu = InGameMenu::Get()) {
            menu->gameObject().setActive(false);
        }
        Common().QuestID = quest.ID;
        quest.Purpose = c.purpose;
        hud.m_QuestData = quest;
        // The list is shared by the whole program and the fixture does not empty it, so it is
        // cleared right before each click.
        navigation.clear();
        hud.OnClick_QuestNevi();
        EXPECT_EQ(navigation, c.opened);
    }
}

TEST_F(HudTest, WaveGaugeStageColoursBossBarAndLoopPlacementFollowTheirTables)
{
    InGameUIMgr& hud = Started(2);
    struct Gauge {
        int wave;
        float first, second;
    };
    // The ratio goes to the sprite of the running wave and earlier ones stay full: at 0.4, wave 1
    // gives 0.4 and 0, wave 2 gives 1 and 0.4. Wave 3 fills both whatever the ratio, and -1
    // empties both.
    for (const Gauge& g : {Gauge{-1, 0.0f, 0.0f}, Gauge{1, 0.4f, 0.0f}, Gauge{2, 1.0f, 0.4f}, Gauge{3, 1.0f, 1.0f}}) {
        hud.SetWaveGage(g.wave, 0.4f);
        EXPECT_FLOAT_EQ(Fill(hud.m_spriteWaveGage1), g.first) << g.wave;
        EXPECT_FLOAT_EQ(Fill(hud.m_spriteWaveGage2), g.second) << g.wave;
    }
    const engine::Color lit(0.03137255f, 0.98039216f, 1.0f, 1.0f);
    // Step 1 lights label 0 and step 2 lights label 1. Step 3 has no label here, so both must go
    // back to white, including the one lit by the step before.
    for (int step : {1, 2, 3}) {
        hud.SetStageLabel(step);
        EXPECT_EQ(hud.m_arrStage[0]->color(), step == 1 ? lit : engine::Color::white()) << step;
        EXPECT_EQ(hud.m_arrStage[1]->color(), step == 2 ? lit : engine::Color::white()) << step;
    }

    // Even when the boss bar is switched off, the call still writes the boss's name and restores
    // the full width, so both are checked on a hidden bar.
    hud.ToggleBoss(false, 0);
    EXPECT_FALSE(hud.m_goBossHP->activeSelf());
    EXPECT_EQ(Text(hud.m_labelBossName), "작은 거인 리자드");
    EXPECT_FLOAT_EQ(hud.m_spriteBossHP->width(), 362.0f);
    hud.SetBossHP(0.5f);
    // The width is the ratio times the full 362, so 0.5 gives 181.
    EXPECT_FLOAT_EQ(hud.m_spriteBossHP->width(), 181.0f);

    // The loop toggle has three heights: -211 with no quest, -330 at quest ID 99 and -251 at 100,
    // so the change falls between those two IDs. ToggleBoss reads the quest ID when called, hence
    // the ID is set first.
    for (auto [quest, y] : {std::pair{-1, -211.0f}, std::pair{99, -330.0f}, std::pair{100, -251.0f}}) {
        Common().QuestID = quest;
        hud.ToggleBoss(true, 3);
        EXPECT_FLOAT_EQ(hud.m_trLoop->transform().localPosition().y, y) << quest;
        EXPECT_FLOAT_EQ(hud.m_trLoop->transform().localPosition().x, -36.5f);
    }
}

TEST_F(HudTest, GatedButtonsRefuseWithTheirToastUntilTheQuestReachesTheStep)
{
    InGameUIMgr& hud = Started();
    QuestTableData quest;
    quest.ID = 32;
    quest.Count = 99;
    struct Gate {
        ePurpose purpose;
        bool opens;
    };
    // The quest ID stays 32 throughout, so the purpose alone decides. Tutorial18 and ShowAD are
    // still short of the step that opens missions; Tutorial19 and the ordinary MonsterKill quest
    // are past it.
    for (const Gate& g : {Gate{ePurpose::Tutorial18, false}, Gate{ePurpose::ShowAD, false}, Gate{ePurpose::Tutorial19, true},
                          Gate{ePurpose::MonsterKill, true}}) {
        quest.Purpose = g.purpose;
        Common().QuestID = 32;
        hud.m_QuestData = quest;
        missionOpened = 0;
        hud.OnClick_Mission();
        EXPECT_EQ(missionOpened, g.opens ? 1 : 0) << static_cast<int>(g.purpose);
    }
    hud.m_QuestData.reset();  // every quest done
    hud.OnClick_Mission();
    // The last case of the loop left the counter at 1, so one more opening makes 2.
    EXPECT_EQ(missionOpened, 2);

    quest.Purpose = ePurpose::Tutorial18;
    hud.m_QuestData = quest;
    // True means refused: with Tutorial18 still running, the gate keeps its button shut.
    EXPECT_TRUE(hud.GuideQuestRefuses(ePurpose::ShowAD, ePurpose::Tutorial18, "19번 가이드 퀘스트까지 진행 해주세요."));
    ASSERT_NE(ToastManager::Instance(), nullptr);
}

TEST_F(HudTest, PortraitsShowTheRecordOfAnAlternateFormAndTheCentredPlaceFollowsThatPartyMember)
{
    InGameUIMgr& hud = Started();
    MainToIngame& driver = *MainToIngame::Instance();
    ASSERT_EQ(hud.list_PcPrefab.size(), 3u);
    // A party of one leaves places 2 and 3 empty. Member 26 has no record set here; its portrait
    // must come from hero 13, whose record and player row are used instead.
    driver.list_UsePc = {26};
    Record(13).CardIndex = 13;
    hud.ReSetPlayerUI(false);
    auto* first = dynamic_cast<PortraitStandIn*>(hud.list_PcPrefab[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image, Table_Player::Instance()->Get_PlayerData(13)->Prefap);
    // The place without a member must be given a null actor.
    EXPECT_EQ(dynamic_cast<PortraitStandIn*>(hud.list_PcPrefab[1].get())->actor, nullptr);

    // "PC1" follows the party member at place 1 (hero 13 here), not roster index 0; an empty place does nothing.
    driver.list_UsePc = {13};
    engine::SceneObject& pc1 = world().createObject("PC1");
    engine::SceneObject& pc2 = world().createObject("PC2");
    // The object's name picks the place. The party has one member, so place 2 is empty, and the
    // call must get by without a hero to select.
    hud.SelectPc(pc2);
    hud.SelectPc(pc1);
    // m_iSelectPc counts from 0, so hero 13 is stored as 12. Following the roster by place would
    // have given 0 instead.
    EXPECT_EQ(driver.m_iSelectPc, 12);
    hud.SelectPc(pc2);
    EXPECT_EQ(driver.m_iSelectPc, 12);
}

// Counts the hides of its object (the count outlives the world's tear-down).
class HideProbe : public engine::Component {
public:
    explicit HideProbe(std::shared_ptr<int> hides) : hides_(std::move(hides)) {}
    // Counting, rather than reading the active flag, also catches an object that is hidden twice.
    void OnDisable() override { ++*hides_; }

private:
    std::shared_ptr<int> hides_;
};

// A shown damage number fades out and hides, so the pool takes it again instead of growing with every hit.
TEST_F(HudTest, ADamageNumberHidesAtTheEndOfItsFade)
{
    InGameUIMgr& hud = Started();
    engine::ui::Label* shown = hud.GetDamageUILabel();
    ASSERT_NE(shown, nullptr);
    auto* control = shown->gameObject().getComponent<GameObjectControl>();
    ASSERT_NE(control, nullptr);
    const auto hides = std::make_shared<int>(0);
    // Added while the label is already active, so only a later hide can raise the count.
    shown->gameObject().addComponent<HideProbe>(hides);
    control->Active_GameObject(0.5f, true);
    stepSeconds(0.3);
    // The fade is asked to last 0.5 seconds: at 0.3 the number must still be up, and at 1.3 it
    // must have been hidden exactly once.
    EXPECT_EQ(*hides, 0);
    stepSeconds(1.0);
    EXPECT_EQ(*hides, 1);
}

TEST_F(HudTest, PoolsReuseTheFirstInactiveEntryReplaceDestroyedOnesInPlaceAndGrow)
{
    InGameUIMgr& hud = Started();
    // Neither label is activated by the test, yet the second call gives another one: a damage
    // label leaves the pool already active, which is what marks it as taken.
    engine::ui::Label* a = hud.GetDamageUILabel();
    engine::ui::Label* b = hud.GetDamageUILabel();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    a->gameObject().setActive(false);
    EXPECT_EQ(hud.GetDamageUILabel(), a);
    // Active again, so the next request cannot be met by this label and has to deal with the
    // destroyed one.
    a->gameObject().setActive(true);
    world().destroyImmediate(b->gameObject());
    engine::ui::Label* c = hud.GetDamageUILabel();
    EXPECT_NE(c, a);
    // The replacement went into the destroyed label's slot at index 1. Had it been appended, the
    // dead entry would have stayed and the size would be 3.
    EXPECT_EQ(hud.m_listDamage.size(), 2u);
    EXPECT_EQ(hud.m_listDamage[1].get(), c);

    HPSliderBase* bar = hud.GetMonsterHPSlider();
    ASSERT_NE(bar, nullptr);
    // The taker activates the bar here. While it is active the pool passes it over, and after
    // ResetHpSlider it is the first one offered again.
    bar->gameObject().setActive(true);
    EXPECT_NE(hud.GetMonsterHPSlider(), bar);
    hud.ResetHpSlider();
    EXPECT_EQ(hud.GetMonsterHPSlider(), bar);
}

// --- guide quest

TEST_F(HudTest, QuestCountsOnlyItsPurposeClaimsOnReachingTheCountAndDropsTheSurplus)
{
    InGameUIMgr& hud = Started();
    const std::vector<QuestTableData>& rows = Table_Quest::Instance()->Get_QuestList();
    ASSERT_GE(rows.size(), 3u);
    QuestTableData weapons;
    // Borrows the ID of the table's second row so that the claim has a real next row to move to,
    // while count, purpose and reward are set by the test.
    weapons.ID = rows[1].ID;
    weapons.Count = 30;
    weapons.Purpose = ePurpose::SummonWeapon;
    weapons.RewardType = eItem::Diamond;
    Common().QuestID = weapons.ID;
    Common().QuestCount = 0;
    hud.m_QuestData = weapons;
    hud.Add_QuestCount(ePurpose::SummonSymbol, 10);
    EXPECT_EQ(Common().QuestCount, 0);
    hud.Add_QuestCount(ePurpose::SummonWeapon, 10);
    EXPECT_EQ(Common().QuestCount, 10);
    EXPECT_EQ(Common().QuestID, weapons.ID);

    // A report past the count claims once: the next row starts at 0.
    const double gems = Common().Money_Gem;
    // The count goes from 10 to 40 against a goal of 30. The surplus 10 is dropped: carrying it
    // over would start the next quest at 10 or even claim it at once.
    hud.Add_QuestCount(ePurpose::SummonWeapon, 30);
    EXPECT_EQ(Common().QuestID, rows[2].ID);
    EXPECT_EQ(Common().QuestCount, 0);
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + weapons.RewardAmount);
    EXPECT_NE(Text(hud.m_labelGetItemName).find("[00ff00]퀘스트 보상 획득\n[ffffff]"), std::string::npos);

    // The last row: the chain ends, the bar hides and the loop toggle moves up.
    const QuestTableData& last = rows.back();
    // One short of the goal, so a single report finishes the last row.
    RunQuest(last.ID, last.Count - 1);
    hud.Add_QuestCount(last.Purpose, 1);
    EXPECT_EQ(Common().QuestID, -1);
    EXPECT_FALSE(hud.slider_quest->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hud.m_trLoop->transform().localPosition().y, -211.0f);
    // The held row must be emptied as well; the gated buttons take an empty row to mean that every
    // quest is done.
    EXPECT_FALSE(hud.m_QuestData.has_value());
}

TEST_F(HudTest, ATutorialStepNamesABoxRewardByItsCatalogueRow)
{
    InGameUIMgr& hud = Started();
    QuestTableData step;
    step.ID = 5;
    step.Count = 3;
    step.RewardAmount = 2;
    step.RewardType = static_cast<eItem>(22);
    step.Purpose = ePurpose::Tutorial05;
    step.Name = "step";
    Common().QuestID = 5;
    Common().QuestCount = 0;
    // Putting the row in directly makes Set_Quest show this step instead of looking up row 5 of
    // the table.
    hud.m_QuestData = step;
    hud.Set_Quest();
    const ItemData* row = Table_Item::Instance()->Get_AllFileData().Find(step.RewardType);
    ASSERT_NE(row, nullptr);
    // The expected name follows the same order as the label: the direct item name if there is one,
    // otherwise the localised name from the item's catalogue row.
    const std::string name = VoUtil::Get_eItemName(step.RewardType).empty()
                                 ? Table_Localization::Instance()->Get_String(row->ItemName)
                                 : VoUtil::Get_eItemName(step.RewardType);
    EXPECT_EQ(Text(hud.label_reward), "보상 : " + name + " 2개");
    EXPECT_TRUE(hud.TutoralInfoRoot->activeSelf());
    EXPECT_TRUE(hud.arrTutoral[5]->activeSelf());
    EXPECT_EQ(Text(hud.label_quest), "step");
}

TEST_F(HudTest, AClaimMarksTheNextQuestBeforeTheRewardIsSentSoOneSendCarriesBoth)
{
    InGameUIMgr& hud = Started();
    const std::vector<QuestTableData>& rows = Table_Quest::Instance()->Get_QuestList();
    RunQuest(rows[0].ID, rows[0].Count - 1);
    // Empties what the set-up may have left pending, so the final check speaks only of the claim.
    ServerSaveBase::Clear_ServerSave();
    hud.Add_QuestCount(rows[0].Purpose, 1);
    // The notice's send took Common with the advanced quest: nothing is left pending that a stop could lose.
    EXPECT_EQ(Common().QuestID, rows[1].ID);
    // If the reward were sent before the quest moved on, the quest's own mark would come after the
    // send and still be pending here.
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

// --- boxes, drops, season pass

TEST_F(HudTest, LevelBoxesCycleTheirTicketsOnePerLevel)
{
    InGameUIMgr& hud = Started();
    const Table_UserLevel& levels = *Table_UserLevel::Instance();
    // The experience needed for level 2 is exactly where level 3 begins, so with no box taken yet
    // three are due.
    Common().Exp = levels.Get_NeedExp(2);
    ASSERT_EQ(levels.Get_Level_byExp(Common().Exp), 3);
    Common().UserLevelRewardBoxCount = 0;
    hud.UpdateExp();
    ASSERT_TRUE(hud.go_UserLevelBox->activeSelf());
    EXPECT_EQ(hud.sprite_LevelGetIcon->spriteName(), "Inven_WeaponCard");
    const int tickets = Common().list_Drawlots[0].DrawlotsTicket;
    hud.GetUserLevelRewardBox();
    // The first box adds 5 tickets to the first draw. The icon then moves on to the next kind, and
    // the box stays up because only one of three has been taken.
    EXPECT_EQ(Common().list_Drawlots[0].DrawlotsTicket, tickets + 5);
    EXPECT_TRUE(hud.go_UserLevelBox->activeSelf());
    EXPECT_EQ(hud.sprite_LevelGetIcon->spriteName(), "Inven_CapeCard");
    hud.GetUserLevelRewardBox();
    hud.GetUserLevelRewardBox();
    EXPECT_EQ(Common().UserLevelRewardBoxCount, 3);
    EXPECT_FALSE(hud.go_UserLevelBox->activeSelf());
}

TEST_F(HudTest, DropsWaitForTheirDueTimeThenRollOnePercentPerKill)
{
    InGameUIMgr& hud = Started();
    const engine::DateTime now = ServerInfo::ServerTime();
    Common().Time_GetItemBox = now.AddMinutes(1);
    // Both due times lie ahead, so neither kind of drop has a reason to roll.
    Common().Time_GetDiaBox = now.AddMinutes(1);
    // Zeros would win the roll, so a missing time check would show up both as a draw and as an
    // open box.
    RandomSource::Script({0.0, 0.0});
    const std::int64_t draws = RandomSource::DrawCount();
    hud.GetItemBox();
    EXPECT_EQ(RandomSource::DrawCount(), draws);  // not due: no roll at all
    EXPECT_FALSE(hud.go_GetItemBox->activeSelf());

    Common().Time_GetItemBox = now;
    // One percent per kill means a roll of 0.5 is far from a hit, while 0.0 is a sure one.
    RandomSource::Script({0.5});  // due, the roll misses
    hud.GetItemBox();
    EXPECT_FALSE(hud.go_GetItemBox->activeSelf());
    RandomSource::Script({0.0, 1.0});  // hits; 8 minutes to the next
    hud.GetItemBox();
    EXPECT_TRUE(hud.go_GetItemBox->activeSelf());
    // The next due time is set on a hit: 8 minutes is 480 seconds, counted from about the moment
    // of the drop.
    EXPECT_DOUBLE_EQ((Common().Time_GetItemBox - now).TotalSeconds(), 8.0 * 60.0);
    // rfind with start position 0 can match only at the beginning, so this checks that the notice
    // starts with the drop heading.
    EXPECT_EQ(Text(hud.m_labelGetItemName).rfind("[00ff00]아이템 드랍\n[ffffff]", 0), 0u);
    EXPECT_NE(Text(hud.m_labelGetItemName).find(" 1개 획득"), std::string::npos);
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    stepSeconds(InGameUIMgr::ItemNoticeSeconds + 0.1);
    EXPECT_FALSE(hud.go_GetItemBox->activeSelf());
}

TEST_F(HudTest, SeasonPassChipShowsDaysNewSeasonMarkAndFill)
{
    InGameUIMgr& hud = Started();
    SC_UserInfo& account = *ServerInfo::Instance()->m_UserInfo;
    account.SeasonPass = std::make_shared<SC_SeasonPass>();
    SC_SeasonPass& pass = *account.SeasonPass;
    const engine::DateTime now = ServerInfo::ServerTime();
    // Exactly 25 days left is not yet a new season, while 25.5 is. The label drops the fraction,
    // so 25.5 still reads as 25 days.
    pass.SeasonEndTime = now.AddDays(25.0);
    // The highest taken step is 5, from the gold track. The pass's own step is 6, already past it,
    // so the chip is full and shows the star.
    pass.FreeStep = 3;
    pass.GoldStep = 5;
    pass.StarStep = 4;
    pass.Step = 6;
    hud.Set_SeasonPass();
    EXPECT_FALSE(hud.go_newseason->activeSelf());
    EXPECT_TRUE(hud.go_FullStar->activeSelf());
    EXPECT_FLOAT_EQ(Fill(hud.sprite_sp_process), 1.0f);
    pass.SeasonEndTime = now.AddDays(25.5);
    hud.Set_SeasonPass();
    EXPECT_TRUE(hud.go_newseason->activeSelf());
    EXPECT_EQ(Text(hud.label_sp_remainday), "25일");

    // No row for the highest taken step: an empty chip, not a read of a missing row.
    pass.Step = 5;
    // Makes the highest taken step 100000, far beyond the table.
    pass.FreeStep = 100000;
    hud.Set_SeasonPass();
    EXPECT_FLOAT_EQ(Fill(hud.sprite_sp_process), 0.0f);
    EXPECT_FALSE(hud.go_FullStar->activeSelf());
}

// --- menu

TEST_F(HudTest, MenuClearsTheLeftTabsMarksBracketsTheSavesAndKeepsOneBackAction)
{
    InGameUIMgr& hud = Started();
    InGameMenu* menu = InGameMenu::Instance();
    ASSERT_NE(menu, nullptr);
    MyValue::dic_newWeapon()[static_cast<ePcWeapon>(1)] = true;
    MyValue::dic_newRelic()[static_cast<eRelicSort>(1)] = true;
    // Other parts may have back actions of their own, so the test compares against this count
    // rather than against 0.
    const std::size_t backs = BackKeyManager::Instance()->list_action.size();
    hud.Set_SomeNotification();
    // Called twice on purpose: opening an open menu must not stack a second back action, or
    // closing it would leave one behind.
    menu->Set(InGameMenuList::Weapon);
    menu->Set(InGameMenuList::Weapon);
    EXPECT_EQ(BackKeyManager::Instance()->list_action.size(), backs + 1);
    EXPECT_TRUE(menu->gos_noti[2]->activeSelf());
    EXPECT_TRUE(hud.IsBadgeShown(8));

    // The object's name stands for the tab that came to the centre. Moving away from weapons
    // counts their new marks as seen, which clears the list, the tab's mark and HUD badge 8
    // together.
    menu->Drag_H_onCenter(world().createObject("Menu_Hero"));
    EXPECT_TRUE(MyValue::dic_newWeapon().empty());
    EXPECT_FALSE(menu->gos_noti[2]->activeSelf());
    EXPECT_FALSE(hud.IsBadgeShown(8));
    EXPECT_EQ(menu->sprites_menuback[0]->spriteName(), "weapon_button04_on");

    menu->Initiate_PreNoti(InGameMenuList::Relic);
    menu->Initiate_PreNoti(InGameMenuList::Shop);  // leaving relics clears nothing
    EXPECT_FALSE(MyValue::dic_newRelic().empty());
    // A name that belongs to no tab falls back to Weapon.
    EXPECT_EQ(InGameMenu::TabOf(world().createObject("Other")), InGameMenuList::Weapon);

    // Left pending on purpose: closing the menu has to send it, and also to take back the one
    // action that opening added.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    menu->OnClick_What();
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    EXPECT_EQ(BackKeyManager::Instance()->list_action.size(), backs);
    for (const auto& portrait : hud.list_PcPrefab) {
        // Two Set calls and one close make a single reset for each portrait.
        EXPECT_EQ(dynamic_cast<PortraitStandIn*>(portrait.get())->resets, 1);
    }
}

TEST_F(HudTest, OpeningTheMenuSendsWhatWasPendingInsteadOfDroppingIt)
{
    Started();
    ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
    InGameMenu::Instance()->Set(InGameMenuList::Shop);
    // No frame is stepped after Set, so the pending entry must be dealt with by the time that call
    // returns.
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
}

// --- banners and resurrection

TEST_F(HudTest, BannersOpenPopInAndCloseOnTime)
{
    InGameUIMgr& hud = Started();
    hud.ShowNextWave();
    NextWaveEffect& next = *hud.m_cNextEffect;
    EXPECT_TRUE(next.gameObject().activeSelf());
    stepSeconds(0.3);
    // The label pops in between 0.3 and 0.5 seconds and has reached full size by then; the banner
    // is gone by 1.6.
    EXPECT_FALSE(next.m_labelBoss->gameObject().activeSelf());
    stepSeconds(0.2);
    EXPECT_TRUE(next.m_labelBoss->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(next.transform().localScale().x, 1.0f);
    stepSeconds(1.1);
    EXPECT_FALSE(next.gameObject().activeSelf());

    hud.ShowBossInfo(0);
    BossInfoEffect& boss = *hud.m_cBossInfoEffect;
    EXPECT_TRUE(hud.IsBossEyeShown());
    EXPECT_EQ(boss.m_labelName2->text(), "거대한 녹색슬라임");
    // Counted from the opening, the boss label is up at 0.5 seconds, the name follows by 1.05 and
    // the banner closes by 2.05.
    stepSeconds(0.5);
    EXPECT_TRUE(boss.m_labelBoss->gameObject().activeSelf());
    EXPECT_FALSE(boss.m_labelName->gameObject().activeSelf());
    stepSeconds(0.55);
    EXPECT_TRUE(boss.m_labelName->gameObject().activeSelf());
    stepSeconds(1.0);
    EXPECT_FALSE(boss.gameObject().activeSelf());

    // Fills the gauges to 1.0 and 0.5 first, so that the zeros below can come only from the change
    // of wave.
    hud.SetStageLabel(2);
    hud.SetWaveGage(2, 0.5f);
    hud.NextWaveEfect();
    EXPECT_FALSE(hud.IsBossEyeShown());
    EXPECT_FLOAT_EQ(Fill(hud.m_spriteWaveGage1), 0.0f);
    EXPECT_FLOAT_EQ(Fill(hud.m_spriteWaveGage2), 0.0f);
}

TEST_F(HudTest, ResurrectionOfferRunsExactlyOneActionAndStandsStillAtTimeScaleZero)
{
    InGameUIMgr& hud = Started();
    int ok = 0;
    int cancel = 0;
    const auto open = [&] {
        hud.OpenResurrectionPopup(engine::Action<>([&] { ++ok; }), engine::Action<>([&] { ++cancel; }));
    };
    ResurrectionPopup& popup = *hud.m_cResurrectionPopup;
    // The offer lasts 5 seconds: it still stands at 4.5 and has cancelled itself by 5.1. The extra
    // 3 seconds show that the cancel action does not run again.
    open();
    EXPECT_EQ(popup.labelTime->text(), "5");
    stepSeconds(4.5);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    stepSeconds(0.6);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    stepSeconds(3.0);
    EXPECT_EQ(cancel, 1);

    open();
    stepSeconds(2.05);
    EXPECT_EQ(popup.labelTime->text(), "3");
    // Accepted with 3 seconds left. The 6 seconds that follow outlast the old countdown, so a
    // timer that was still running would raise cancel to 2.
    popup.ResurrectionOk();
    stepSeconds(6.0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);

    open();
    // Frozen only after opening, so the countdown has started afresh at "5" and must stay there
    // although 10 seconds are stepped.
    world().clock().setTimeScale(0.0f);
    stepSeconds(10.0);
    EXPECT_EQ(popup.labelTime->text(), "5");
    EXPECT_EQ(cancel, 1);
    world().clock().setTimeScale(1.0f);
}

// --- HP bar

class HpBarTest : public HudTest {
protected:
    HPSlider& Bar()
    {
        Started();
        auto* bar = dynamic_cast<HPSlider*>(Hud().GetMonsterHPSlider());
        // The pool hands the bar to its taker, who activates it, and a trailing routine needs an
        // active object to run on.
        bar->gameObject().setActive(true);
        // The cast names the Transform overload of Set; the tests themselves use the one that
        // takes a fill value.
        bar->Set(static_cast<engine::Transform*>(nullptr));
        return *bar;
    }
};

TEST_F(HpBarTest, TheTrailingBarFallsHalfABarPerSecondJumpsUpOnAHealAndStacksPerHit)
{
    HPSlider& bar = Bar();
    // The front bar jumps at once while the trailing one falls from 1.0 at 0.5 per second. It is
    // at 0.5 after one second; by 1.3 it would be at 0.35, so it must have stopped at the target
    // of 0.4.
    bar.Set(0.4f);
    EXPECT_FLOAT_EQ(bar.slider->value(), 0.4f);
    stepSeconds(1.0);
    EXPECT_NEAR(bar.slider_middle->value(), 0.5f, 0.03f);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(bar.slider_middle->value(), 0.4f);

    bar.Set(0.7f);  // a heal
    stepFrames(2);
    EXPECT_FLOAT_EQ(bar.slider_middle->value(), 0.7f);

    // Brings both bars back to full, so that the next fall starts from 1.0.
    bar.Set(1.0f);
    stepFrames(2);
    bar.Set(0.0f);
    bar.Set(0.0f);  // two routines
    // Two routines at 0.5 per second each take off 1.0 per second together, so half a second
    // leaves 0.5. A single routine would leave 0.75.
    stepSeconds(0.5);
    EXPECT_NEAR(bar.slider_middle->value(), 0.5f, 0.05f);
}

TEST_F(HpBarTest, FrozenAtTimeScaleZeroAndNeverWrittenAfterItsObjectIsGone)
{
    HPSlider& bar = Bar();
    world().clock().setTimeScale(0.0f);
    stepFrames(1);
    bar.Set(0.2f);
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(bar.slider->value(), 0.2f);
    // The trailing bar runs on game time and has not moved, whereas the front bar needs no time at
    // all.
    EXPECT_FLOAT_EQ(bar.slider_middle->value(), 1.0f);
    world().clock().setTimeScale(1.0f);
    stepFrames(1);

    bar.Set(0.1f);
    // A few frames get the fall going, so the bar is destroyed in the middle of it. From 1.0 to
    // 0.1 takes at most 1.8 seconds, which the 2 seconds below cover in full.
    stepFrames(3);
    world().destroyImmediate(bar.gameObject());
    stepSeconds(2.0);  // the routine ended with the bar (the sanitizer run would catch a write)
}

TEST_F(HpBarTest, TalkHidesAtTheFirstFrameAfterItsTime)
{
    // The bar here is cloned from the HUD's PC bar instead of being taken from the monster pool,
    // so Bar() is not used.
    Started();
    HPSlider* talker = VoUtil::Get_Clone<HPSlider>(*Hud().go_HpSlider_PC, &Hud().transform());
    talker->gameObject().setActive(true);
    talker->SetTalk("hi", 1.2f);
    EXPECT_TRUE(talker->go_Talk->activeSelf());
    EXPECT_EQ(talker->label_Talk->text(), "hi");
    // The talk lasts 1.2 seconds: it is still up at 1.15 and gone by 1.25.
    stepSeconds(1.15);
    EXPECT_TRUE(talker->go_Talk->activeSelf());
    stepSeconds(0.1);
    EXPECT_FALSE(talker->go_Talk->activeSelf());
}

}  // namespace
