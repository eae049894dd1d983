// Cameras: viewport and screen mapping in front of and behind the camera, rays, the viewport test.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

// Checks how a camera maps between world, viewport and screen, using a simple view whose results
// can be worked out by hand. Further tests move and turn the camera, go back from screen points to
// rays and world points, and compare the mapping with the camera's matrices. The last one covers
// which camera counts as the main one. Points are compared part by part with a small tolerance,
// and the label names the case that failed.
void expectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A camera at the origin looking along +z with a 90-degree view and a square aspect: a point at depth d
// reaches the viewport's edge at d to the side.
class CameraTest : public engine::testing::WorldTest {
protected:
    CameraTest() : object(world().createObject("Camera")), camera(object.addComponent<Camera>())
    {
        // Half of 90 degrees is 45, whose tangent is 1, so the visible half width equals the
        // depth.
        camera.setFieldOfView(90.0f);
        camera.setAspect(1.0f);
    }

    engine::SceneObject& object;
    Camera& camera;
};

TEST_F(CameraTest, WorldToViewportInFrontAndBehind)
{
    // Each viewport coordinate is 0.5 + 0.5 * side / depth. For 5 at depth 10 that is 0.75. Behind
    // the camera the depth is -10, the quotient turns negative and the same 5 lands at 0.25.
    const struct {
        const char* what;
        Vector3 world;
        Vector3 viewport;
    } cases[] = {
        {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"up right", {5, 5, 10}, {0.75f, 0.75f, 10}},
        {"left edge", {-10, 0, 10}, {0, 0.5f, 10}},
        {"behind: mirrored, negative depth", {5, 0, -10}, {0.25f, 0.5f, -10}},
        {"behind, centre", {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const auto& c : cases) {
        expectNear(camera.WorldToViewportPoint(c.world), c.viewport, c.what);
    }
}

TEST_F(CameraTest, ViewportTestIsStrictlyInsideAndInFront)
{
    // A point 10 to the side at depth 10 falls exactly on the edge and counts as outside, while
    // 9.99 gives 0.9995 and is inside. The camera's own position has depth 0 and is not in front.
    const struct {
        Vector3 world;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, true},     {{9.99f, 0, 10}, true},  {{10, 0, 10}, false},  {{-10, 0, 10}, false},
        {{0, 10, 10}, false},   {{0, -10, 10}, false},   {{0, 0, -10}, false},  {{0, 0, 0}, false},
        {{-9.99f, -9.99f, 10}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera.IsInViewport(c.world), c.inside) << c.world.x << ", " << c.world.y << ", " << c.world.z;
    }
}

TEST_F(CameraTest, FollowsTheObjectsPlacement)
{
    object.transform().setPosition({100, 0, 0});
    object.transform().setRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    expectNear(camera.WorldToViewportPoint({110, 0, 0}), {0.5f, 0.5f, 10}, "ahead");
    // Turned to +x from x = 100, the camera has this point 10 units behind it.
    EXPECT_FALSE(camera.IsInViewport({90, 0, 0}));
}

TEST_F(CameraTest, ScreenPointsUseTheDeviceScreenAndRaysPassThroughThePoint)
{
    // Drops the square aspect set by the fixture, which would not fit the tall screen set next.
    camera.resetAspect();
    world().device().setScreenSize(1080, 2340);
    expectNear(camera.WorldToScreenPoint({0, 0, 10}), {540, 1170, 10}, "centre");

    object.transform().setPosition({1, 2, -3});
    object.transform().setRotation(Quaternion::Euler(20, 30, 0));
    const Vector3 target{4, -1, 12};
    const Vector3 screen = camera.WorldToScreenPoint(target);
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    // The distance along the ray to the point nearest the target, which holds for a direction of
    // unit length. Only if the ray runs through the target do the two points coincide.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    expectNear(ray.GetPoint(along), target, "ray through the point");
    expectNear(camera.ScreenToWorldPoint(screen), target, "back to the world");
    // Measured along the view direction, the ray starts on the near plane and not at the camera
    // itself.
    EXPECT_NEAR(Vector3::Dot(ray.origin - object.transform().position(), object.transform().forward()),
                camera.nearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, OrthographicMapsByHalfHeight)
{
    camera.setOrthographic(true);
    camera.setOrthographicSize(5.0f);
    // The size is half the height, and with aspect 1 also half the width. So x is 0.5 + 0.5 * 2.5
    // / 5 = 0.75 and y = -5 is the lower edge. The depth of 3 is passed on but does not shrink
    // anything.
    expectNear(camera.WorldToViewportPoint({2.5f, -5, 3}), {0.75f, 0, 3}, "ortho");
    const engine::Ray ray = camera.ViewportPointToRay({0.75f, 0.25f, 0});
    expectNear(ray.direction, {0, 0, 1}, "parallel rays");
    // The mapping backwards: (0.75 - 0.5) * 2 * 5 = 2.5, and likewise -2.5 for 0.25.
    expectNear(ray.origin, {2.5f, -2.5f, camera.nearClipPlane()}, "on the near plane");
}

TEST_F(CameraTest, MatricesAgreeWithTheMapping)
{
    object.transform().setPosition({3, 4, 5});
    object.transform().setRotation(Quaternion::Euler(10, -40, 5));
    const Vector3 p{-2, 6, 20};
    // Does by hand what the mapping must agree with: world to camera space, then projection, with
    // w = 1 so that it counts as a point.
    const engine::Vector4 clip = camera.projectionMatrix() * [&] {
        const Vector3 v = camera.worldToCameraMatrix().MultiplyPoint3x4(p);
        return engine::Vector4{v.x, v.y, v.z, 1.0f};
    }();
    const Vector3 viewport = camera.WorldToViewportPoint(p);
    // After division by w the view spans -1 to 1, and the half and the offset bring it to 0 to 1.
    // The w of the projected point is its depth.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-3f);

    // Move, turn and scale all differ from the identity, so an inverse that left one out would
    // show in the product.
    const engine::Matrix4x4 trs = engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 60, 90), {2, 2, 2});
    const engine::Matrix4x4 id = trs * trs.inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(id.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
        }
    }
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneWithTheTag)
{
    // The fixture's camera is there and enabled but has no tag, so it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = world().createObject("Main Camera").addComponent<Camera>();
    other.gameObject().setTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::main(), &other);
    other.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other.setEnabled(true);
    other.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    engine::SceneObject* copy = world().clone(other.gameObject());
    ASSERT_NE(copy, nullptr);
    copy->setActive(true);
    // The original stays hidden, so only the clone can be found, which shows that the tag was
    // copied too.
    EXPECT_EQ(Camera::main(), copy->getComponent<Camera>());
}

}  // namespace
