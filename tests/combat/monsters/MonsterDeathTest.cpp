// The monster's death: rewards by play mode, pickups, summons, the boss's end of its wave with its
// slow motion, the sinking body; the hit reaction's return and the guard stance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "account/SC_Shop.h"
#include "combat/actions/DamageAction.h"
#include "combat/actions/PushPcActor.h"
#include "combat/monsters/CircleMove.h"
#include "combat/monsters/DefenceAction.h"
#include "combat/monsters/DieAction.h"
#include "combat/monsters/HommingTarget.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/OptionManagerBase.h"
#include "framework/RandomSource.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"

namespace {

using engine::Vector3;

// Lets a test switch the money effect off. Tests that create no such object get flying pickups.
class Options : public OptionManagerBase {};

/// A driver that records the side modes' counts as text.
class ModeDriver : public monstertest::WaveDriver {
public:
    std::vector<std::string> calls;
    void TimeAttack_DieMonster() override { calls.push_back("time attack kill"); }
    void GoldAttack_DieMonster() override { calls.push_back("gold raid kill"); }
    void UpdateGoldVolt(double dValue, eEquipType itemid) override
    {
        // The amount is cut to a whole number, so 40.0 reads "gold 40". Anything that is not gold
        // is written down as volt.
        calls.push_back((itemid == eEquipType::s02_Gold ? "gold " : "volt ") + std::to_string(static_cast<int>(dValue)));
    }
};

// Sets up a payable kill: a recording driver, a main hero 10 away, pickup templates and the
// account the rewards go to. The tests then give a monster a death state with Mortal, finish it
// with Kill, and read the result from the account, the pools or the driver's calls.
class MonsterDeathTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables("", combattest::RelicRow("Relic_GoldDrop", 50.0f));
        modes = &world().createObject("MainToIngame").addComponent<ModeDriver>();
        driver = modes;  // the wave fixture's driver
        LoadMonsterTables();
        // The raid's own payout, tied to leveling row 500, the row raid monsters use. Its 50 volts
        // differ from the 100 a main road kill pays, which shows which source was used.
        LoadTable<Table_GolVolAttack>("Table_GolVolAttack2",
                                      combattest::TableText("table_golvolattack",
                                                            R"({"Index":1,"MonsterLevelingIndex":500,"Gold":100,"Volt":50})"));
        WHud();
        for (const char* path : {"Effect/Money", "Effect/Money2"}) {
            world().resources().addTemplate(path, [](engine::SceneObject& root) {
                // With tangents 4, 0 and -4 the three keys trace the parabola 4t(1 - t): up to 1
                // at the half and back to 0 at the end.
                root.addComponent<HommingTarget>().m_aniCurve =
                    engine::AnimationCurve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
            });
        }
        hero = &Hero(1, true);
        hero->transform().setPosition({0.0f, 0.0f, 10.0f});
        modes->mainHero[0] = hero;
        modes->party = {hero};
        common = ServerInfo::Instance()->m_UserInfo->Common.get();
    }

    /// Gives the monster a machine whose Die is the death state, and 100 gold.
    DieAction& Mortal(MonsterActor& monster)
    {
        // A monster that already has a machine keeps it, and the death state is added to that one.
        MonsterAction& machine = monster.m_cAction ? *monster.m_cAction : Behave(monster);
        monster.m_MonsterData->Gold = 100.0;
        if (!monster.m_pNavi) {
            // A monster of a wave would get the factory's behaviour 1.05 s after it showed: it has one.
            monster.m_pNavi = &monster.gameObject().addComponent<engine::NavAgent>();
        }
        // The machine takes ownership of the state, so the returned reference is good only as long
        // as the monster keeps this machine.
        return static_cast<DieAction&>(machine.CreateState(std::make_unique<DieAction>(eAction::Die, "Die", &machine, eAction::None)));
    }
    // The damage is far above the health of any monster here, so one hit is enough.
    void Kill(MonsterActor& monster) { monster.SetDamege(1.0e9, false, 0.0, nullptr, "", true, false, eMonsterType::None); }

    /// Active pickups of a pool list and the amounts they carry.
    std::vector<double> Pickups(bool gold)
    {
        std::vector<double> amounts;
        ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
        for (const auto& ref : gold ? pool->m_dicMoney : pool->m_dicVolt) {
            // A pickup that has arrived is switched off and stays in the pool's list, so inactive
            // entries must not be counted.
            if (ref && ref->activeSelf()) {
                amounts.push_back(ref->getComponent<HommingTarget>()->m_iGold);
            }
        }
        return amounts;
    }
    static double Sum(const std::vector<double>& values)
    {
        double total = 0.0;
        for (double v : values) {
            total += v;
        }
        return total;
    }
    // Switches off what earlier kills left flying, so that the next count sees only its own
    // pickups.
    void ClearPickups()
    {
        for (bool gold : {true, false}) {
            ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
            for (const auto& ref : gold ? pool->m_dicMoney : pool->m_dicVolt) {
                if (ref) {
                    ref->setActive(false);
                }
            }
        }
    }

    ModeDriver* modes = nullptr;
    PCActor* hero = nullptr;
    SC_Common* common = nullptr;
};

