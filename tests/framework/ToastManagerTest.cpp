/*
 * Checks the notice bar and the toast line of one shared ToastManager. A notice shows a bar and
 * hides it by a countdown in game time, while a toast plays an animation clip that scales its line
 * up and back to nothing. For both, a second message must start its own full showing and not
 * inherit what was left of the first.
 */
#include <gtest/gtest.h>

#include "engine/testing/WorldTest.h"
#include "framework/ToastManager.h"

namespace {

class ToastManagerTest : public engine::testing::WorldTest {
protected:
    ToastManager& toast() { return *ToastManager::Instance(); }
    // The bar is the label's parent, so it is the bar that is switched on and off, not the text.
    engine::SceneObject& noticeBar() { return toast().label_Notice->transform().parent()->gameObject(); }
    engine::Transform& toastLine() { return *toast().transform().find("Toast"); }
};

TEST_F(ToastManagerTest, MadeHighAboveTheSceneWithTheNoticeBarHidden)
{
    ToastManager* made = ToastManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), engine::Vector3(0.0f, 25000.0f, 0.0f));
    EXPECT_FALSE(noticeBar().activeSelf());
    EXPECT_EQ(ToastManager::Instance(), made);
}

TEST_F(ToastManagerTest, NoticeHidesAfterTenSecondsOfGameTimeAndHoldsAtTimeScaleZero)
{
    toast().Set_Notice("점검 안내");
    EXPECT_TRUE(noticeBar().activeSelf());
    EXPECT_EQ(toast().label_Notice->text(), "점검 안내");

    stepSeconds(5.0);
    setTimeScale(0.0f);
    stepSeconds(30.0);
    EXPECT_TRUE(noticeBar().activeSelf());

    setTimeScale(1.0f);
    // 5 + 4.9 = 9.9 s of game time leave the bar up, and 10.1 s hide it; the 30 s at time scale
    // zero do not count.
    stepSeconds(4.9);
    EXPECT_TRUE(noticeBar().activeSelf());
    stepSeconds(0.2);
    EXPECT_FALSE(noticeBar().activeSelf());
}

TEST_F(ToastManagerTest, SecondNoticeGetsItsOwnTenSeconds)
{
    toast().Set_Notice("first");
    stepSeconds(8.0);
    toast().Set_Notice("second");

    // A countdown left over from the first notice would end 2 s after the second one, so still
    // seeing the bar at 9.9 s shows that it was replaced.
    stepSeconds(9.9);
    EXPECT_TRUE(noticeBar().activeSelf());
    EXPECT_EQ(toast().label_Notice->text(), "second");
    stepSeconds(0.2);
    EXPECT_FALSE(noticeBar().activeSelf());
}

TEST_F(ToastManagerTest, SecondToastRestartsTheClip)
{
    toast().Set_Toast("볼트가 부족합니다.");
    stepSeconds(1.0);
    EXPECT_GT(toastLine().localScale().x, 0.9f);
    // The clip has run for about a second here. After the restart and one frame its time must be
    // well below this, which a mere change of text would not achieve.
    const float midway = toast().m_ToastAnim->time(ToastManager::ToastClip);

    toast().Set_Toast("강화 레벨이 만렙입니다.");
    stepFrames(1);

    EXPECT_EQ(toast().label_Toast->text(), "강화 레벨이 만렙입니다.");
    EXPECT_LT(toast().m_ToastAnim->time(ToastManager::ToastClip), midway);
    EXPECT_TRUE(toast().m_ToastAnim->isPlaying(ToastManager::ToastClip));

    stepSeconds(2.1);
    EXPECT_FALSE(toast().m_ToastAnim->isPlaying());
    EXPECT_NEAR(toastLine().localScale().x, 0.0f, 1e-4f);  // hidden again
}

}  // namespace
