// The hero's skill clocks, its automatic casts and the player's casts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/actions/ActionState.h"
#include "data/SkillData.h"
#include "framework/MonsterInfoBase.h"

namespace {

/// A monster body the wave stand-in hands out.
class MobStandIn : public Actor {
public:
    // A plain field, so a test can turn the same body into a boss between cases.
    bool boss = false;
    bool IsBoss() const override { return boss; }
};

/// A wave of at most one monster: the target of every query within its reach.
class WaveStandIn : public MonsterInfoBase {
public:
    // Null stands for an empty wave. The world owns the body, and this is just a reference to it.
    MobStandIn* mob = nullptr;
    // A negative fLen lifts the distance limit, and the limit itself counts as within reach.
    // bYZero leaves height out: an offset of (3, 4, 0) measures 5, or 3 with the flag. The
    // dictionary of other actors is ignored.
    Actor* GetSelectMobAttckPositon(engine::Vector3 pos, const ActorDictionary&, float fLen, bool bYZero) override
    {
        // An inactive body counts as gone, the same as no body.
        if (mob == nullptr || !mob->gameObject().activeInHierarchy()) {
            return nullptr;
        }
        const engine::Vector3 d = mob->transform().position() - pos;
        const float len = std::sqrt(d.x * d.x + (bYZero ? 0.0f : d.y * d.y) + d.z * d.z);
        return fLen < 0.0f || len <= fLen ? mob : nullptr;
    }
};

/// A HUD that records the cool-down reports.
class SkillHud : public combattest::HudStandIn {
public:
    // Each entry holds the button index, the seconds left and the share of the cool-down left, in
    // call order.
    std::vector<std::tuple<int, float, float>> times;
    void SetSkillTime(int index, float time, float ratio) override { times.emplace_back(index, time, ratio); }
};

class PCActorSkillTest : public combattest::CombatTest {
protected:
    /// Hero 2 (a companion unless made main) holds DipShot: cool-down `coolTime`, reach 4, talk "Go";
    /// the side's companion relic takes `coRelic` seconds off. The game runs the time attack, where a
    /// hero steps without the map's wave manager; the wave stand-in answers the target queries.
    PCActor& Caster(float coolTime = 10.0f, float coRelic = 0.0f, const std::string& skill = "DipShot",
                    float value1 = 0.0f, float value4 = 0.0f)
    {
        // The skill name has to be set before LoadTables, which puts it in the companion's row.
        companionSkill1 = skill;
        std::string row = combattest::SkillRow(skill, value1, coolTime, 0, 0, false, false);
        // This edit relies on the exact text SkillRow writes, including a zero with six decimals.
        // If the text is not found, replace throws std::out_of_range and the test fails at once.
        // The 9 in the next edit is the length of the empty Talk entry.
        row.replace(row.find("\"Value4\":"), std::string("\"Value4\":0.000000").size(), "\"Value4\":" + std::to_string(value4));
        row.replace(row.find("\"Talk\":\"\""), 9, "\"Talk\":\"Go\"");
        LoadTables(row, combattest::RelicRow("Relic_Co_SkillCoolTimeDown", coRelic));
        SC_UserInfo& account = Account();
        SC_Relic relic;
        relic.Level = 1;
        relic.Amount = 1;
        relic.Obtained = true;
        account.Relics->TryAdd("Relic_Co_SkillCoolTimeDown", relic);
        Driver().m_eGameMode = eGameMode::TimeAttak;
        // The earlier mode equals the current one, so the hero does not begin with a mode change,
        // which could restart its clocks.
        Driver().m_eBeforeGameMode = eGameMode::TimeAttak;
        hud = &world().createObject("InGameUIMgr").addComponent<SkillHud>();
        engine::SceneObject& bar = world().createObject("HpSlider_PC");
        bar.addComponent<combattest::BarStandIn>();
        bar.setActive(false);
        hud->go_HpSlider_PC = &bar;
        waves = &world().createObject("MonsterInfo").addComponent<WaveStandIn>();
        PCActor& hero = Hero(2, false);
        // Skills join the hero on its first frame, so the clocks have nothing to run before this.
        stepFrames(1);
        SkillState(hero, skill);
        return hero;
    }

