// The in-game camera, the drag over the screen and the network guard.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "account/NetworkWait.h"
#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/ui/Label.h"
#include "play/UIDragInGameCamera.h"
#include "services/NetworkReachabilityStandIn.h"
#include "services/Services.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class CameraNetworkTest : public playtest::PlayTest {
protected:
    // Brings up a running game: the account must exist before Start, and the map is settled before
    // a test reads the camera or moves a hero.
    MainToIngame& StartedDriver()
    {
        Account(1, 1);
        MainToIngame& d = Start();
        SettleMap();
        return d;
    }
    Vector3 Offset(const MainToIngame& d) const { return {d.m_fCameraX, d.m_fCameraY, d.m_fCameraZ}; }
    services::NetworkReachabilityStandIn& Reach() { return services::Services::of(world()).reachabilityStandIn(); }
    // A missing overlay counts as not shown, since NetworkWait may have no instance yet.
    bool OverlayShown()
    {
        NetworkWait* overlay = NetworkWait::Instance();
        return overlay != nullptr && overlay->IsOpen();
    }
    /// Cuts the network and runs frames until the periodic test noticed.
    void CutNetwork(MainToIngame& d)
    {
        Reach().setForced(services::Reachability::NotReachable);
        // Ends only when the driver's periodic test notices the outage. That test runs on game
        // time, so callers need a time scale above zero here.
        while (!d.NetworkChecking) {
            stepFrames(1);
        }
    }
};

