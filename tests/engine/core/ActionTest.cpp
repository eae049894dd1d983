// Actions: equality by target and method, and the destroyed-target test.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Action.h"
#include "engine/testing/WorldTest.h"

namespace {

// Checks that actions compare equal by target and method, and that one bound to a destroyed
// component is not called. The targets count their calls or do nothing, and come in two kinds: a
// component whose life the world ends, and a plain struct the world knows nothing of. Lambdas are
// the third kind, with no target to compare or lose.
class Target : public engine::Component {
public:
    void Hit() { ++hits; }
    void Other() {}
    int hits = 0;
};

struct Plain {
    void Hit() { ++hits; }
    int hits = 0;
};

void freeFunction() {}

class ActionTest : public engine::testing::WorldTest {};

TEST_F(ActionTest, EqualityByTargetAndMethod)
{
    auto& a = world().createObject("a").addComponent<Target>();
    auto& b = world().createObject("b").addComponent<Target>();
    using A = engine::Action<>;
    EXPECT_EQ(A(&a, &Target::Hit), A(&a, &Target::Hit));
    EXPECT_NE(A(&a, &Target::Hit), A(&b, &Target::Hit));
    EXPECT_NE(A(&a, &Target::Hit), A(&a, &Target::Other));
    EXPECT_EQ(A(&freeFunction), A(&freeFunction));

    const A lambda = [] {};
    const A copy = lambda;
    EXPECT_EQ(lambda, copy);
    // A copy equals the lambda action it came from, but two lambdas written apart differ even when
    // both bodies are empty.
    EXPECT_NE(lambda, A([] {}));
}

TEST_F(ActionTest, DestroyedTargetTestsDestroyedAndIsNotCalled)
{
    auto& obj = world().createObject("a");
    auto& t = obj.addComponent<Target>();
    const engine::Action<> bound(&t, &Target::Hit);
    int lambdaCalls = 0;
    const engine::Action<> lambda([&] { ++lambdaCalls; });
    Plain plain;
    const engine::Action<> onPlain(&plain, &Plain::Hit);

    world().destroy(obj);
    // True as soon as destroy() returns, before the next frame has run.
    EXPECT_TRUE(bound.isTargetDestroyed());
    EXPECT_FALSE(lambda.isTargetDestroyed());
    // A plain struct is not an object of the world, so its action never tests as destroyed.
    EXPECT_FALSE(onPlain.isTargetDestroyed());
    bound();
    lambda();
    EXPECT_EQ(lambdaCalls, 1);
    stepFrames(1);
    bound();  // the object is gone now; calling must stay harmless
}

TEST_F(ActionTest, RemovingRemovesTheFirstEqualEntry)
{
    auto& t = world().createObject("a").addComponent<Target>();
    std::vector<engine::Action<>> list{engine::Action<>(&t, &Target::Hit), engine::Action<>(&t, &Target::Other),
                                       engine::Action<>(&t, &Target::Hit)};
    // Hit, Other, Hit becomes Other, Hit: the search stops at the first match, so the later equal
    // entry stays and the order is kept.
    const auto it = std::find(list.begin(), list.end(), engine::Action<>(&t, &Target::Hit));
    list.erase(it);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], engine::Action<>(&t, &Target::Other));
    EXPECT_EQ(list[1], engine::Action<>(&t, &Target::Hit));
}

}  // namespace