    /// Registers a plain state under the skill's id (the skill's script stands elsewhere).
    static void SkillState(PCActor& hero, const std::string& skill)
    {
        // Any name but Aggro maps to DipShot, so another skill would need its own id here.
        const eAction id = skill == "Aggro" ? eAction::Agro : eAction::DipShot;
        hero.GetAction()->CreateState(std::make_unique<ActionState>(id, "", hero.GetAction()));
    }

    MobStandIn& Mob(engine::Vector3 position, bool boss = false)
    {
        engine::SceneObject& object = world().createObject("Mob");
        object.transform().setPosition(position);
        MobStandIn& mob = object.addComponent<MobStandIn>();
        mob.boss = boss;
        // The new body replaces the previous target. The old one stays in the world, but queries
        // no longer return it.
        waves->mob = &mob;
        return mob;
    }

    // Reads the DipShot clock alone, so it says nothing about a hero that holds Aggro.
    static float Elapsed(const PCActor& hero) { return hero.m_SkillClocks.Elapsed(eSkill::DipShot); }

    SkillHud* hud = nullptr;
    WaveStandIn* waves = nullptr;
};

TEST_F(PCActorSkillTest, ACompanionCastsOnceReadyAndAMonsterIsInReach)
{
    PCActor& hero = Caster(10.0f, 2.0f);
    // Three units behind the hero: inside the reach of 4, and on the far side so that the turn
    // shows.
    Mob({0.0f, 0.0f, -3.0f});
    stepPhysics(399);
    EXPECT_EQ(hero.GetAction()->GetCurrentState(), eAction::Idle) << "10 s less 2 s of relic is 400 steps";
    stepPhysics(1);
    EXPECT_EQ(hero.GetAction()->GetCurrentState(), eAction::DipShot);
    // The cast restarts the clock in the same step.
    EXPECT_FLOAT_EQ(Elapsed(hero), 0.0f);
    EXPECT_NEAR(hero.transform().forward().z, -1.0f, 1e-4f) << "turned to the monster";
    auto* bar = dynamic_cast<combattest::BarStandIn*>(hero.m_HPSlider.get());
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->talks.empty());
    EXPECT_EQ(bar->talks.back(), std::make_pair(std::string("Go"), 1.2f));
    EXPECT_TRUE(hud->times.empty()) << "a companion reports to no button";
}

TEST_F(PCActorSkillTest, ReachStateAndBossDecideTheAutomaticCast)
{
    struct Case {
        float distance;
        bool boss;
        eAction state;
        bool cast;
    };
    // A boss at 5.9 is inside 4 + 2 = 6. The last two cases stand well within reach, so what
    // refuses the cast is the state.
    const Case cases[] = {
        {4.0f, false, eAction::Idle, true},    // at the reach
        {4.5f, false, eAction::Idle, false},   // beyond it
        {5.9f, true, eAction::Idle, true},     // a boss adds 2
        {11.0f, true, eAction::Idle, false},   // beyond the search
        {3.0f, false, eAction::Damage1, false},
        {3.0f, false, eAction::UIIdle, false},
    };
    PCActor& hero = Caster(1.0f);
    MobStandIn& mob = Mob({});
    for (const Case& c : cases) {
        mob.transform().setPosition({c.distance, 0.0f, 0.0f});
        mob.boss = c.boss;
        // One hero serves all the cases, so the clock and state left by the previous case are
        // cleared first.
        hero.m_SkillClocks.ResetAll();
        hero.GetAction()->ChangeToState(c.state, 0.0f);
        hero.GetAction()->m_bEndAniCallback = false;  // hold a hit reaction
        // 60 steps are 1.2 s against a cool-down of 1 s. The skill is ready well before the end,
        // so a missing cast comes from the case and not from the clock.
        stepPhysics(60);
        const bool cast = hero.GetAction()->GetCurrentState() == eAction::DipShot;
        EXPECT_EQ(cast, c.cast) << c.distance << " " << static_cast<int>(c.state);
        if (!cast) {
            EXPECT_NEAR(Elapsed(hero), 1.2f, 1e-3f) << "the clock runs on";
        }
    }
}