TEST_F(CameraNetworkTest, DragsTurnOrStretchTheOffsetWithinItsLimitsAndEachCountsTheTutorial)
{
    MainToIngame& d = StartedDriver();
    const Vector3 start = Offset(d);

    // The touch layer's widget passes its drag steps on; this one turns by 6.5 degrees, length kept.
    world().createObject("DragCamera").addComponent<UIDragInGameCamera>().OnDrag(Vector2(10.0f, 3.0f));
    const Vector3 turned = Offset(d);
    EXPECT_NEAR(turned.magnitude(), start.magnitude(), 1e-3f);
    // Compares the headings of both offsets in the ground plane. The absolute value leaves the
    // direction of the turn open and checks just its size.
    const float degrees = (std::atan2(start.x, start.z) - std::atan2(turned.x, turned.z)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(std::fabs(degrees), 6.5f, 1e-2f);
    EXPECT_FLOAT_EQ(turned.y, start.y);

    d.CameraRotate(Vector2(2.0f, 3.0f));  // 1.5 further away
    EXPECT_NEAR(Offset(d).magnitude(), start.magnitude() + 1.5f, 1e-3f);
    d.CameraRotate(Vector2(3.0f, 3.0f));  // the turn needs |x| > |y|: stretches
    EXPECT_NEAR(Offset(d).magnitude(), start.magnitude() + 3.0f, 1e-3f);
    // Three drags were made, one through the widget and two directly, so a widget that passed its
    // step on twice would show up as a fourth count.
    EXPECT_EQ(Hud().counted, std::vector<ePurpose>(3, ePurpose::Tutorial03));

    // This offset is about 28.28 long (the root of 800), so the three inward drags have 3.28 to
    // take off before they meet the near limit of 25.
    d.m_fCameraX = 20.0f;
    d.m_fCameraY = 20.0f;
    d.m_fCameraZ = 0.0f;
    for (int i = 0; i < 3; ++i) {
        d.CameraRotate(Vector2(0.0f, -1.5f));
    }
    EXPECT_NEAR(Offset(d).magnitude(), 25.0f, 1e-3f);
    // From 25 the outward drags have 30 to cover, and the length must end at the far limit of 55.
    for (int i = 0; i < 40; ++i) {
        d.CameraRotate(Vector2(0.0f, 1.5f));
    }
    EXPECT_NEAR(Offset(d).magnitude(), 55.0f, 1e-3f);
}

TEST_F(CameraNetworkTest, TheCameraFollowsAtItsOffsetAndGlidesToANewHeroOverAQuarterSecondOfGameTime)
{
    MainToIngame& d = StartedDriver();
    d.SetJoin(1, true, Vector3::zero());
    PCActor& other = Hero(1);
    other.m_pNavi->setEnabled(false);
    other.transform().setLocalPosition(Hero(13).transform().localPosition() + Vector3(8.0f, 0.0f, 0.0f));
    stepFrames(1);
    // Taking the offset away from the camera's position leaves the point it follows, which can be
    // compared with a hero directly.
    const auto cameraAt = [&] { return d.tf_camera->transform().localPosition() - Offset(d); };
    EXPECT_LT((cameraAt() - Hero(13).transform().localPosition()).magnitude(), 1e-3f);

    d.SelectPc(0);
    setTimeScale(0.0f);
    // Ten frames at time scale 0 must not advance the glide, so the followed point is still the
    // old hero.
    stepFrames(10);
    EXPECT_LT((cameraAt() - Hero(13).transform().localPosition()).magnitude(), 1e-3f);
    setTimeScale(1.0f);
    stepFrames(7);  // 7/60 s: under half way
    // The heroes stand 8 units apart, so this is the share of the way covered. 7/60 is about 0.117
    // s, or 0.47 of the quarter second, and the bounds leave room for an easing or a frame of
    // delay.
    const float part = (cameraAt() - Hero(13).transform().localPosition()).magnitude() / 8.0f;
    EXPECT_GT(part, 0.3f);
    EXPECT_LT(part, 0.6f);
    stepFrames(9);  // 16/60 s > 0.25 s
    EXPECT_LT((cameraAt() - other.transform().localPosition()).magnitude(), 1e-3f);
    EXPECT_EQ(d.m_iBeforeSelectPc, 0);
}

TEST_F(CameraNetworkTest, TheFramingsSetTheLookAtHeightAndFieldOfView)
{
    MainToIngame& d = StartedDriver();
    const engine::Camera& camera = *d.tf_camera->getComponent<engine::Camera>();
    d.SetCamera(true);
    EXPECT_FLOAT_EQ(d.m_fTargetY, -1.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 34.0f);
    d.SetCamera(false);
    EXPECT_FLOAT_EQ(d.m_fTargetY, 2.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 27.0f);
    d.SetAdventureCamera();
    EXPECT_FLOAT_EQ(d.m_fTargetY, -4.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 38.0f);
}

TEST_F(CameraNetworkTest, AnOutageOfMoreThanFiveSecondsFreezesTheGameUntilTheNetworkReturns)
{
    struct Case {
        float scaleBefore;  // 1, or the raid end's slow-down
    };
    for (const Case c : {Case{1.0f}, Case{0.02f}}) {
        MainToIngame* existing = MainToIngame::Instance();
        // The second case goes on with the driver of the first, so it also shows that the guard
        // works again after a recovery.
        MainToIngame& d = existing != nullptr ? *existing : StartedDriver();
        // Back to normal speed, because at 0.02 the periodic test would need about fifty times as
        // many frames to notice the cut.
        setTimeScale(1.0f);
        CutNetwork(d);
        setTimeScale(c.scaleBefore);
        // 4.9 s and then 5.15 s lie on either side of the limit. At scale 0.02 the longer span is
        // only about 0.1 s of game time, so the outage has to be measured in unscaled time.
        stepSeconds(4.9);
        EXPECT_FALSE(OverlayShown());
        EXPECT_FLOAT_EQ(world().clock().timeScale(), c.scaleBefore);
        stepSeconds(0.25);
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(NetworkWait::Instance()->label_msg->text(), "인터넷 연결 상태를 확인 중입니다.");
        EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.0f);
        stepSeconds(30.0);  // frozen: the periodic test waits, the frame keeps polling
        EXPECT_TRUE(OverlayShown());

        Reach().setForced(services::Reachability::Reachable);
        stepFrames(1);
        EXPECT_FALSE(OverlayShown());
        // The scale from before the freeze must come back; a plain reset to 1 would pass the first
        // case and fail the second.
        EXPECT_FLOAT_EQ(world().clock().timeScale(), c.scaleBefore);
        EXPECT_FALSE(d.NetworkChecking);
    }
}

TEST_F(CameraNetworkTest, AShortOutageLeavesAPauseAlone)
{
    MainToIngame& d = StartedDriver();
    CutNetwork(d);
    // The pause comes after the cut was noticed, since a stopped clock would keep CutNetwork
    // waiting. Three seconds stay below the limit, so the guard never froze the game and must not
    // set the scale when the network returns.
    setTimeScale(0.0f);  // another screen pauses
    stepSeconds(3.0);
    Reach().setForced(services::Reachability::Reachable);
    stepFrames(1);
    EXPECT_FALSE(d.NetworkChecking);
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
