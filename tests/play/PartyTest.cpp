// The driver's wake-up, roster, party and target choice, on the shipped tables and hero models.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "account/MenuPageBase.h"
#include "play/InGameMenu.h"

namespace {

using engine::Vector3;

// Checks that the driver keeps three views of the party in step: the ids in list_UsePc, the Equip
// flags in the account and the hero bodies that are shown. Account fills the records, Start wakes
// the driver, which builds m_listPc from them, and the tests then call the driver directly. Ids
// start at 1 and list places at 0, so hero 13 is place 12; Record and Hero do that conversion.
class PartyTest : public playtest::PlayTest {};

TEST_F(PartyTest, TheRosterHoldsHeroHAtHMinusOneThenTheTwoFormsAndTheMainHeroIsFollowed)
{
    Account();
    MainToIngame& d = Start();

    ASSERT_EQ(d.m_listPc.size(), 26u);
    for (int k = 0; k < 26; ++k) {
        const PCActor* actor = d.m_listPc[static_cast<std::size_t>(k)].get();
        ASSERT_NE(actor, nullptr) << k;
        // m_iPcCount is the place in the list, m_iPcIndex the hero id one above it. Places 24 and
        // 25 are the forms, for which the id rule is not checked.
        EXPECT_EQ(actor->m_iPcCount, k);
        EXPECT_EQ(actor->m_bTransformation, k >= 24) << k;
        if (k < 24) {
            EXPECT_EQ(actor->m_iPcIndex, k + 1);
        }
    }
    EXPECT_EQ(d.m_iHeroPc, 12);
    EXPECT_EQ(d.m_iSelectPc, 12);
    EXPECT_EQ(d.GetMainPcActor(false), &Hero(13));
    EXPECT_EQ(d.list_UsePc, std::vector<int>{13});
    EXPECT_TRUE(Hero(13).gameObject().activeSelf());
    EXPECT_FALSE(Hero(1).gameObject().activeSelf());
    EXPECT_FALSE(d.m_listPc[25]->gameObject().activeSelf());
}

TEST_F(PartyTest, ResettingThePartyKeepsTheFlaggedHeroesAndFillsWithTheStrongestFreeOnes)
{
    // `flagged` becomes AutoJoin and the attacks go to heroes 1 to 4. In the first case 13 is kept
    // and two places are free: heroes 2 and 3 with 500 take them and hero 1 with 300 stays out. In
    // the last, four are flagged for three places, so hero 1 is dropped.
    struct Case {
        const char* name;
        std::vector<int> flagged;
        std::vector<double> attackOfHeroes1To4;  // all four obtained
        std::vector<int> party;
    };
    const std::vector<Case> cases = {
        {"first of equals wins, attack 0 never", {13}, {300, 500, 500, 0}, {13, 2, 3}},
        {"no obtained free hero leaves it short", {13}, {}, {13}},
        {"more than three flagged: hero 13 stays, the first others go", {1, 2, 3, 13}, {100, 100, 100, 100}, {2, 3, 13}},
    };
    Account();
    MainToIngame& d = Start();
    for (const Case& c : cases) {
        // The cases share one world, so the flags and attacks left by the last one are wiped.
        // Clearing Equip also makes sure that the flags checked below were set by the reset
        // itself.
        for (int id = 1; id <= 24; ++id) {
            Record(id).AutoJoin = std::find(c.flagged.begin(), c.flagged.end(), id) != c.flagged.end();
            Record(id).Obtained = id == 13 || Record(id).AutoJoin;
            Record(id).Equip = false;
            Hero(id).Set_Attack(0.0);
        }
        for (std::size_t i = 0; i < c.attackOfHeroes1To4.size(); ++i) {
            Record(static_cast<int>(i) + 1).Obtained = true;
            Hero(static_cast<int>(i) + 1).Set_Attack(c.attackOfHeroes1To4[i]);
        }
        d.ResetJoinHeroes();
        EXPECT_EQ(d.list_UsePc, c.party) << c.name;
        for (int id = 1; id <= 24; ++id) {
            const bool in = std::find(c.party.begin(), c.party.end(), id) != c.party.end();
            EXPECT_EQ(Record(id).Equip, in) << c.name << " hero " << id;
            EXPECT_EQ(Hero(id).gameObject().activeSelf(), in) << c.name << " hero " << id;
        }
        // The main hero stays selected wherever it stands in the party, even last as in 2, 3, 13.
        EXPECT_EQ(d.m_iSelectPc, 12) << c.name;
    }
}

TEST_F(PartyTest, Hero13FlaggedWhileItsFormIsShownKeepsItsOwnBodyHiddenAndFollowsTheForm)
{
    Account();
    MainToIngame& d = Start();
    // The last entry, place 25, is a form. With it shown, the party still lists hero 13 by id, but
    // selection and main actor move to the form.
    d.m_listPc.back()->gameObject().setActive(true);
    d.ResetJoinHeroes();

    EXPECT_EQ(d.list_UsePc, std::vector<int>{13});
    EXPECT_FALSE(Hero(13).gameObject().activeSelf());
    EXPECT_EQ(d.m_iSelectPc, 25);
    EXPECT_EQ(d.GetMainPcActor(false), d.m_listPc.back().get());
}

TEST_F(PartyTest, JoiningAndLeaving)
{
    Account();
    MainToIngame& d = Start();
    Hero(13).transform().setLocalPosition(Vector3(4.0f, 1.0f, -3.0f));

    // A zero position means beside the main hero, 0.05 higher: y goes from 1 to 1.05. A non-zero
    // one is used as given, so the exact origin can't be asked for as a place.
    d.SetJoin(2, true, Vector3::zero());
    EXPECT_EQ(Hero(2).transform().localPosition(), Vector3(4.0f, 1.05f, -3.0f));
    d.SetJoin(3, true, Vector3(7.0f, 0.0f, 7.0f));
    EXPECT_EQ(Hero(3).transform().localPosition(), Vector3(7.0f, 0.0f, 7.0f));
    EXPECT_TRUE(Record(3).Equip);

    // A fourth join changes nothing at all.
    d.SetJoin(4, true, Vector3::zero());
    EXPECT_EQ(d.list_UsePc, (std::vector<int>{13, 2, 3}));
    EXPECT_FALSE(Hero(4).gameObject().activeSelf());
    EXPECT_FALSE(Record(4).Equip);

    // The second form's pair: removing 25 also hides hero 24.
    d.SetJoin(3, false, Vector3::zero());
    EXPECT_FALSE(Hero(3).gameObject().activeSelf());
    EXPECT_FALSE(Record(3).Equip);
    // Shown by hand, as hero 24 is not in the party; otherwise its being hidden at the end would
    // prove nothing.
    Hero(24).gameObject().setActive(true);
    d.SetJoin(25, true, Vector3::zero());
    EXPECT_TRUE(d.m_listPc[24]->gameObject().activeSelf());
    d.SetJoin(25, false, Vector3::zero());
    EXPECT_FALSE(d.m_listPc[24]->gameObject().activeSelf());
    EXPECT_FALSE(Hero(24).gameObject().activeSelf());
    EXPECT_EQ(d.list_UsePc, (std::vector<int>{13, 2}));

    // An id outside the roster (an empty duel deck place) joins nobody.
    d.SetJoin(0, true, Vector3::zero());
    // By the id - 1 rule an id of 0 would point before the start of the roster, so it has to be
    // turned away before any lookup.
    EXPECT_EQ(d.list_UsePc, (std::vector<int>{13, 2}));
}

// The hero page as the menu finds it: counts its redraws.
class CountingHeroPage : public MenuPageBase {
public:
    int redraws = 0;
    // Hands out a new page, so a copy starts counting at zero and keeps its own type, which the
    // dynamic_cast in the test relies on.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<CountingHeroPage>(); }
    void ReSetHeroCard() override { ++redraws; }
};

TEST_F(PartyTest, EachPartyChangeRedrawsTheHeroPageAndARefusedJoinDoesNot)
{
    // Registered before the menu comes up, so that the menu finds the counting page under this
    // path.
    world().resources().addTemplate("UI/InGamePrefab/Menu_Hero",
                                    [](engine::SceneObject& root) { root.addComponent<CountingHeroPage>(); });
    Account();
    MainToIngame& d = Start();
    d.SetJoin(2, true, Vector3::zero());  // no menu yet: nothing to redraw
    InGameMenu* menu = InGameMenu::Instance();
    ASSERT_NE(menu, nullptr);
    auto* page = dynamic_cast<CountingHeroPage*>(menu->Page(InGameMenuList::Hero));
    ASSERT_NE(page, nullptr);

    d.SetJoin(3, true, Vector3::zero());
    // One redraw after two accepted joins, because hero 2 joined before there was a page.
    EXPECT_EQ(page->redraws, 1);
    d.SetJoin(4, true, Vector3::zero());  // the party is full
    EXPECT_EQ(page->redraws, 1);
    d.SetJoin(3, false, Vector3::zero());
    EXPECT_EQ(page->redraws, 2);
}

TEST_F(PartyTest, MonstersTargetTheLowestGroundDistanceLessAggroAmongShownLivingHeroes)
{
    Account();
    MainToIngame& d = Start();
    for (const auto& ref : d.m_listPc) {
        ref->gameObject().setActive(false);
    }
    const auto place = [&](int id, Vector3 at, int aggro) {
        PCActor& h = Hero(id);
        h.gameObject().setActive(true);
        // With the agent running, the body could be pulled back onto the mesh and the distances
        // would no longer be the ones given.
        if (h.m_pNavi) {
            h.m_pNavi->setEnabled(false);
        }
        h.transform().setPosition(at);
        h.m_iAgro = aggro;
        return &h;
    };
    PCActor* near = place(1, Vector3(20.0f, 0.0f, 0.0f), 0);
    // The score is ground distance less aggro, lowest first: 110 - 100 = 10 beats 20 - 0 = 20.
    // With height the distance would be about 120.8 and the score 20.8, and the nearer hero would
    // win.
    PCActor* taunting = place(2, Vector3(0.0f, 50.0f, 110.0f), 100);  // height ignored: ground distance 110
    EXPECT_EQ(d.GetTargetPc(Vector3::zero()), taunting);

    taunting->m_iAgro = 90;  // score 20, as near's: the later hero wins
    EXPECT_EQ(d.GetTargetPc(Vector3::zero()), taunting);

    taunting->gameObject().setActive(false);
    EXPECT_EQ(d.GetTargetPc(Vector3::zero()), near);
    // The state is written directly, so the body stays shown and the hero is passed over for being
    // dead alone.
    near->m_cAction->m_eStateID = eAction::Die;
    EXPECT_EQ(d.GetTargetPc(Vector3::zero()), nullptr);
}

TEST_F(PartyTest, WithoutAnAccountThePlaceholderStartsOnTheFirstMap)
{
    MainToIngame& d = Start();
    const SC_Common& common = *ServerInfo::Instance()->m_UserInfo->Common;
    EXPECT_EQ(common.Chapter, 1);
    EXPECT_EQ(common.Stage, 1);
    EXPECT_EQ(common.Repeat, 1);
    EXPECT_EQ(d.curMap, 1);
    // The placeholder account brings a shorter roster, 15 entries against the 26 of a full
    // account, so places 15 and up must not be read here.
    EXPECT_EQ(d.m_listPc.size(), 15u);
    SettleMap();
    EXPECT_NE(world().sceneByName("Chapter_1_1_1"), nullptr);
    EXPECT_FALSE(d.CallNextMap);
}

TEST_F(PartyTest, TheStoredAutoSkillShowsTheMarkAndSetsTheMainHero)
{
    for (const int stored : {1, 2}) {
        restartWorld();
        GameLayers::Register(world());
        engine::SceneFile::RegisterAssets(world());
        TableBase::Instance();
        MainToIngame::RegisterScene(world());
        // Has to be stored before Start, because the driver takes it up as it wakes. 1 stands for
        // on and 2 for off.
        world().prefs().setInt("AutoSkill", stored);
        Account();
        MainToIngame& d = Start();
        EXPECT_EQ(InGameUIMgr::Instance()->goAutoSkill->activeSelf(), stored == 1);
        EXPECT_EQ(d.GetMainPcActor(false)->m_bAutoSkill, stored == 1);
    }
}

}  // namespace