TEST_F(PCActorSkillTest, AHeroInAHitReactionCastsOnlyOnceItIsBack)
{
    PCActor& hero = Caster(1.0f);
    Mob({2.0f, 0.0f, 0.0f});
    hero.GetAction()->ChangeToState(eAction::Damage1, 0.0f);
    hero.GetAction()->m_bEndAniCallback = false;  // hold the hit reaction
    // 100 steps are 2 s, twice the cool-down: the clock runs through the reaction while the cast
    // waits.
    stepPhysics(100);
    EXPECT_NEAR(Elapsed(hero), 2.0f, 1e-3f);
    EXPECT_FALSE(hero.GetAction()->IsState(eAction::DipShot));
    hero.GetAction()->ChangeToState(eAction::Idle, 0.0f);
    // One step is enough, because the clock passed the cool-down long ago.
    stepPhysics(1);
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::DipShot));
}

TEST_F(PCActorSkillTest, TheMainHeroWithoutAutoSkillCastsOnlyByItsButton)
{
    PCActor& hero = Caster(2.0f);
    // Caster makes a companion. Entering it in the driver's main slot turns it into the player's
    // hero, which reports to the HUD and waits for its button.
    Driver().mainHero[0] = &hero;
    Mob({2.0f, 0.0f, 0.0f});
    const engine::Vector3 facing = hero.transform().forward();
    EXPECT_FALSE(hero.CastingSkill(1)) << "not ready";
    stepPhysics(150);
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::Idle)) << "never by itself";
    // One report per physics step, also after the cool-down has passed.
    ASSERT_EQ(hud->times.size(), 150u);
    // Entry 49 is the 50th step, 50 x 0.02 = 1 s. Of a 2 s cool-down 1 s is left, a ratio of 1 /
    // 2.
    auto [index, time, ratio] = hud->times[49];  // 1 s in
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(time, 1.0f, 1e-4f);
    EXPECT_NEAR(ratio, 0.5f, 1e-4f);
    // After 150 steps the clock holds 3 s, so the time left is 2 - 3 = -1 and the ratio -1 / 2.
    // Readers of these values have to accept negatives.
    std::tie(index, time, ratio) = hud->times.back();
    EXPECT_NEAR(time, -1.0f, 1e-3f) << "the clock grows past the cool-down";
    EXPECT_NEAR(ratio, -0.5f, 1e-3f);

    waves->mob = nullptr;
    EXPECT_TRUE(hero.CastingSkill(1)) << "no target needed";
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::DipShot));
    EXPECT_EQ(hero.transform().forward(), facing) << "no turn without a target";
    // The hero's one skill sits in slot 1, so these slots have nothing to cast.
    for (int slot : {0, 2, 4, 6}) {
        EXPECT_FALSE(hero.CastingSkill(slot)) << slot;
    }
}

TEST_F(PCActorSkillTest, TheMainHeroWithAutoSkillCastsByItselfWithATargetOnly)
{
    PCActor& hero = Caster(1.0f);
    Driver().mainHero[0] = &hero;
    hero.m_bAutoSkill = true;
    // The skill is ready after 50 steps, but the wave is still empty, so the remaining steps pass
    // without a cast.
    stepPhysics(100);
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::Idle));
    EXPECT_FALSE(hero.CastingSkill(1)) << "the button too needs a target under auto-skill";
    Mob({3.0f, 0.0f, 0.0f});
    stepPhysics(1);
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::DipShot));
}

TEST_F(PCActorSkillTest, ADeadHerosClocksStandStillAndResumeAfterTheRestart)
{
    PCActor& hero = Caster(10.0f);
    stepPhysics(50);
    // The flag and the state are set together to make the hero dead without playing a hit.
    hero.m_bDie = true;
    hero.GetAction()->ChangeToState(eAction::Die, 0.0f);
    stepPhysics(100);
    EXPECT_NEAR(Elapsed(hero), 1.0f, 1e-4f);
    // Restored health and a return to Idle set the clock going again from 1 s. The 100 steps spent
    // dead add nothing, so 50 more make 2 s.
    hero.MaxHp();
    hero.GetAction()->ChangeToState(eAction::Idle, 0.0f);
    stepPhysics(50);
    EXPECT_NEAR(Elapsed(hero), 2.0f, 1e-4f);
}

