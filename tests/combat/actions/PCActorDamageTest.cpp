// The hero's damage intake, knock-back, death by play mode, resurrection, the fallen companion's
// replacement and the invincibility window; the hit reaction state; the push volume and the heal orb.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/DamageAction.h"
#include "combat/actions/PushPcActor.h"
#include "data/PcSymbolData.h"
#include "data/eRelic.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GameLayers.h"
#include "framework/MonsterInfoBase.h"
#include "framework/RandomSource.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"

namespace {

using engine::Vector3;

/// A body that records the hits it takes (the reflections).
class Attacker : public Actor {
public:
    // Read through IsBoss, which raises the hero's chance of being knocked back.
    bool boss = false;
    std::vector<double> hits;
    bool IsBoss() const override { return boss; }
    // Stores the damage and does nothing else, so a reflected hit ends here and cannot bounce back
    // to the hero.
    void SetDamege(double iDamege, bool, double, Actor*, const std::string&, bool, bool, eMonsterType) override
    {
        hits.push_back(iDamege);
    }
};

/// A ring with a number of active orbs.
class Ring : public CircleMoveBase {
public:
    int orbs = 0;
    // Spends one orb and returns true, or returns false once none is left. A ring of 2 answers
    // true, true, false, and the false tells the hero that the ring is used up.
    bool DelObject() override { return orbs > 0 ? (--orbs, true) : false; }
};

/// A driver with a hero list that records the side-mode and party calls.
class PartyDriver : public combattest::DriverStandIn {
public:
    // Filled by the fixture's Body in creation order. The order matters to the replacement test,
    // where it settles ties and marks the last two entries.
    std::vector<PCActor*> list;
    std::vector<std::string> calls;

    // Builds a new vector because the base wants PCActorBase pointers; the opponent's side has no
    // heroes here.
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override
    {
        return bOpponent ? std::vector<PCActorBase*>{} : std::vector<PCActorBase*>(list.begin(), list.end());
    }
    void EndTimeAttack() override { calls.push_back("end time attack"); }
    void EndGoldAttack() override { calls.push_back("end gold raid"); }
    void AddDieCount(bool bEnemy) override { calls.push_back(bEnemy ? "death enemy" : "death own"); }
    // Keeps the position as well, so a test can check where the replacement was told to appear.
    void SetJoin(int iPlayer, bool bJoin, Vector3 vPos) override
    {
        calls.push_back((bJoin ? "join " : "leave ") + std::to_string(iPlayer));
        joinedAt = vPos;
    }
    void ResetJoinHeroes() override { calls.push_back("re-form party"); }
    void SetPcPostion(engine::SceneObject*, bool bInit) override { calls.push_back(bInit ? "place set-up" : "place"); }
    Vector3 joinedAt;
};

/// A HUD with a resurrection popup that keeps its two callbacks.
class PopupHud : public combattest::HudStandIn {
public:
    int offers = 0;
    int banners = 0;
    // The popup's two answers. A test plays the user by calling one of them after the offer has
    // been made.
    engine::Action<> ok;
    engine::Action<> cancel;
    void OpenResurrectionPopup(engine::Action<> o, engine::Action<> c) override
    {
        ++offers;
        ok = o;
        cancel = c;
    }
    void NextWaveEfect() override { ++banners; }
};

class PCActorDamageTest : public combattest::CombatTest {
protected:
    // Tables and account come first, then HUD and driver, and the hero last, because a hero body
    // sets itself up from them as it wakes. The HUD and driver are made here, since the ones from
    // Hud() and Driver() lack the popup and the call list.
    void SetUp() override
    {
        LoadTables("", combattest::RelicRow("Relic_Knockback", 40.0f));
        Account(4);
        hud = &world().createObject("InGameUIMgr").addComponent<PopupHud>();
        engine::SceneObject& bar = world().createObject("HpSlider_PC");
        bar.addComponent<combattest::BarStandIn>();
        bar.setActive(false);
        hud->go_HpSlider_PC = &bar;
        driver = &world().createObject("MainToIngame").addComponent<PartyDriver>();
        engine::SceneObject& eye = world().createObject("Camera");
        eye.setTag(engine::Camera::MainCameraTag);
        eye.addComponent<engine::Camera>().setOrthographic(true);
        // No evasion keeps hits from missing at random. With the other two values a hit of 100
        // reflects 10 and costs the hero 80.
        symbol.Evasion = 0.0f;
        symbol.DmgReflex = 10.0f;
        symbol.DmgReduction = 20.0f;
        main = &Body(1, true);
        driver->mainHero[0] = main;
    }