TEST_F(MonsterDeathTest, MainRoadPaysAtOnceWithoutTheMoneyEffectByCase)
{
    // With the effect off the reward is credited inside the kill itself, so the account can be
    // read right after it with no time stepped.
    world().createObject("Options").addComponent<Options>().m_MoneyEffect = false;
    SC_UserInfo& account = *ServerInfo::Instance()->m_UserInfo;
    account.Shop = std::make_shared<SC_Shop>();
    struct Case {
        const char* name;
        bool boss;
        bool buyGold;
        bool buyStar;
        bool goldRelic;
        bool buff3;
        double gold;
        double volts;
    };
    // A boss pays ten times. The passes add up before they multiply, 10% + 10% = 20%, so both give
    // 120 and not 121. The relic and the buff each multiply by 1.5 and touch gold only: the last
    // case gives 1000 * 1.2 * 1.5 * 1.5 = 2700 gold but 1200 volts.
    const Case cases[] = {
        {"plain", false, false, false, false, false, 100, 100},
        {"boss", true, false, false, false, false, 1000, 1000},
        {"gold pass", false, true, false, false, false, 110, 110},
        {"both passes", false, true, true, false, false, 120, 120},
        {"gold relic 50", false, false, false, true, false, 150, 100},
        {"buff 3", false, false, false, false, true, 150, 100},
        {"boss, passes, relic and buff", true, true, true, true, true, 1000 * 1.2 * 1.5 * 1.5, 1200},
    };
    for (const Case& c : cases) {
        account.SeasonPass->BuyGold = c.buyGold;
        account.SeasonPass->BuyStar = c.buyStar;
        // The buff counts as running while time is left on it; 0 switches it off.
        account.Shop->BuffTime3 = c.buff3 ? 100.0 : 0.0;
        // A fresh map for each case, otherwise the relic of one case would still raise the gold of
        // the next.
        account.Relics = std::make_shared<SC_UserInfo::RelicMap>();
        if (c.goldRelic) {
            SC_Relic relic;
            relic.Level = 1;
            relic.Amount = 1;
            relic.Obtained = true;
            account.Relics->TryAdd("Relic_GoldDrop", relic);
        }
        common->Money_Gold = 0;
        common->Money_Volt = 0;
        MonsterActor& monster = Monster(1, c.boss);
        Mortal(monster);
        Kill(monster);
        EXPECT_NEAR(common->Money_Gold, c.gold, 1e-3) << c.name;
        EXPECT_NEAR(common->Money_Volt, c.volts, 1e-3) << c.name;
        EXPECT_TRUE(Pickups(true).empty()) << c.name;
    }
}

