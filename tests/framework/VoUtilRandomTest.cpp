/*
 * Checks how VoUtil turns draws from RandomSource into numbers, picks and orders. RandomSource is
 * shared static state: Seed fixes a sequence, Script queues exact draws between 0 and 1, and
 * DrawCount tells how many were used. Scripted draws pin the bounds and interval edges, while
 * seeded runs check coverage and spread. The last test covers lookups and loops over collections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/RandomSource.h"
#include "framework/VoUtil.h"

namespace {

class VoUtilRandomTest : public engine::testing::WorldTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from the same seed and
    // its counts repeat from run to run.
    VoUtilRandomTest() { RandomSource::Seed(20240601); }
};

TEST_F(VoUtilRandomTest, EqualBoundsConsumeNoDraw)
{
    // With equal bounds the bound itself is returned. A draw spent here would shift every later
    // value of a seeded sequence.
    const auto before = RandomSource::DrawCount();
    EXPECT_EQ(VoUtil::RandomRange(3, 3), 3);
    EXPECT_EQ(VoUtil::RandomRange(0.5f, 0.5f), 0.5f);
    EXPECT_EQ(VoUtil::RandomVector(2.0f, 2.0f), engine::Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(RandomSource::DrawCount(), before);

    VoUtil::RandomRange(1, 2);
    EXPECT_EQ(RandomSource::DrawCount(), before + 1);
}

TEST_F(VoUtilRandomTest, IntegerRangesIncludeBothBounds)
{
    // With 600 draws the chance of missing one of six values is negligible, and the fixed seed
    // makes the outcome repeatable.
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int v = VoUtil::RandomRange(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);

    RandomSource::Script({0.0, 1.0});
    // The range holds 2^32 values, more than an int can count, so its size must be computed in a
    // wider type. The lower bound is written as a subtraction because 2147483648 doesn't fit an
    // int literal.
    EXPECT_EQ(VoUtil::RandomRange(-2147483647 - 1, 2147483647), -2147483647 - 1);
    RandomSource::Script({1.0});
    EXPECT_EQ(VoUtil::RandomRange(-5, 5), 5);
}

TEST_F(VoUtilRandomTest, FloatDrawsCoverTheClosedRange)
{
    // A draw of 1 must give exactly 0.7f; the rounding in low + draw * (high - low) must not miss
    // the upper bound.
    RandomSource::Script({0.0, 1.0, 0.5});
    EXPECT_EQ(VoUtil::RandomRange(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(VoUtil::RandomRange(0.1f, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(VoUtil::RandomRange(0.0f, 2.0f), 1.0f);

    RandomSource::Script({1.0, 1.0, 0.0});
    EXPECT_FALSE(VoUtil::RandomTrue(1.0f));  // only a draw of exactly 1 fails
    EXPECT_FALSE(VoUtil::RandomTrue(0.0f));
    EXPECT_FALSE(VoUtil::RandomFalse(1.0f));
}

TEST_F(VoUtilRandomTest, ASeededSequenceRepeatsAndANewWorldStartsAfresh)
{
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(VoUtil::RandomRange(0.0f, 100.0f));
        }
        return out;
    };
    RandomSource::Seed(7);
    const auto first = draw();
    RandomSource::Seed(7);
    EXPECT_EQ(draw(), first);

    // This value is queued but not drawn, so it is still waiting when the world restarts.
    RandomSource::Script({0.25});
    restartWorld();
    EXPECT_EQ(RandomSource::DrawCount(), 0);
    RandomSource::Seed(7);
    EXPECT_EQ(draw(), first);  // the script of the old world did not carry over
}

TEST_F(VoUtilRandomTest, WeightedChoiceOwnsHalfOpenIntervals)
{
    // Each element owns a stretch of the running total, with its start included and its end left
    // out. Weights 1, 1, 2 give [0, 1), [1, 2) and [2, 4). Position 0.25 * 4 is 1 and falls to
    // "b"; 0.49 * 4 is 1.96, still "b". Position 1 is kept just under the total and falls to "c".
    const std::vector<std::string> values{"a", "b", "c"};
    const struct {
        std::vector<float> weights;
        double position;
        const char* chosen;
    } cases[] = {
        {{0.0f, 1.0f}, 0.0, "b"},        // a zero weight owns nothing
        {{1.0f, 0.0f}, 1.0, "a"},        // the draw never reaches the total
        {{1.0f, 1.0f, 2.0f}, 0.25, "b"}, // a boundary goes to the later element
        {{1.0f, 1.0f, 2.0f}, 0.49, "b"},
        {{1.0f, 1.0f, 2.0f}, 1.0, "c"},
        {{3.0f, 3.0f, 4.0f}, 0.0, "a"},
    };
    for (const auto& c : cases) {
        RandomSource::Script({c.position});
        EXPECT_EQ(VoUtil::RandomW(values, c.weights), c.chosen) << c.position;
    }
    // An empty list gives a default-constructed value instead of an error. An empty weight list
    // still allows a choice over all the values.
    EXPECT_EQ(VoUtil::RandomW(std::vector<std::string>{}, {1.0f}), "");
    RandomSource::Script({1.0});
    EXPECT_EQ(VoUtil::RandomW(values, {}), "c");
}

TEST_F(VoUtilRandomTest, WeightedChoiceFailsLoudlyWhenNoElementOwnsTheDraw)
{
    const std::vector<int> values{10, 20};
    // Three weights for two values: 0.9 * 3 is 2.7, which lies in the third stretch, index 2,
    // where there is no value. Weights that are all zero own nothing, hence index -1 in the second
    // message.
    RandomSource::Script({0.9});
    EXPECT_THROW(VoUtil::RandomW(values, {1.0f, 1.0f, 1.0f}), std::logic_error);
    EXPECT_THROW(VoUtil::RandomW(values, {0.0f, 0.0f}), std::logic_error);
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "VoUtil RandomW Error : values : 10, 20, , weights : 1, 1, 1, , index : 2, ");
    EXPECT_EQ(errors[1], "VoUtil RandomW Error : values : 10, 20, , weights : 0, 0, , index : -1, ");
}

TEST_F(VoUtilRandomTest, WeightedChoiceWithoutZeroWeights)
{
    const std::vector<std::string> values{"first", "second", "third"};
    // Where RandomW throws for weights that are all zero, RandomOneW returns a default-constructed
    // value.
    EXPECT_EQ(VoUtil::RandomOneW(values, {0.0f, 0.0f, 0.0f}), "");
    std::map<std::string, int> counts;
    for (int i = 0; i < 2000; ++i) {
        ++counts[VoUtil::RandomOneW(values, {2.0f, 0.0f, 2.0f})];
    }
    EXPECT_EQ(counts.count("second"), 0u);
    // Two equal chances in 2000 picks give a mean of 1000 and a standard deviation of about 22, so
    // 120 leaves more than five deviations.
    EXPECT_NEAR(counts["first"], 1000, 120);
    EXPECT_NEAR(counts["third"], 1000, 120);
}

TEST_F(VoUtilRandomTest, UniformChoiceAndRandomOrder)
{
    const std::vector<int> values{4, 5, 6};
    // A draw of 1 maps to the last element and not past the end; a draw of 0 maps to the first.
    RandomSource::Script({1.0, 0.0});
    EXPECT_EQ(VoUtil::RandomN(values), 6);
    EXPECT_EQ(VoUtil::RandomN(values), 4);
    EXPECT_EQ(VoUtil::RandomN(std::vector<int>{}), 0);

    EXPECT_TRUE(VoUtil::RandomIndex(0).empty());
    EXPECT_TRUE(VoUtil::RandomIndex(-3).empty());
    std::vector<int> order = VoUtil::RandomIndex(4);
    // The order is random, so sorting checks only that each index from 0 to 3 occurs once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(VoUtilRandomTest, KeysAndCollections)
{
    const std::map<std::string, int> empty;
    const std::map<std::string, int> dic{{"a", 1}, {"b", 2}};
    EXPECT_EQ(VoUtil::RandomKey(empty, std::string("none")), "none");
    EXPECT_TRUE(dic.count(VoUtil::RandomKey(dic, std::string("none"))) == 1);
    EXPECT_EQ(VoUtil::FirstKey(dic, std::string("none")), "a");
    EXPECT_EQ(VoUtil::FirstKey(empty, std::string("none")), "none");

    std::map<std::string, int> counts{{"a", 3}};
    // In spite of its name this call changes the map: a missing key is added with 0, and an
    // existing one keeps its value.
    VoUtil::ContainsDictionary(counts, std::string("a"));
    VoUtil::ContainsDictionary(counts, std::string("z"));
    EXPECT_EQ(counts, (std::map<std::string, int>{{"a", 3}, {"z", 0}}));

    std::vector<int> visited;
    // The callback returns true at 2, which ends the walk; 3 and 4 are not visited.
    VoUtil::ForeachToListOfBreak(std::vector<int>{1, 2, 3, 4}, true, [&](int v) {
        visited.push_back(v);
        return v == 2;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_TRUE(VoUtil::IsNull<const char*>(nullptr));
    EXPECT_FALSE(VoUtil::IsNull(3));
}

}  // namespace