    /// A hero at (x, 0, 5) with 1000 of 1000 HP, fighting with the test's symbol, in the driver's list.
    PCActor& Body(int id, bool isMain, float x = 0.0f)
    {
        PCActor& hero = Hero(id, isMain);
        hero.transform().setPosition({x, 0.0f, 5.0f});
        // All bodies point at the same symbol, so a test that changes its evasion or reduction
        // changes it for every hero at once.
        hero.m_pPcSymbolData = &symbol;
        hero.Set_MaxHP(1000.0);
        hero.Set_HP(1000.0);
        hero.m_cAction->ChangeToState(eAction::Idle, 0.0f);
        if (!hero.m_pPCData) {
            // Heroes 3 and 4 have no rows of their own in the standard tables: give them their record.
            const auto& pcs = ServerInfo::Instance()->m_UserInfo->PC;
            // Shares ownership of the whole record list but points at one record: hero 4 gets the
            // record at index 3. Changes to the account are therefore seen through the hero.
            hero.m_pPCData = std::shared_ptr<SC_PC>(pcs, &(*pcs)[static_cast<std::size_t>(id - 1)]);
        }
        driver->list.push_back(&hero);
        return hero;
    }

    // Sends one hit through the hero's real intake. Without an attacker there is nobody to reflect
    // to, and the knock-back relic does not apply.
    void Hit(PCActor& hero, double damage, Actor* attacker = nullptr)
    {
        hero.SetDamege(damage, false, 0.0, attacker, "", true, true, eMonsterType::None);
    }

    /// Texts of the labels handed out since the last call.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (std::size_t i = seenLabels; i < hud->handedLabels.size(); ++i) {
            texts.push_back(hud->handedLabels[i]->text());
        }
        // Moves the mark to the end, so calling Shown() and dropping the result discards the
        // labels of earlier steps.
        seenLabels = hud->handedLabels.size();
        return texts;
    }

    void OwnRelic(const char* id)
    {
        SC_Relic relic;
        // Level 1 is the level for which RelicRow sets its value, here 40.
        relic.Level = 1;
        relic.Amount = 1;
        relic.Obtained = true;
        ServerInfo::Instance()->m_UserInfo->Relics->TryAdd(id, relic);
    }

    // The heroes hold a plain pointer to this, so it has to stay in the fixture for as long as
    // they fight.
    PcSymbolData symbol;
    PopupHud* hud = nullptr;
    PartyDriver* driver = nullptr;
    PCActor* main = nullptr;
    std::size_t seenLabels = 0;
};

// Walks one hit through the stages of the intake. Zero damage, invincibility and evasion stop it
// before the reflection; an orb stops it after the reflection; what remains is reduced and taken
// from HP.
TEST_F(PCActorDamageTest, IntakeByCase)
{
    struct Case {
        const char* name;
        double damage;
        bool invincible;
        float evasion;
        int orbs;  // -1: no ring
        // HP left from 1000, then the number of hits the attacker gets back.
        double hp;
        std::size_t reflections;
        std::vector<std::string> shown;
        // Whether the hero still holds its ring after the hit.
        bool ringLeft;
    };
    // In numbers: 100 x 0.8 = 80 leaves 920 and shows "80", while the reflection is taken from the
    // full 100 and gives 10. A ring with no orbs left does not absorb the hit that removes it.
    const Case cases[] = {
        {"a hit of 0", 0, false, 0, -1, 1000, 0, {}, false},
        {"an invincible hero", 100, true, 0, -1, 1000, 0, {}, false},
        {"an evaded hit", 100, false, 100, -1, 1000, 0, {"회피"}, false},
        {"a plain hit shows the reduced damage", 100, false, 0, -1, 920, 1, {"80"}, false},
        {"an orb absorbs the hit after the reflection", 100, false, 0, 2, 1000, 1, {}, true},
        {"a used-up ring goes and the hit lands", 100, false, 0, 0, 920, 1, {"80"}, false},
    };
    for (const Case& c : cases) {
        // HP, invincibility and evasion are set anew for each case, since all cases hit the same
        // hero.
        main->Set_HP(1000.0);
        main->Iinvincibility = c.invincible;
        symbol.Evasion = c.evasion;
        Ring* ring = nullptr;
        if (c.orbs >= 0) {
            ring = &world().createObject("Ring").addComponent<Ring>();
            ring->orbs = c.orbs;
            main->SetShield(ring);
        }
        // A new attacker per case starts with an empty hit list, so the count below belongs to
        // this hit.
        Attacker& attacker = world().createObject("Attacker").addComponent<Attacker>();
        Shown();
        Hit(*main, c.damage, &attacker);
        EXPECT_NEAR(main->Get_HP(), c.hp, 1e-3) << c.name;
        ASSERT_EQ(attacker.hits.size(), c.reflections) << c.name;
        if (c.reflections > 0) {
            EXPECT_NEAR(attacker.hits[0], c.damage * 0.1, 1e-4) << c.name << ": unreduced";
        }
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(main->m_pShield.get() != nullptr, c.ringLeft) << c.name;
        if (c.ringLeft) {
            EXPECT_EQ(ring->orbs, c.orbs - 1) << c.name;
        }
        // Drops a ring that survived its case, so it cannot absorb the hit of the next one.
        main->m_pShield.reset();
    }
}