// A kill's gold is split over two to four pickups. The split must lose nothing, and nothing may
// reach the account before a pickup arrives.
TEST_F(MonsterDeathTest, PickupsCarryTheKillExactlyAndSummonsPayAtOnce)
{
    bool sawThree = false;
    // The number of pickups is random, so several seeds are tried to meet different splits.
    for (std::uint32_t seed = 1; seed < 12; ++seed) {
        RandomSource::Seed(seed);
        ClearPickups();
        common->Money_Gold = 0;
        MonsterActor& monster = Monster(1);
        Mortal(monster);
        Kill(monster);
        const std::vector<double> gold = Pickups(true);
        ASSERT_GE(gold.size(), 2u);
        ASSERT_LE(gold.size(), 4u);
        // The comparison is exact on purpose: 100 does not divide evenly by three, so a plain
        // third in each pickup could drift from the amount of the kill.
        EXPECT_EQ(Sum(gold), 100.0) << gold.size() << " pickups";
        EXPECT_EQ(Sum(Pickups(false)), 100.0);
        EXPECT_EQ(common->Money_Gold, 0.0) << "paid on arrival";
        sawThree = sawThree || gold.size() == 3;
    }
    // Three is the split that puts the rounding to the test. Without this check the seeds might
    // have produced only two and four, and the loop would have proved little.
    EXPECT_TRUE(sawThree);

    ClearPickups();
    MonsterActor& summon = Monster(1);
    // With Spoil off nothing flies, although the money effect is on here; gold and volts are
    // credited within the kill.
    summon.Spoil = false;
    Mortal(summon);
    Kill(summon);
    EXPECT_TRUE(Pickups(true).empty());
    EXPECT_EQ(common->Money_Gold, 100.0);
    EXPECT_EQ(common->Money_Volt, 100.0);
}

TEST_F(MonsterDeathTest, SideModesAndNoMainHero)
{
    world().createObject("Options").addComponent<Options>().m_MoneyEffect = false;  // the raid's pickups fly anyway
    struct Case {
        const char* name;
        eGameMode mode;
        float scaleX;
        bool mainHero;
        std::vector<std::string> calls;
        double goldPickups;
        double voltPickups;
        double paid;
    };
    // A raid monster wider than 0.03 counts as five kills and pays five times: 5 * 100 gold and 5
    // * 50 volts. Exactly 0.03 is still small and counts once. Time attack only reports the kill,
    // and on the main road a missing main hero means no reward at all.
    const Case cases[] = {
        {"gold raid, big monster", eGameMode::GoldAttack, 0.04f, true, std::vector<std::string>(5, "gold raid kill"), 500, 250, 0},
        {"gold raid, 0.03 is small", eGameMode::GoldAttack, 0.03f, true, {"gold raid kill"}, 100, 50, 0},
        {"time attack counts only", eGameMode::TimeAttak, 1.0f, true, {"time attack kill"}, 0, 0, 0},
        {"main road, no main hero", eGameMode::Main, 1.0f, false, {}, 0, 0, 0},
        {"duel pays like the main road", eGameMode::PvP, 1.0f, true, {}, 0, 0, 100},
    };
    for (const Case& c : cases) {
        ClearPickups();
        modes->calls.clear();
        driver->m_eGameMode = c.mode;
        // The hero is set again in every case, because one case takes him away and the next needs
        // him back.
        driver->mainHero[0] = c.mainHero ? hero : nullptr;
        common->Money_Gold = 0;
        MonsterActor& monster = Monster(1);
        monster.vlocalScale = Vector3(c.scaleX, 1.0f, 1.0f);  // a hit restores the rest scale
        monster.transform().setLocalScale(monster.vlocalScale);
        Mortal(monster);
        Kill(monster);
        EXPECT_EQ(modes->calls, c.calls) << c.name;
        EXPECT_EQ(Sum(Pickups(true)), c.goldPickups) << c.name;
        EXPECT_EQ(Sum(Pickups(false)), c.voltPickups) << c.name;
        EXPECT_EQ(common->Money_Gold, c.paid) << c.name;
    }
}