TEST_F(PCActorSkillTest, EveryBodyOfAHeroKeepsItsOwnClock)
{
    PCActor& first = Caster(1.0f);
    PCActor& second = Hero(2, false);  // the duel's other copy of the same hero row
    // The second hero needs its own first frame before it holds the skill.
    stepFrames(1);
    SkillState(second, "DipShot");
    ASSERT_EQ(*first.dic_SkillData.Find(eSkill::DipShot), *second.dic_SkillData.Find(eSkill::DipShot)) << "one row";
    // The frame above may already have moved the clock, so the test measures the difference.
    const float before = Elapsed(first);
    stepPhysics(60);
    EXPECT_NEAR(Elapsed(first) - before, 1.2f, 1e-3f) << "one step's time per step, not two";
    Mob({first.transform().position().x + 2.0f, 0.0f, first.transform().position().z});
    // Both heroes are ready and share one wave. Holding the second in a hit reaction leaves the
    // first as the one that can cast.
    second.GetAction()->ChangeToState(eAction::Damage1, 0.0f);
    second.GetAction()->m_bEndAniCallback = false;
    stepPhysics(1);
    EXPECT_TRUE(first.GetAction()->IsState(eAction::DipShot));
    EXPECT_FLOAT_EQ(Elapsed(first), 0.0f);
    EXPECT_GT(Elapsed(second), 1.2f) << "the other copy's cast restarted only its own clock";
    // The cool-down length lives in the shared row and the elapsed time in each hero, so a cast
    // has no reason to write to the row.
    EXPECT_FLOAT_EQ((*first.dic_SkillData.Find(eSkill::DipShot))->fMaxTime2, 1.0f) << "the row keeps the length";
}

TEST_F(PCActorSkillTest, AReductionAsLongAsTheCoolDownLeavesOneStep)
{
    PCActor& hero = Caster(10.0f, 10.0f);
    Driver().mainHero[0] = &hero;
    // A reference to the hero's own row, so changing the cool-down here takes effect without
    // loading the tables again.
    SkillData& row = **hero.dic_SkillData.Find(eSkill::DipShot);
    for (float coolTime : {10.0f, 5.0f}) {  // a reduction of 10 s: as long as the cool-down, then longer
        row.fMaxTime2 = coolTime;
        hero.GetAction()->ChangeToState(eAction::Idle, 0.0f);
        hero.m_SkillClocks.ResetAll();
        hud->times.clear();
        // 10 - 10 = 0 and 5 - 10 = -5 are both raised to 0.02, the length of one physics step.
        EXPECT_FLOAT_EQ(hero.EffectiveCoolTime(row), 0.02f);
        stepPhysics(1);
        ASSERT_EQ(hud->times.size(), 1u);
        const auto [index, time, ratio] = hud->times[0];
        // The ratio divides by the effective cool-down. Without that lower bound a zero would give
        // infinity or NaN here.
        EXPECT_TRUE(std::isfinite(time) && std::isfinite(ratio)) << coolTime;
        EXPECT_LE(time, 0.0f);
        EXPECT_LE(ratio, 0.0f);
        // The wave is empty, but without auto-skill the button needs no target.
        EXPECT_TRUE(hero.CastingSkill(1)) << "ready after one step";
    }
}

TEST_F(PCActorSkillTest, IconsAndCounts)
{
    PCActor& hero = Caster();
    for (int slot : {0, 1, 2, 3, 4, 5, 6}) {
        EXPECT_EQ(hero.GetSkillIcon(slot), slot == 1 ? "DipShot" : "") << slot;
    }
    EXPECT_EQ(hero.GetSkillCount(eSkill::Aggro), -1) << "not held";
    EXPECT_EQ(hero.GetSkillCount(eSkill::DipShot), -1) << "counter 0";
    // Count returns a reference, so the counter can be set directly.
    hero.m_SkillClocks.Count(eSkill::DipShot) = 2;
    // Each call returns the counter and then lowers it: 2, then 1. At zero it answers -1, the same
    // as for a skill not held. Reading the count therefore uses it up.
    EXPECT_EQ(hero.GetSkillCount(eSkill::DipShot), 2);
    EXPECT_EQ(hero.GetSkillCount(eSkill::DipShot), 1);
    EXPECT_EQ(hero.GetSkillCount(eSkill::DipShot), -1);
}