// The orbs go 2, 1, 0 over the first two hits. The third finds none, so it alone costs HP: 1000 -
// 80 = 920.
TEST_F(PCActorDamageTest, TwoOrbsTakeTwoHitsAndTheThirdDestroysTheRingAndLands)
{
    Ring& ring = world().createObject("Ring").addComponent<Ring>();
    ring.orbs = 2;
    main->SetShield(&ring);
    Attacker& attacker = world().createObject("Attacker").addComponent<Attacker>();
    for (int hit = 1; hit <= 3; ++hit) {
        Hit(*main, 100, &attacker);
    }
    EXPECT_EQ(attacker.hits.size(), 3u) << "every hit reflects";
    EXPECT_NEAR(main->Get_HP(), 920.0, 1e-3);
    EXPECT_EQ(main->m_pShield.get(), nullptr);
    // Taken before the frame step because the ring's object goes away during it. The hero lets go
    // of its shield at once, but the object itself lasts until the frame has run.
    const engine::Ref<engine::SceneObject> ringObject(&ring.gameObject());
    stepFrames(1);
    EXPECT_EQ(ringObject.get(), nullptr) << "the used-up ring is destroyed";
}

TEST_F(PCActorDamageTest, ZeroHpKillsOnceAndTheDeadAreNotKnockedBack)
{
    driver->m_eGameMode = eGameMode::PvP;  // nothing more than the death itself
    Hit(*main, 1250);  // 1250 x 0.8 = 1000 exactly
    EXPECT_DOUBLE_EQ(main->Get_HP(), 0.0);
    EXPECT_TRUE(main->m_bDie);
    EXPECT_TRUE(main->m_cAction->IsState(eAction::Die));
    EXPECT_EQ(driver->calls, std::vector<std::string>{"death own"}) << "the duel counts the death on entry";
    // With the seed fixed, a chance of 0.25 over 40 hits would almost surely knock the hero out of
    // Die if the dead were not left out.
    RandomSource::Seed(1);
    for (int i = 0; i < 40; ++i) {
        Hit(*main, 100);
        EXPECT_TRUE(main->m_cAction->IsState(eAction::Die));
    }
    EXPECT_EQ(driver->calls.size(), 1u) << "dead once";
}

