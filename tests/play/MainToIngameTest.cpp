/*
 * Checks when the game driver and the HUD become reachable through their static accessors, and
 * that a delayed call is dropped if the driver's mode changes before it is due. Each test starts
 * in a world without either and adds only the components it needs.
 */
#include <gtest/gtest.h>

#include "engine/testing/WorldTest.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"

namespace {

class MainToIngameTest : public engine::testing::WorldTest {};

TEST_F(MainToIngameTest, TheDriverRegistersWhenItWakesAndGoesWithItsObject)
{
    EXPECT_EQ(MainToIngame::Instance(), nullptr);
    auto& driver = world().createObject("MainToIngame").addComponent<MainToIngame>();
    EXPECT_EQ(MainToIngame::Instance(), &driver);
    EXPECT_EQ(driver.m_eGameMode, eGameMode::Main);

    // No frame is stepped afterwards, so the accessor must already be null when destroy returns.
    world().destroy(driver.gameObject());
    EXPECT_EQ(MainToIngame::Instance(), nullptr);
}

TEST_F(MainToIngameTest, TheSchedulerDropsACallWhenTheDriversModeChanged)
{
    auto& driver = world().createObject("MainToIngame").addComponent<MainToIngame>();
    int dropped = 0;
    int exempt = 0;
    // Both calls are due in 0.2 seconds and differ only in the last argument: true exempts a call
    // from the mode check.
    Single::Coroutine()->WaitTime([&] { ++dropped; }, 0.2f, false);
    Single::Coroutine()->WaitTime([&] { ++exempt; }, 0.2f, true);
    stepFrames(1);
    MainToIngame::Instance()->m_eGameMode = eGameMode::GoldAttack;
    stepSeconds(0.5);

    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(exempt, 1);
    EXPECT_EQ(driver.m_eGameMode, eGameMode::GoldAttack);
}

TEST_F(MainToIngameTest, TheHudIsReachedThroughSingleOnlyOnceItWoke)
{
    EXPECT_EQ(InGameUIMgr::Instance(), nullptr);
    EXPECT_EQ(Single::InGameUI(), nullptr);
    auto& hud = world().createObject("InGameUIMgr").addComponent<InGameUIMgr>();

    EXPECT_EQ(InGameUIMgr::Instance(), &hud);
    EXPECT_EQ(Single::InGameUI(), &hud);
}

}  // namespace