// Follows one pickup through its stages: a wait that depends on its place in the drop, the
// pop-out, a rest, the rise, then the flight to the hero and the payment. The times in the steps
// below add up from Set_DropEffect.
TEST_F(MonsterDeathTest, APickupPopsRisesHomesAndPaysByMode)
{
    struct Case {
        eGameMode mode;
        double gold;
        std::vector<std::string> calls;
    };
    // The same pickup pays the account on the main road, while in the gold raid it reports to the
    // driver and leaves the account at 0.
    for (const Case& c : {Case{eGameMode::Main, 40, {}}, Case{eGameMode::GoldAttack, 0, {"gold 40"}}}) {
        driver->m_eGameMode = c.mode;
        modes->calls.clear();
        common->Money_Gold = 0;
        engine::SceneObject* object = MonoSingleton<ObjectPoolMgr>::Instance()->CrateMoney();
        ASSERT_NE(object, nullptr);
        object->transform().setPosition({0.0f, 0.4f, 0.0f});
        HommingTarget& pickup = *object->getComponent<HommingTarget>();
        // The 2 is the place in the drop, counted from 0, so this is the third pickup.
        pickup.Set_DropEffect(eGoods::a01_Money_GO, eEquipType::s02_Gold, &hero->gameObject(), {1.0f, 0.0f, 0.0f}, 1.0f, 3.0f,
                              2, 40.0);
        stepSeconds(0.05);
        EXPECT_FALSE(pickup.m_bStartDropEffect) << "the third pickup pops out at 0.1 s";
        stepSeconds(0.1);
        EXPECT_TRUE(pickup.m_bStartDropEffect);
        // This brings the clock to 0.7 s, past the end of the pop-out at 0.1 + 0.5 = 0.6 s.
        stepSeconds(0.55);
        EXPECT_FALSE(pickup.m_bStartDropEffect) << "0.5 s of pop-out";
        EXPECT_FLOAT_EQ(pickup.m_fAccmDropTime, 0.5f);
        // Half a second of pop-out along x has carried it half a unit.
        EXPECT_NEAR(object->transform().position().x, 0.5f, 0.03f);
        EXPECT_FALSE(pickup.m_bStartEffect);
        // Now 1.05 s have passed, just beyond the moment when the rise begins.
        stepSeconds(0.35);
        ASSERT_TRUE(pickup.m_bStartEffect) << "1 s";
        const float y = object->transform().position().y;
        stepSeconds(0.5);
        EXPECT_NEAR(object->transform().position().y, y + 0.5f, 0.05f) << "rises 1 a second";
        // The flight time is not fixed, so the loop stops at arrival; the limit of 120 steps keeps
        // a pickup that never arrives from hanging the test.
        for (int i = 0; i < 120 && object->activeSelf(); ++i) {
            stepPhysics(1);
        }
        EXPECT_FALSE(object->activeSelf()) << "arrived, back to its pool";
        // The amount is cleared on arrival, so the pooled object does not carry it into its next
        // use.
        EXPECT_EQ(pickup.m_iGold, 0.0);
        EXPECT_EQ(common->Money_Gold, c.gold);
        EXPECT_EQ(modes->calls, c.calls);
    }
}

// A box is counted and hidden within the kill, while a body stays until its clip has ended and it
// has sunk. The wave must not end before that.
TEST_F(MonsterDeathTest, ABoxLeavesAtOnceAndABodySinksThenLeaves)
{
    MonsterInfo& waves = Map(3, true);
    auto& group = waves.list_NextMonster[0];
    MonsterActor& box = *group.begin()->second;
    MonsterActor& body = *std::next(group.begin())->second;
    box.m_eMonster = eMonster::Box;
    Mortal(box);
    DieAction& death = Mortal(body);
    Kill(box);
    EXPECT_EQ(waves.m_iDieCount, 1);
    EXPECT_FALSE(box.gameObject().activeSelf());

    driver->mainHero[0] = nullptr;  // without a main hero the kill still counts, later
    const double gold = common->Money_Gold;
    Kill(body);
    EXPECT_EQ(waves.m_iDieCount, 1);
    EXPECT_EQ(common->Money_Gold, gold);
    const float y = body.transform().localPosition().y;
    // No clip is playing here, so the end of the death animation is reported by hand. That starts
    // the sinking and the 1 s wait.
    death.OnEndAnim(eAction::Die, 0);
    EXPECT_TRUE(death.bDieYMove);
    // Four direct calls move the body 4 * 0.025 = 0.1 down without letting the wait run.
    for (int step = 0; step < 4; ++step) {
        death.OnFixedUpdate(eAction::Die);
    }
    EXPECT_NEAR(body.transform().localPosition().y, y - 0.1f, 1e-5f) << "0.025 a step";
    // At 0.9 s the wait is still short of its 1 s, so the kill is not counted; the next 0.2 s take
    // it past the mark.
    stepSeconds(0.9);
    EXPECT_EQ(waves.m_iDieCount, 1);
    stepSeconds(0.2);
    EXPECT_FALSE(death.bDieYMove);
    EXPECT_EQ(waves.m_iWaveCount, 2) << "the wave is over 1 s after the clip";
}