TEST_F(PCActorDamageTest, KnockBackChanceAndStates)
{
    Attacker& plain = world().createObject("Plain").addComponent<Attacker>();
    Attacker& boss = world().createObject("Boss").addComponent<Attacker>();
    boss.boss = true;
    EXPECT_FLOAT_EQ(main->KnockBackChance(nullptr), 0.25f);
    EXPECT_FLOAT_EQ(main->KnockBackChance(&boss), 0.5f);
    OwnRelic("Relic_Knockback");
    EXPECT_FLOAT_EQ(main->KnockBackChance(nullptr), 0.25f) << "without attacker the relic does not apply";
    EXPECT_FLOAT_EQ(main->KnockBackChance(&boss), 0.3f);
    EXPECT_FLOAT_EQ(main->KnockBackChance(&plain), 0.15f);

    for (eAction state : {eAction::Idle, eAction::Attck, eAction::Attck2, eAction::ArrowAttck, eAction::MonsterTargetRun}) {
        EXPECT_TRUE(PCActor::KnockBackState(state)) << static_cast<int>(state);
    }
    for (eAction state : {eAction::UIIdle, eAction::Damage1, eAction::Die, eAction::Assemble}) {
        EXPECT_FALSE(PCActor::KnockBackState(state)) << static_cast<int>(state);
    }

    // From Idle some of many hits knock the hero back, toward its back, with a pain line.
    RandomSource::Seed(7);
    // Facing along +x makes the expected push direction -x.
    main->transform().setForward({1.0f, 0.0f, 0.0f});
    auto* bar = dynamic_cast<combattest::BarStandIn*>(main->m_HPSlider.get());
    ASSERT_NE(bar, nullptr);
    int knocked = 0;
    for (int i = 0; i < 40; ++i) {
        // Full HP and Idle are restored before each hit, because Damage1 does not allow another
        // knock-back and would hide later ones.
        main->Set_HP(1000.0);
        main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
        // A value other than 0, so that the 0 checked below must have been written by the hit.
        main->m_cAction->m_fDamageMoveSpeed = 25.0f;
        Hit(*main, 1);
        if (main->m_cAction->IsState(eAction::Damage1) || main->m_cAction->IsState(eAction::Damage3)) {
            ++knocked;
            EXPECT_FLOAT_EQ(main->m_cAction->m_fDamageMoveSpeed, 0.0f);
            EXPECT_NEAR(main->m_vDamageDirection.x, -1.0f, 1e-5f);
        }
    }
    // About 40 x 0.25 = 10 are expected; the wide limits leave room for another random sequence.
    // Each knock-back adds one line of talk, shown for 1.2 s.
    EXPECT_GT(knocked, 3);
    EXPECT_LT(knocked, 20);
    EXPECT_EQ(bar->talks.size(), static_cast<std::size_t>(knocked));
    EXPECT_FLOAT_EQ(bar->talks.back().second, 1.2f);
}

// Each trap hit that counts costs 125 x 0.8 = 100. The second comes after 25 steps, or 0.5 s, and
// is dropped. The third comes 51 steps after the first, just over a second, and lands.
TEST_F(PCActorDamageTest, TrapHitsHalfASecondApartDealOnce)
{
    driver->m_eGameMode = eGameMode::TimeAttak;  // the hero's step waits for a wave manager on the main road
    main->SetTrapDamage(125);
    for (int step = 0; step < 25; ++step) {
        main->FixedUpdate();
    }
    main->SetTrapDamage(125);
    EXPECT_NEAR(main->Get_HP(), 900.0, 1e-3);
    for (int step = 0; step < 26; ++step) {
        main->FixedUpdate();
    }
    main->SetTrapDamage(125);
    EXPECT_NEAR(main->Get_HP(), 800.0, 1e-3) << "a second later it hurts again";
}

// In the side modes the main hero's death is reported to the driver and the companion lives on; on
// the main road the driver gets no call and the companion falls too.
TEST_F(PCActorDamageTest, MainHerosDeathByMode)
{
    PCActor& companion = Body(2, false, 2.0f);
    struct Case {
        eGameMode mode;
        std::vector<std::string> calls;
        bool companionDies;
    };
    const Case cases[] = {
        {eGameMode::TimeAttak, {"end time attack"}, false},
        {eGameMode::GoldAttack, {"end gold raid"}, false},
        {eGameMode::PvP, {"death own"}, false},
        {eGameMode::Main, {}, true},
    };
    for (const Case& c : cases) {
        for (PCActor* hero : {main, &companion}) {
            // MaxHp has to come before the change to Idle, because the machine of a dead owner
            // refuses every state but Die. The fixed 1000 is set again after it.
            hero->MaxHp();
            hero->Set_MaxHP(1000.0);
            hero->Set_HP(1000.0);
            hero->m_cAction->ChangeToState(eAction::Idle, 0.0f);
        }
        driver->m_eGameMode = c.mode;
        driver->calls.clear();
        // The companion dies first and is revived, to show that its death does not alter what the
        // main hero's death sets off.
        Hit(companion, 5000);
        EXPECT_TRUE(companion.m_cAction->IsState(eAction::Die));
        companion.MaxHp();
        companion.m_cAction->ChangeToState(eAction::Idle, 0.0f);
        // Clears what the companion's death may have recorded, such as the duel's count, so the
        // comparison covers the main hero alone.
        driver->calls.clear();
        Hit(*main, 5000);
        EXPECT_EQ(driver->calls, c.calls) << static_cast<int>(c.mode) << ": a companion's death before changed nothing";
        EXPECT_EQ(companion.m_cAction->IsState(eAction::Die), c.companionDies) << static_cast<int>(c.mode);
    }
}

