// Renderer data: material properties, line points and widths, trail points.

#include <gtest/gtest.h>

#include "engine/fx/LineRenderer.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class RenderDataTest : public engine::testing::WorldTest {};

TEST_F(RenderDataTest, MaterialPropertiesReadBackOrDefault)
{
    auto& renderer = world().createObject("Hero").addComponent<engine::Renderer>();
    renderer.setMaterials({engine::Material("Body"), engine::Material("Hair")});
    // Taken by reference, so the values go into the renderer's own materials and not into copies.
    for (auto& m : renderer.materials()) {
        m.setFloat("_LightLevel", 3.0f);
    }
    engine::Material& body = renderer.material();
    body.setTexture("_TexMark", "Symbol/Icon_07");
    body.setVector("_MarkUV", {0.1f, 0.2f, 0.3f, 0.4f});

    EXPECT_EQ(renderer.materials()[1].getFloat("_LightLevel"), 3.0f);
    EXPECT_EQ(body.getTexture("_TexMark"), "Symbol/Icon_07");
    EXPECT_EQ(body.getVector("_MarkUV"), (engine::Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    // Only hasFloat can tell a missing property from one set to 0, because getFloat gives 0 for
    // both.
    EXPECT_FALSE(body.hasFloat("_Other"));
    EXPECT_EQ(body.getFloat("_Other"), 0.0f);
    EXPECT_EQ(body.getTextureScale("_MainTex"), Vector2(1, 1));
    EXPECT_EQ(body.getColor("_Tint"), engine::Color::white());
}

TEST_F(RenderDataTest, LinePointsInLocalSpaceFollowTheObject)
{
    auto& object = world().createObject("Laser");
    object.transform().setPosition({1, 0, 0});
    auto& line = object.addComponent<engine::LineRenderer>();
    // Makes 0 and 1 the valid indices. Index 7 below is dropped when set, does not lengthen the
    // line, and reads back as zero.
    line.setPositionCount(2);
    line.setPosition(1, {0, 0, 5});
    line.setPosition(7, {9, 9, 9});  // ignored
    line.setStartWidth(0.05f);
    line.setEndWidth(0.45f);
    line.material().setTextureScale("_MainTex", {5, 1});

    // World space is the default, so the object's own x = 1 is not added.
    EXPECT_EQ(line.worldPositions()[1], Vector3(0, 0, 5));
    line.setUseWorldSpace(false);
    // The stored point is unchanged; it is now read relative to the object: (0, 0, 5) moved by (1,
    // 0, 0).
    EXPECT_EQ(line.worldPositions()[1], Vector3(1, 0, 5));
    EXPECT_EQ(line.getPosition(7), Vector3(0, 0, 0));
    EXPECT_EQ(line.material().getTextureScale("_MainTex"), Vector2(5, 1));
}

TEST_F(RenderDataTest, TrailRecordsMovesDropsOldPointsAndClears)
{
    auto& object = world().createObject("Arrow");
    auto& trail = object.addComponent<engine::TrailRenderer>();
    // Six frames' worth, so no point grows too old during the three frames of the loop.
    trail.setTime(0.1f);
    // The first pass sets z to 0, where the object already stands, and still yields a point: a
    // trail records its starting place without a move.
    for (int i = 0; i < 3; ++i) {
        object.transform().setPosition({0, 0, static_cast<float>(i)});
        stepFrames(1);
    }
    EXPECT_EQ(trail.positionCount(), 3);
    stepFrames(1);  // not moved: no new point
    EXPECT_EQ(trail.positionCount(), 3);
    stepFrames(6);  // 0.117 s after the first point
    EXPECT_LT(trail.positionCount(), 3);
    trail.clear();
    EXPECT_EQ(trail.positionCount(), 0);

    // A cloned arrow records its own trail.
    engine::SceneObject* copy = world().clone(object);
    // Stops the test before the pointer is used.
    ASSERT_NE(copy, nullptr);
    copy->transform().setPosition({5, 0, 0});
    stepFrames(1);
    // The copy's trail holds the one point from its own frame.
    EXPECT_EQ(copy->getComponent<engine::TrailRenderer>()->positionCount(), 1);

    // A pooled arrow records nothing while hidden and again once shown.
    copy->setActive(false);
    copy->transform().setPosition({6, 0, 0});
    stepFrames(1);
    auto& copyTrail = *copy->getComponent<engine::TrailRenderer>();
    // Hiding keeps the points already recorded; the move to x = 6 is not among them.
    EXPECT_EQ(copyTrail.points().back().position, Vector3(5, 0, 0));
    copy->setActive(true);
    stepFrames(1);
    // Once shown, the trail picks up from where the object now is.
    EXPECT_EQ(copyTrail.points().back().position, Vector3(6, 0, 0));
}

}  // namespace
