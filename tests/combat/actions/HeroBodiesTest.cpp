// The driver as combat reads it: the registered driver when it is a combat one, and its hero bodies (a
// view of the list the driver keeps, or a copy of its party list).

#include <gtest/gtest.h>

#include <vector>

#include "CombatTestSupport.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "engine/core/World.h"

namespace {

/// A driver that keeps its party as the game's driver does.
class KeptListDriver : public MainToIngameCombatBase {
public:
    std::vector<engine::Ref<PCActor>> kept;
    const std::vector<engine::Ref<PCActor>>* HeroList(bool bOpponent) override { return bOpponent ? nullptr : &kept; }
};

class HeroBodiesTest : public combattest::CombatTest {
protected:
    HeroBodiesTest() : driver(world().createObject("KeptDriver").addComponent<KeptListDriver>())
    {
        for (int id = 1; id <= 3; ++id) {
            heroes.push_back(&Hero(id, id == 1, false));
            driver.kept.emplace_back(heroes.back());
        }
    }

    KeptListDriver& driver;
    std::vector<PCActor*> heroes;
};

TEST_F(HeroBodiesTest, TheKeptListIsReadInOrderWithoutItsEmptyAndDestroyedEntries)
{
    driver.kept.insert(driver.kept.begin() + 1, engine::Ref<PCActor>());
    EXPECT_EQ(driver.HeroBodies(false).ToVector(), heroes);

    world().destroy(heroes[1]->gameObject());
    stepFrames(1);
    EXPECT_EQ(driver.HeroBodies(false).ToVector(), (std::vector<PCActor*>{heroes[0], heroes[2]}));
    EXPECT_EQ(driver.GetPcActor(3), heroes[2]);
    EXPECT_EQ(driver.GetPcActor(2), nullptr);
    // The opponent's side keeps no list here: a copy of the (empty) party list.
    EXPECT_TRUE(driver.HeroBodies(true).ToVector().empty());
}

TEST_F(HeroBodiesTest, CurrentFollowsTheRegisteredDriverAndItsKind)
{
    EXPECT_EQ(MainToIngameCombatBase::Current(), &driver);
    world().destroy(driver.gameObject());
    stepFrames(1);
    EXPECT_EQ(MainToIngameCombatBase::Current(), nullptr);

    // A driver that is not a combat one reads as none.
    MainToIngameBase& plain = world().createObject("PlainDriver").addComponent<MainToIngameBase>();
    ASSERT_EQ(MainToIngameBase::Current(), &plain);
    EXPECT_EQ(MainToIngameCombatBase::Current(), nullptr);
    KeptListDriver& next = world().createObject("NextDriver").addComponent<KeptListDriver>();
    EXPECT_EQ(MainToIngameCombatBase::Current(), &next);
    EXPECT_EQ(MainToIngameCombatBase::Current(), &next);
}

TEST_F(HeroBodiesTest, AListThatShrinksDuringALoopEndsTheLoopAtItsNewEnd)
{
    std::vector<PCActor*> seen;
    for (PCActor* hero : driver.HeroBodies(false)) {
        seen.push_back(hero);
        if (seen.size() == 1) {
            driver.kept.pop_back();
            driver.kept.pop_back();
        }
    }
    EXPECT_EQ(seen, (std::vector<PCActor*>{heroes[0]}));
}

}  // namespace