// The offer needs both an active boss eye and at least one item held; the second and third cases
// each take one of the two away.
TEST_F(PCActorDamageTest, ResurrectionOfferOnlyDuringABossWithAnItemHeld)
{
    PCActor& companion = Body(2, false, 2.0f);
    engine::SceneObject& eye = world().createObject("BossEye");
    hud->go_BossEye = &eye;
    SC_Common& common = *ServerInfo::Instance()->m_UserInfo->Common;
    struct Case {
        bool bossShown;
        double held;
        int offers;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 1, 0}, Case{true, 0, 0}}) {
        eye.setActive(c.bossShown);
        common.Money_Resurrection = c.held;
        hud->offers = 0;
        main->MaxHp();
        main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
        // Large enough to kill whatever maximum MaxHp has just restored, even after the reduction
        // of 20 percent.
        Hit(*main, 1.0e9);
        EXPECT_EQ(hud->offers, c.offers) << c.bossShown << " " << c.held;
    }

    // Accepting spends one, saves at once and revives every hero at full health.
    eye.setActive(true);
    common.Money_Resurrection = 2;
    main->MaxHp();
    main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    Hit(*main, 1.0e9);
    // The companion has to be down as well, or its check after the revival would prove nothing.
    ASSERT_TRUE(companion.m_cAction->IsState(eAction::Die));
    // Empties the save marks first, so a mark found after accepting could come from nothing else.
    ServerSaveBase::Clear_ServerSave();
    driver->calls.clear();
    hud->ok();
    EXPECT_DOUBLE_EQ(common.Money_Resurrection, 1.0);
    EXPECT_FALSE(ServerSaveBase::ExistSave()) << "the Common mark was handed to the save queue at once";
    for (PCActor* hero : {main, &companion}) {
        EXPECT_FALSE(hero->m_bDie);
        EXPECT_DOUBLE_EQ(hero->Get_HP(), hero->Get_MaxHP());
        EXPECT_TRUE(hero->m_cAction->IsState(eAction::Idle));
    }
    EXPECT_EQ(driver->calls, std::vector<std::string>{"re-form party"});
}

// Two waits run from the refusal: the banner after 2.5 s and the restart after 2.8 s. The steps
// add up to 2.4, 2.55 and 2.85 s, so each check falls just before or just after one of these
// times.
TEST_F(PCActorDamageTest, DecliningRestartsTheStageAfterTheBannerAndAModeChangeDropsBoth)
{
    engine::SceneObject& eye = world().createObject("BossEye");
    hud->go_BossEye = &eye;
    world().createObject("MapInfo").addComponent<combattest::MapStandIn>();
    ServerInfo::Instance()->m_UserInfo->Common->Money_Resurrection = 1;
    Hit(*main, 1.0e9);
    ASSERT_EQ(hud->offers, 1);
    hud->cancel();
    stepSeconds(2.4);
    EXPECT_EQ(hud->banners, 0);
    stepSeconds(0.15);
    EXPECT_EQ(hud->banners, 1) << "2.5 s";
    EXPECT_TRUE(driver->calls.empty());
    stepSeconds(0.3);
    EXPECT_EQ(driver->calls, (std::vector<std::string>{"re-form party", "place set-up"})) << "2.8 s";
    EXPECT_FALSE(main->m_bDie);

    // The same defeat with a change of play mode in between: neither step runs.
    driver->calls.clear();
    hud->banners = 0;
    main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    main->DieLogic();
    // Two frames pass in the old mode, so the change of mode falls inside the wait and not before
    // it.
    stepFrames(2);
    driver->m_eGameMode = eGameMode::TimeAttak;
    // 3.0 s is past both times, so an empty result means that the steps were dropped and not
    // merely late.
    stepSeconds(3.0);
    EXPECT_EQ(hud->banners, 0);
    EXPECT_TRUE(driver->calls.empty());
}

// The window lasts about 2 s: it still holds after 1.9 s and is over 0.2 s later. Unlike the steps
// after a defeat, it must run to its end in another mode, or the hero would stay invincible and
// untargeted.
TEST_F(PCActorDamageTest, InvincibilityEndsOnTimeAcrossAModeChange)
{
    main->ResetInfo();
    EXPECT_TRUE(main->Iinvincibility);
    EXPECT_FALSE(main->m_bTatget);
    Hit(*main, 100);
    EXPECT_DOUBLE_EQ(main->Get_HP(), 1000.0);
    stepFrames(2);
    driver->m_eGameMode = eGameMode::GoldAttack;
    stepSeconds(1.9);
    EXPECT_TRUE(main->Iinvincibility);
    stepSeconds(0.2);
    EXPECT_FALSE(main->Iinvincibility);
    EXPECT_TRUE(main->m_bTatget);
}