TEST_F(MonsterDeathTest, SummonsAroundTheBodyAndBlockedOnTheSpot)
{
    // The row's Summons holds only "Kid"; the template is found under "Monster/" plus that name.
    world().resources().addTemplate("Monster/Kid", [](engine::SceneObject& root) {
        root.addComponent<MonsterActor>().MonsterTableID = 1;
    });
    MonsterInfo& waves = Map(3, true);
    MonsterActor& parent = *waves.list_NextMonster[0].begin()->second;
    parent.transform().setPosition({0.0f, 0.0f, 0.0f});
    Mortal(parent);
    parent.m_MonsterData->Summons = "Kid";
    parent.m_MonsterData->SummonsCount = 3;
    // Taken before the kill, because summons join the wave group of their parent and have to be
    // beaten as well.
    const int before = static_cast<int>(waves.list_NextMonster[0].size());
    Kill(parent);
    auto& group = waves.list_NextMonster[0];
    ASSERT_EQ(static_cast<int>(group.size()), before + 3);
    // The summons have the highest keys in the group, so the last entry is the one made last.
    MonsterActor& third = *group.rbegin()->second;
    EXPECT_FALSE(third.Spoil);
    const Vector3 at = third.transform().position();
    // At 270 degrees the forward direction is (-1, 0, 0), so one unit from the body at the origin
    // gives x = -1 and z = 0.
    EXPECT_NEAR(at.x, -1.0f, 1e-4f) << "the third looks at 270 degrees";
    EXPECT_NEAR(at.y, 0.3f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);

    // Boxed in by walls on every side within 0.1: every probe hits, the summon stays on the spot.
    MonsterActor& boxed = *std::next(waves.list_NextMonster[0].begin())->second;
    boxed.transform().setPosition({20.0f, 0.0f, 20.0f});
    for (const Vector3 offset : {Vector3(0.0f, 0.0f, 0.15f), Vector3(0.0f, 0.0f, -0.15f)}) {
        Wall(Vector3(20.0f, 0.0f, 20.0f) + offset, GameLayers::Collider);
    }
    for (const float dx : {0.15f, -0.15f}) {
        // The side walls are turned by 90 degrees so that they face along x.
        Wall(Vector3(20.0f + dx, 0.0f, 20.0f), GameLayers::Collider).transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    }
    // The walls were only just placed; without this the physics queries made during the kill could
    // still miss them.
    world().system<engine::PhysicsWorld>().syncTransforms();
    Mortal(boxed);
    boxed.m_MonsterData->Summons = "Kid";
    boxed.m_MonsterData->SummonsCount = 1;
    Kill(boxed);
    const Vector3 spot = waves.list_NextMonster[0].rbegin()->second->transform().position();
    EXPECT_NEAR(spot.x, 20.0f, 1e-4f);
    // The fallback height is 0.25 above the spot, not the 0.3 of a summon that found room.
    EXPECT_NEAR(spot.y, 0.25f, 1e-4f);
    EXPECT_NEAR(spot.z, 20.0f, 1e-4f);
}

