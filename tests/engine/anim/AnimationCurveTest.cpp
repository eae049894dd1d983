// Hermite curves: values at keys, between keys and outside the range, and their JSON form.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::AnimationCurve;

// Checks curve evaluation at, between and beyond the keys, then key ordering, JSON parsing and
// loading from an asset file. The parameterised cases share one three-key curve and differ in the
// time asked for. The JSON tests rebuild that curve's first segment, so their expected 1.25 is the
// value already worked out in the table.
struct CurvePoint {
    float t;
    float expected;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter instead of
// its raw bytes.
void PrintTo(const CurvePoint& p, std::ostream* os)
{
    *os << "t=" << p.t;
}

class HermiteValues : public ::testing::TestWithParam<CurvePoint> {};

// Keys (0, 0, out 2) and (2, 1, in -1) and (3, 0): values worked out by hand from
// h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
TEST_P(HermiteValues, MatchHandComputedValues)
{
    // A key is time, value, in tangent, out tangent.
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}, {3.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(GetParam().t), GetParam().expected, 1e-6f) << "t = " << GetParam().t;
}

// For t = 0.5 the segment length is 2 and s = 0.25: the out tangent adds 0.140625 * 2 * 2 =
// 0.5625, the end value 0.15625 and the in tangent -0.046875 * 2 * -1 = 0.09375, together 0.8125.
INSTANTIATE_TEST_SUITE_P(Table, HermiteValues,
                         ::testing::Values(CurvePoint{0.0f, 0.0f},     // first key
                                           CurvePoint{2.0f, 1.0f},     // middle key
                                           CurvePoint{3.0f, 0.0f},     // last key
                                           CurvePoint{0.5f, 0.8125f},  // s = 0.25 in [0, 2]
                                           CurvePoint{1.0f, 1.25f},    // s = 0.5: overshoots from the tangents
                                           CurvePoint{2.5f, 0.5f},     // flat tangents: smoothstep midpoint
                                           CurvePoint{-1.0f, 0.0f},    // before: first value
                                           CurvePoint{9.0f, 0.0f}));   // after: last value

TEST(AnimationCurve, EmptyIsZeroAndSingleKeyIsConstant)
{
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(3.0f).Evaluate(-2.0f), 3.0f);
    // The line runs from (0, 1) to (1, 3), so a quarter of the way is 1 + 0.25 * 2 = 1.5.
    EXPECT_NEAR(AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f).Evaluate(0.25f), 1.5f, 1e-6f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder)
{
    AnimationCurve curve({{1.0f, 10.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    // The constructor has already sorted the two keys, and addKey returns the index where the new
    // one landed, between them.
    EXPECT_EQ(curve.addKey({0.5f, 5.0f, 0, 0}), 1);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
}

TEST(AnimationCurve, ReadsBothKeyFormsAndRejectsMalformedData)
{
    // Tangents may be left out of the object form. The outer tangents of the first and last key do
    // not affect the segment, so both forms must agree.
    const auto objects = AnimationCurve::FromJson(nlohmann::json::parse(
        R"({"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 2, "value": 1, "inTangent": -1}]})"));
    ASSERT_TRUE(objects);
    EXPECT_NEAR(objects->Evaluate(1.0f), 1.25f, 1e-6f);

    const auto arrays = AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 0, 0, 2], [2, 1, -1, 0]])"));
    ASSERT_TRUE(arrays);
    EXPECT_NEAR(arrays->Evaluate(1.0f), 1.25f, 1e-6f);

    std::string why;
    // The optional second argument receives a reason that names the missing field. The two cases
    // after it fail on a text value and on an object without keys.
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"([{"time": 0}])"), &why));
    EXPECT_NE(why.find("value"), std::string::npos);
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, "x"]]})")));
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"points": []})")));
}

class CurveAssetTest : public engine::testing::WorldTest {};

TEST_F(CurveAssetTest, LoadsFromAnAssetFileAndLogsAMissingOne)
{
    engine::testing::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "curves");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded. The folder must exist first, as a stream does not create one.
    std::ofstream(assets.path() / "curves" / "Drop.json") << R"([[0, 0, 0, 0], [1, 1, 0, 0]])";
    world().resources().setAssetsFolder(assets.path());

    // The asset name leaves out the .json ending. With flat tangents the halfway value is exactly
    // 0.5.
    EXPECT_NEAR(AnimationCurve::FromAsset(world(), "curves/Drop").Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_TRUE(AnimationCurve::FromAsset(world(), "curves/Missing").empty());
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