// A replacement is chosen when the fallen hero's death clip ends. Heroes marked Equip are not
// free, and the last two in the driver's list are passed over, so attack 100 there loses to 9.
TEST_F(PCActorDamageTest, AFallenCompanionIsReplacedByTheStrongestFreeHero)
{
    PCActor& fallen = Body(2, false, 3.0f);
    PCActor& weak = Body(3, false, 4.0f);
    PCActor& strong = Body(4, false, 5.0f);
    PCActor& tie = Body(3, false, 6.0f);      // a second body of hero 3 with the same attack as `strong`
    PCActor& formA = Body(4, false, 7.0f);    // the last two entries are the transformation forms
    PCActor& formB = Body(4, false, 8.0f);
    auto& pcs = *ServerInfo::Instance()->m_UserInfo->PC;
    pcs[0].Equip = true;  // the main hero is in the party
    pcs[1].Equip = true;
    weak.Set_Attack(5);
    strong.Set_Attack(9);
    tie.Set_Attack(9);
    formA.Set_Attack(100);
    formB.Set_Attack(100);

    // Death is set by hand and the end hook called directly, so no clip has to play. The flag may
    // come first because the machine accepts Die from a dead owner.
    fallen.Set_HP(0.0);
    fallen.m_bDie = true;
    fallen.m_cAction->ChangeToState(eAction::Die, 0.0f);
    fallen.m_cAction->GetStateInfo(eAction::Die)->OnEndAnim(eAction::Die, 0);
    EXPECT_FALSE(pcs[1].Equip);
    EXPECT_EQ(driver->calls, (std::vector<std::string>{"leave 2", "join 4"})) << "highest attack, the first on ties";
    EXPECT_EQ(driver->joinedAt, fallen.GetPosition(false));

    struct Case {
        const char* name;
        eGameMode mode;
        bool mainDead;
        bool freeHeroes;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"not the main road", eGameMode::GoldAttack, false, true, {}},
        {"the main hero is dead", eGameMode::Main, true, true, {}},
        {"no free hero with attack", eGameMode::Main, false, false, {"leave 2"}},
    };
    // The same end hook is called again for each case, without a new death. Mode, the main hero's
    // state and the free heroes' attack are the conditions that vary.
    for (const Case& c : cases) {
        driver->calls.clear();
        driver->m_eGameMode = c.mode;
        main->m_bDie = c.mainDead;
        for (PCActor* hero : {&weak, &strong, &tie}) {
            // Attack 0 takes a hero out of the choice: the fallen one still leaves, but nobody
            // joins.
            hero->Set_Attack(c.freeHeroes ? 9 : 0);
        }
        fallen.m_cAction->GetStateInfo(eAction::Die)->OnEndAnim(eAction::Die, 0);
        EXPECT_EQ(driver->calls, c.calls) << c.name;
    }
    driver->calls.clear();
    driver->m_eGameMode = eGameMode::Main;
    main->m_bDie = false;
    main->m_cAction->GetStateInfo(eAction::Die)->OnEndAnim(eAction::Die, 0);
    EXPECT_TRUE(driver->calls.empty()) << "the main hero's own death clip changes nothing";
}

// A single argument is a share of the maximum: 0.25 x 1000 = 250, shown as "250". The calls with
// four arguments here add an amount, so 750 + 900 is held to 1000 and 1000 - 2000 is held to 0. A
// heal of 0 shows no number.
TEST_F(PCActorDamageTest, HealsAndTheirNumbers)
{
    main->Set_HP(500.0);
    Shown();
    main->SetHp(0.0, false, nullptr, false);
    EXPECT_TRUE(Shown().empty());
    main->SetHp(0.25f);
    EXPECT_DOUBLE_EQ(main->Get_HP(), 750.0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"250"});
    main->SetHp(900.0, true, nullptr, true);
    EXPECT_DOUBLE_EQ(main->Get_HP(), 1000.0) << "held to the maximum";
    main->SetHp(-2000.0, true, nullptr, true);
    EXPECT_DOUBLE_EQ(main->Get_HP(), 0.0);
}

// --------------------------------------------------------------------------------- the hit reaction

class DamageActionTest : public PCActorDamageTest {
protected:
    // The base goes first because it creates the driver whose mode is set here.
    void SetUp() override
    {
        PCActorDamageTest::SetUp();
        driver->m_eGameMode = eGameMode::TimeAttak;  // the hero's step waits for a wave manager on the main road
    }