TEST_F(MonsterDeathTest, ABossEndsItsWaveWithSlowMotion)
{
    world().createObject("Options").addComponent<Options>().m_MoneyEffect = false;
    // Creates the sound manager from its template, because the cases below set its menu flag.
    VoUtil::Get_Clone(SoundManager::TemplatePath);
    MonsterInfo& waves = Map(3, true);
    auto& group = waves.list_NextMonster[0];
    MonsterActor& boss = *group.begin()->second;
    MonsterActor& other = *std::next(group.begin())->second;
    // The flag is set after the monster was made, so it affects the death and the reward but not
    // the stats read earlier.
    boss.m_bBoss = true;
    Mortal(boss);
    Mortal(other);
    common->Money_Gold = 0;
    Kill(boss);
    EXPECT_TRUE(other.m_bDie) << "the rest of the wave dies";
    // The boss pays 10 * 100 and the other monster 100, which together make 1100.
    EXPECT_EQ(common->Money_Gold, 1100.0) << "each with its own reward";

    struct Case {
        const char* name;
        bool menu;
        int changeAtOne;  // 0 nothing, 1 a mode change, 2 a pause
        float at1;
        float at2;
    };
    // Each case is read at 1 s, while the slow motion runs, and again at 2.1 s, when it should be
    // over. Ending it restores 1 even if the mode has changed, but must not undo a pause that set
    // the scale to 0 in the meantime.
    const Case cases[] = {
        {"plain", false, 0, 0.03f, 1.0f},
        {"a mode change at 1 s still restores", false, 1, 0.03f, 1.0f},
        {"a pause at 1 s keeps 0", false, 2, 0.0f, 0.0f},
        {"a menu open: no slow motion", true, 0, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The pause case leaves the scale at 0, so each case starts by setting it back.
        setTimeScale(1.0f);
        driver->m_eGameMode = eGameMode::Main;
        SoundManager::Instance()->bMenu = c.menu;
        MonsterActor& next = Monster(1, true);
        Mortal(next);
        Kill(next);
        // The slow motion does not start with the kill: at 0.2 s time still runs normally, at 0.3
        // s it is slowed.
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(world().clock().timeScale(), 1.0f) << c.name;
        stepSeconds(0.1);
        EXPECT_FLOAT_EQ(world().clock().timeScale(), c.menu ? 1.0f : DieAction::SlowMotionScale) << c.name;
        stepSeconds(0.7);
        if (c.changeAtOne == 1) {
            driver->m_eGameMode = eGameMode::TimeAttak;
        } else if (c.changeAtOne == 2) {
            setTimeScale(0.0f);
        }
        EXPECT_FLOAT_EQ(world().clock().timeScale(), c.at1) << c.name;
        stepSeconds(1.1);
        EXPECT_FLOAT_EQ(world().clock().timeScale(), c.at2) << c.name;
    }
}

// ---------------------------------------------------------------------- the hit reaction, the guard

TEST_F(MonsterDeathTest, TheHitReactionReturnsToItsNextStateOnlyNearAHero)
{
    MonsterActor& monster = Monster(1);
    monster.transform().setPosition({0.0f, 0.0f, 0.0f});
    MonsterAction& machine = Behave(monster);
    // Attck is the state to go to when the reaction is over; it is taken only with a living
    // monster and a hero near enough.
    DamageAction& state = static_cast<DamageAction&>(
        machine.CreateState(std::make_unique<DamageAction>(eAction::Damage, "Damage", &machine, eAction::Attck, false, false)));
    struct Case {
        const char* name;
        float heroZ;
        bool dead;
        eAction after;
    };
    // The distances 19 and 21 lie on either side of the 20 limit. Without a hero in range the
    // monster goes idle instead of attacking.
    const Case cases[] = {
        {"a hero within 20", 19.0f, false, eAction::Attck},
        {"no hero within 20", 21.0f, false, eAction::Idle},
        {"dead: nothing", 5.0f, true, eAction::Damage},
    };
    for (const Case& c : cases) {
        hero->transform().setPosition({0.0f, 0.0f, c.heroZ});
        monster.m_bDie = false;
        // Going through Idle first makes the entry into Damage a real change of state in every
        // case.
        machine.ChangeToState(eAction::Idle, 0.0f);
        machine.ChangeToState(eAction::Damage, 0.0f);
        // Death is set after the reaction has begun, so the case covers a monster that dies during
        // it: the end of the clip must not bring it back to another state.
        monster.m_bDie = c.dead;
        state.OnEndAnim(eAction::Damage, 0);
        EXPECT_EQ(machine.m_eStateID, c.after) << c.name;
    }
}

TEST_F(MonsterDeathTest, TheGuardCreepsTowardTheHeroAtItsOwnHeightAndStrikes)
{
    MonsterInfo& waves = Map(3, true);
    waves.pPCActor = hero;
    hero->transform().setPosition({0.0f, 0.0f, 10.0f});
    MonsterActor& monster = *waves.list_NextMonster[0].begin()->second;
    monster.transform().setPosition({0.0f, 2.0f, 0.0f});
    MonsterAction& machine = Behave(monster);
    DefenceAction& guard =
        static_cast<DefenceAction&>(machine.CreateState(std::make_unique<DefenceAction>(eAction::Defence, "Defend", &machine, 1.0f)));
    machine.ChangeToState(eAction::Defence, 0.0f);
    EXPECT_TRUE(monster.Defence);
    double before = 0.0;
    for (int n = 1; n <= 3; ++n) {
        guard.OnFixedUpdate(eAction::Defence);
        const double z = monster.transform().position().z;
        // The state's time grows by 0.02 a step and is scaled by 0.0002, which gives the share of
        // the remaining way: 0.000004 in the first step, 0.000008 in the second, 0.000012 in the
        // third.
        const double expected = n * 0.02 * 0.0002;
        // The share is measured against what was left before the step, since each step starts from
        // the current position and not from where the guard began.
        EXPECT_NEAR((z - before) / (10.0 - before), expected, expected * 1e-3) << n;
        // The hero stands at height 0, yet the monster keeps its own 2.
        EXPECT_FLOAT_EQ(monster.transform().position().y, 2.0f);
        before = z;
    }
    // The end of the clip leads to the attack and clears both the guard flag and the time, so the
    // next guard starts creeping from zero again.
    guard.OnEndAnim(eAction::Defence, 0);
    EXPECT_TRUE(machine.IsState(eAction::Attck));
    EXPECT_FALSE(monster.Defence);
    EXPECT_FLOAT_EQ(guard.t, 0.0f);
}

// ------------------------------------------------------------------------------- the push volume

TEST_F(MonsterDeathTest, APushVolumeSkipsFourKindsAndMonstersWhenAsked)
{
    // Moves the hero out of reach of the volume, so that only the monster can be pushed.
    hero->transform().setPosition({0.0f, 0.0f, 30.0f});
    Map(3);  // the wave manager with its hero target
    Single::Physics();  // names the layers
    struct Case {
        eMonster kind;
        bool mobCollision;
        bool pushed;
    };
    // A dog is pushed only when the volume is told to collide with monsters; the other four kinds
    // stay put even then.
    const Case cases[] = {
        {eMonster::Dog, true, true},       {eMonster::Dog, false, false},   {eMonster::Griffin, true, false},
        {eMonster::Box, true, false},      {eMonster::OneEyedBat, true, false}, {eMonster::Scarecrow, true, false},
    };
    for (const Case& c : cases) {
        MonsterActor& monster = Monster(1);
        monster.m_eMonster = c.kind;
        monster.gameObject().setLayer(GameLayers::MonsterCollider);
        monster.gameObject().addComponent<engine::BoxCollider>(Vector3(0.2f, 1.0f, 0.2f));
        monster.transform().setPosition({1.0f, 0.0f, 0.0f});
        engine::SceneObject& object = world().createObject("Push");
        object.addComponent<engine::BoxCollider>(Vector3(4.0f, 2.0f, 4.0f)).setTrigger(true);
        PushPcActor& push = object.addComponent<PushPcActor>();
        push.m_bMobCollsion = c.mobCollision;
        // Start is called before the volume moves, so its starting place is known and the later
        // shift counts as movement.
        push.Start();
        world().system<engine::PhysicsWorld>().syncTransforms();
        // The monster moves twice as far as the volume: a shift of 0.1 takes it from 1.0 to 1.2.
        object.transform().setPosition({0.1f, 0.0f, 0.0f});
        push.FixedUpdate();
        EXPECT_NEAR(monster.transform().position().x, c.pushed ? 1.2f : 1.0f, 1e-4f) << static_cast<int>(c.kind);
        world().destroy(object);
        world().destroy(monster.gameObject());
        // Lets the destroyed objects go before the next case, whose monster stands in the same
        // place.
        stepFrames(1);
    }
}

// ------------------------------------------------------------------------------- the shield ring

TEST_F(MonsterDeathTest, TheRingGivesUpItsActiveObjectsInArrayOrderAndFollowsItsTarget)
{
    engine::SceneObject& object = world().createObject("Ring");
    CircleMove& ring = object.addComponent<CircleMove>();
    std::vector<engine::SceneObject*> orbs;
    for (int i = 0; i < 3; ++i) {
        orbs.push_back(&world().createObject("Orb" + std::to_string(i), &object));
        ring.m_arrObject.emplace_back(orbs.back());
    }
    // An object that is already off must be passed over, so the first call takes the second orb.
    orbs[0]->setActive(false);
    EXPECT_TRUE(ring.DelObject());
    EXPECT_FALSE(orbs[1]->activeSelf()) << "the first active one";
    EXPECT_TRUE(orbs[2]->activeSelf());
    EXPECT_TRUE(ring.DelObject());
    // The return value tells whether an object was left to give up; with all three off it is
    // false.
    EXPECT_FALSE(ring.DelObject()) << "used up";

    // The second argument is the height above the target at which the ring follows.
    ring.SetY(&hero->gameObject(), 1.5f);
    ring.FixedUpdate();
    const Vector3 at = object.transform().position();
    EXPECT_FLOAT_EQ(at.y, hero->transform().position().y + 1.5f);
    EXPECT_FLOAT_EQ(at.z, hero->transform().position().z);
}

}  // namespace