TEST_F(PCActorSkillTest, AggroHoldsForItsWindowAcrossAModeChange)
{
    // Value1 is the base window of 5 s and Value4 adds 0.5 s for each skill level.
    PCActor& hero = Caster(1.0f, 0.0f, "Aggro", 5.0f, 0.5f);
    SC_Skill level;
    level.Level = 3;
    (*ServerInfo::Instance()->m_UserInfo->PC)[1].Skills.TryAdd("Aggro", level);
    Driver().mainHero[0] = &hero;
    // 50 steps of 0.02 s fill the 1 s cool-down, so the button works on the next line.
    stepPhysics(50);
    ASSERT_TRUE(hero.CastingSkill(1));
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::Agro));
    EXPECT_TRUE(hero.Iinvincibility);
    EXPECT_EQ(hero.m_iAgro, 100);
    stepSeconds(3.0);
    Driver().m_eGameMode = eGameMode::GoldAttack;  // 5 + 0.5 x 3 = 6.5 s, crossing a mode change
    // 3.0 + 3.4 = 6.4 s is just inside the 6.5 s window, and the 0.2 s further down makes 6.6 s.
    // The two checks pin the end from both sides, and the new mode does not cut the window short.
    stepSeconds(3.4);
    EXPECT_TRUE(hero.Iinvincibility);
    EXPECT_EQ(hero.m_iAgro, 100);
    stepSeconds(0.2);
    EXPECT_FALSE(hero.Iinvincibility);
    EXPECT_EQ(hero.m_iAgro, 0);
}

// Exercises the clocks alone, without a world or hero.
TEST(SkillClocksTest, EachIdKeepsItsOwnClockAndCounterUntilTheReset)
{
    SkillClocks clocks;
    const eSkill outside = static_cast<eSkill>(7);  // no row of the table has it
    // The ids include the enum's ends and a value with no row. An id that was not used before
    // reads as zero instead of failing.
    for (const eSkill id : {eSkill::None, eSkill::Aggro, eSkill::SkillCoolTimeDown, eSkill::Max, outside}) {
        EXPECT_EQ(clocks.Elapsed(id), 0.0f);
        EXPECT_EQ(clocks.Count(id), 0);
    }
    clocks.Advance(eSkill::Aggro, 0.5f);
    // 0.5 and 0.25 are exact in binary, so the sum can be compared with 0.75 without a tolerance.
    clocks.Advance(eSkill::Aggro, 0.25f);
    clocks.Advance(outside, 2.0f);
    clocks.Advance(eSkill::Max, 1.0f);
    // The reference is held while other ids come into use. The address check below fails if
    // starting another counter moves this one.
    int& count = clocks.Count(eSkill::SkillCoolTimeDown);
    count = 3;
    clocks.Count(outside) = 4;  // a counter's place outlives other clocks starting
    EXPECT_EQ(&clocks.Count(eSkill::SkillCoolTimeDown), &count);
    EXPECT_EQ(clocks.Elapsed(eSkill::Aggro), 0.75f);
    EXPECT_EQ(clocks.Elapsed(eSkill::DaggerRain), 0.0f);
    EXPECT_EQ(clocks.Elapsed(outside), 2.0f);
    EXPECT_EQ(clocks.Elapsed(eSkill::Max), 1.0f);
    EXPECT_EQ(clocks.Count(outside), 4);
    // Restart sets one clock back, while ResetAll clears the clocks and the counters together.
    clocks.Restart(eSkill::Aggro);
    EXPECT_EQ(clocks.Elapsed(eSkill::Aggro), 0.0f);
    clocks.ResetAll();
    EXPECT_EQ(clocks.Elapsed(outside), 0.0f);
    EXPECT_EQ(clocks.Elapsed(eSkill::Max), 0.0f);
    // The counter is fetched again after the reset, not read through the earlier reference.
    EXPECT_EQ(clocks.Count(eSkill::SkillCoolTimeDown), 0);
    EXPECT_EQ(clocks.Count(outside), 0);
}

}  // namespace