    /// A hero whose clip player holds the hit clip (1 s at speed 1.3 = 0.77 s).
    void GiveClips(PCActor& hero)
    {
        engine::ClipPlayer& player = hero.gameObject().addComponent<engine::ClipPlayer>();
        player.addClip(engine::AnimationClip::Make("Hit1", 1.0f, engine::WrapMode::Once));
        player.addClip(engine::AnimationClip::Make("Hit3", 1.0f, engine::WrapMode::Once));
        player.addClip(engine::AnimationClip::Make("LSword_BattleIdle", 1.0f, engine::WrapMode::Loop));
        // The machine plays and times its clips through this pointer; without it the end of the
        // hit clip would not be noticed.
        hero.m_cAction->m_pAnimation = &player;
    }
};

// A speed of 0 on the machine means that the hit brought none, so the state keeps the 25 from the
// entry before.
TEST_F(DamageActionTest, SpeedIsKeptAfterAHitWithoutOne)
{
    PCAction& machine = *main->m_cAction;
    auto* state = dynamic_cast<DamageAction*>(machine.GetStateInfo(eAction::Damage1));
    ASSERT_NE(state, nullptr);
    machine.m_fDamageMoveSpeed = 25.0f;
    machine.ChangeToState(eAction::Damage1, 0.0f);
    EXPECT_FLOAT_EQ(state->fMoveSpeed, 25.0f);
    machine.m_fDamageMoveSpeed = 0.0f;
    machine.ChangeToState(eAction::Damage1, 0.0f);  // re-entry runs the entry again
    EXPECT_FLOAT_EQ(state->fMoveSpeed, 25.0f);
    EXPECT_FALSE(main->m_bIsCollision);
}

TEST_F(DamageActionTest, SlidesInTheFirstQuarterOnlyAndStopsAtWalls)
{
    GiveClips(*main);
    stepFrames(1);  // the hero starts (in Idle)
    PCAction& machine = *main->m_cAction;
    // Set by hand, since the state is entered directly and no hit has chosen a direction.
    main->m_vDamageDirection = Vector3(1.0f, 0.0f, 0.0f);
    machine.m_fDamageMoveSpeed = 10.0f;
    machine.ChangeToState(eAction::Damage1, 0.0f);
    std::vector<float> xs;
    for (int step = 0; step < 40; ++step) {
        stepPhysics(1);
        xs.push_back(main->transform().position().x);
    }
    // 0.25 of a 0.77-s clip is about 0.19 s: ten steps of 0.2 each, then nothing.
    const float slid = xs.back();
    EXPECT_GT(slid, 1.6f);
    EXPECT_LT(slid, 2.2f);
    // Index 20 is the 21st step, 0.42 s in and well past the first quarter, so the position must
    // already equal the last one.
    EXPECT_FLOAT_EQ(xs[20], slid) << "no slide after the first quarter";

    // A wall just ahead stops the slide.
    Single::Physics();
    engine::SceneObject& wall = world().createObject("Wall");
    wall.setLayer(GameLayers::Collider);
    wall.transform().setPosition({slid + 0.5f, 0.0f, 5.0f});
    // Turned by 90 degrees, the wall is 10 long across the hero's path and 0.2 thick along it, so
    // its near face lies 0.4 ahead.
    wall.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    wall.addComponent<engine::BoxCollider>(Vector3(10.0f, 4.0f, 0.2f));
    // Goes through Idle so that the next change is a normal entry that starts the clip over;
    // re-entering the hit state would not restart it.
    machine.ChangeToState(eAction::Idle, 0.0f);
    machine.ChangeToState(eAction::Damage1, 0.0f);
    stepPhysics(20);
    EXPECT_LT(main->transform().position().x, slid + 0.5f);
}

// ------------------------------------------------------------------------ push volume and heal orb

/// A wave manager that names the hero target.
class WavesStandIn : public MonsterInfoBase {
public:
    engine::Ref<PCActor> hero;
    // Returns null while no hero is set and after the hero is destroyed, which the reference
    // notices by itself.
    const engine::Transform* GetPcTransform() const override
    {
        const PCActor* h = hero.get();
        return h != nullptr ? &h->transform() : nullptr;
    }
};

class PushTest : public PCActorDamageTest {
protected:
    // Gives a hero the layer and the small box by which the push volume can find it; a plain Body
    // has neither from this fixture.
    void Collide(PCActor& hero)
    {
        Single::Physics();
        hero.gameObject().setLayer(GameLayers::PcCollider);
        hero.gameObject().addComponent<engine::BoxCollider>(Vector3(0.2f, 1.0f, 0.2f));
    }
    PushPcActor& Volume(Vector3 at, int damage)
    {
        engine::SceneObject& object = world().createObject("Push");
        object.transform().setPosition(at);
        // A trigger reports overlaps without blocking. The box reaches 2 to each side, so heroes
        // at x = 1 and x = -1 are both inside.
        object.addComponent<engine::BoxCollider>(Vector3(4.0f, 2.0f, 4.0f)).setTrigger(true);
        PushPcActor& push = object.addComponent<PushPcActor>();
        push.iDamage = damage;
        return push;
    }
};

// A touched hero ahead of the motion is moved by twice the distance the volume has travelled, and
// every touched hero is hurt for 125 x 0.8 = 100, at most once a second.
TEST_F(PushTest, PushesHeroesAheadOfItsMotionOnlyWhileTheWavesHaveAHero)
{
    PCActor& ahead = *main;
    PCActor& beside = Body(2, false);
    ahead.transform().setPosition({1.0f, 0.0f, 5.0f});
    beside.transform().setPosition({-1.0f, 0.0f, 5.0f});
    Collide(ahead);
    Collide(beside);
    PushPcActor& push = Volume({0.0f, 0.0f, 5.0f}, 125);
    stepFrames(1);  // starts the volume
    push.transform().setPosition({0.1f, 0.0f, 5.0f});
    // Without a wave manager this step is not counted, so the volume's last counted position stays
    // 0. The next step therefore sees 0.2 of motion, not 0.1, and pushes the hero by 0.4.
    push.FixedUpdate();
    EXPECT_FLOAT_EQ(ahead.transform().position().x, 1.0f) << "no wave manager yet";

    WavesStandIn& waves = world().createObject("Waves").addComponent<WavesStandIn>();
    waves.hero = main;
    // Brings the physics world up to date with the heroes' transforms before the next overlap
    // test; this is repeated after every push.
    world().system<engine::PhysicsWorld>().syncTransforms();
    push.transform().setPosition({0.2f, 0.0f, 5.0f});
    push.FixedUpdate();
    EXPECT_NEAR(ahead.transform().position().x, 1.4f, 1e-4f) << "the motion since the last counted step, twice";
    EXPECT_FLOAT_EQ(beside.transform().position().x, -1.0f) << "behind the motion";
    EXPECT_NEAR(ahead.Get_HP(), 900.0, 1e-3);
    EXPECT_NEAR(beside.Get_HP(), 900.0, 1e-3) << "every touched hero is hurt";
    world().system<engine::PhysicsWorld>().syncTransforms();
    push.transform().setPosition({0.3f, 0.0f, 5.0f});
    push.FixedUpdate();
    EXPECT_NEAR(ahead.transform().position().x, 1.6f, 1e-4f) << "0.1 of motion pushes 0.2";
    EXPECT_NEAR(ahead.Get_HP(), 900.0, 1e-3) << "at most once a second";
    world().system<engine::PhysicsWorld>().syncTransforms();
    push.FixedUpdate();
    EXPECT_NEAR(ahead.transform().position().x, 1.6f, 1e-4f) << "a volume that stands still pushes nothing";
}

// The heal is the larger of 300 and a fifth of the maximum. A maximum of 500 gives 300 (100 to
// 400), 5000 gives 1000 (1000 to 2000), and 4900 of 5000 is held to 5000.
TEST_F(PushTest, TheOrbHealsAtLeast300AndAFifth)
{
    WavesStandIn& waves = world().createObject("Waves").addComponent<WavesStandIn>();
    waves.hero = main;
    struct Case {
        double maxHp;
        double hp;
        double after;
    };
    for (const Case& c : {Case{500, 100, 400}, Case{5000, 1000, 2000}, Case{5000, 4900, 5000}}) {
        main->Set_MaxHP(c.maxHp);
        main->Set_HP(c.hp);
        engine::SceneObject& object = world().createObject("Orb");
        // Starts 3 units from the hero, so the orb has to fly to it before it heals.
        object.transform().setPosition({0.0f, 0.0f, 8.0f});
        PCHommingActor& orb = object.addComponent<PCHommingActor>();
        stepFrames(1);
        // The orb switches its object off on arrival, which ends the loop; the limit of 50 steps
        // makes an orb that misses fail the check below instead of running on.
        for (int step = 0; step < 50 && object.activeSelf(); ++step) {
            orb.FixedUpdate();
        }
        EXPECT_FALSE(object.activeSelf());
        EXPECT_DOUBLE_EQ(main->Get_HP(), c.after) << c.maxHp;
    }
}

}  // namespace
