// The list of moved transforms that the placement-following areas read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"

using engine::SceneObject;
using engine::Transform;
using engine::TransformMoves;
using engine::Vector3;

namespace {

class TransformMovesTest : public engine::testing::WorldTest {
protected:
    /// Names of the transforms a reader is handed, in the order handed.
    static std::vector<std::string> read(TransformMoves::Reader& reader)
    {
        std::vector<std::string> names;
        reader.read([&](Transform& t) { names.push_back(t.gameObject().name()); });
        return names;
    }
    static std::vector<std::string> sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    TransformMoves& moves() { return world().transformMoves(); }
    /// A new object whose transform the readers follow.
    SceneObject& followed(const std::string& name, SceneObject* parent = nullptr)
    {
        SceneObject& o = world().createObject(name, parent);
        TransformMoves::setFollowed(o.transform(), true);
        return o;
    }
};

TEST_F(TransformMovesTest, AMovedParentListsItsDescendantsAndNothingElse)
{
    SceneObject& parent = followed("Parent");
    SceneObject& child = followed("Child", &parent);
    followed("Grandchild", &child);
    followed("Other");
    TransformMoves::Reader reader(moves());
    EXPECT_FALSE(reader.hasMoves());

    parent.transform().setPosition({1, 0, 0});
    EXPECT_TRUE(reader.hasMoves());
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Parent", "Child", "Grandchild"}));
    EXPECT_FALSE(reader.hasMoves());

    // A child's own move leaves its parent out; the same placement again is no move.
    child.transform().setLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    parent.transform().setPosition({1, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Child", "Grandchild"}));

    // Taken under another parent, a transform follows that parent's moves. (The carrier, followed only
    // after it was made, waits for its first move.)
    SceneObject& carrier = followed("Carrier");
    child.transform().setParent(&carrier.transform(), false);
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Child", "Grandchild"}));
    carrier.transform().setLocalScale({2, 2, 2});
    parent.transform().setPosition({5, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Carrier", "Child", "Grandchild", "Parent"}));
}

TEST_F(TransformMovesTest, OnlyFollowedTransformsAreListedAsTheirAncestorsMove)
{
    // A page of widgets nobody follows, with one followed object deep inside and one in a side branch.
    SceneObject& page = world().createObject("Page");
    SceneObject& row = world().createObject("Row", &page);
    for (int i = 0; i < 3; ++i) {
        world().createObject("Cell", &row);
    }
    SceneObject& box = followed("Box", &row);
    SceneObject& side = world().createObject("Side", &page);
    TransformMoves::Reader reader(moves());

    page.transform().setPosition({1, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Box"}));
    side.transform().setPosition({1, 0, 0});
    row.transform().getChild(0)->setPosition({1, 0, 0});
    EXPECT_FALSE(reader.hasMoves());

    // Taken to another branch, the followed object goes with its ancestors' counts.
    box.transform().setParent(&side.transform(), false);
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Box"}));
    row.transform().setPosition({2, 0, 0});
    EXPECT_FALSE(reader.hasMoves());
    side.transform().setPosition({2, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Box"}));

    // Followed after its parent was listed and before a read, it is still listed at the parent's next move.
    SceneObject& late = world().createObject("Late", &side);
    side.transform().setPosition({3, 0, 0});
    TransformMoves::setFollowed(late.transform(), true);
    side.transform().setPosition({4, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Box", "Late"}));

    // No longer followed, or destroyed, it leaves its ancestors' counts.
    TransformMoves::setFollowed(late.transform(), false);
    world().destroyImmediate(box);
    side.transform().setPosition({5, 0, 0});
    EXPECT_FALSE(reader.hasMoves());
    TransformMoves::setFollowed(side.transform(), true);
    page.transform().setPosition({6, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Side"}));
}

TEST_F(TransformMovesTest, ATransformIsListedOnceAndAgainOnlyAfterARead)
{
    SceneObject& a = followed("A");
    SceneObject& b = followed("B");
    SceneObject& bChild = followed("BChild", &b);
    TransformMoves::Reader first(moves());

    a.transform().setPosition({1, 0, 0});
    b.transform().setPosition({1, 0, 0});
    a.transform().setPosition({2, 0, 0});
    bChild.transform().setPosition({3, 0, 0});  // listed already with its parent
    b.transform().setPosition({2, 0, 0});
    EXPECT_EQ(moves().pendingCount(), 3);
    EXPECT_EQ(read(first), (std::vector<std::string>{"A", "B", "BChild"}));

    // A second reader comes after those moves and sees none of them, but sees them move again even though
    // the first reader has not read since; the first reader sees each once.
    b.transform().setPosition({4, 0, 0});
    TransformMoves::Reader second(moves());
    EXPECT_FALSE(second.hasMoves());
    b.transform().setPosition({5, 0, 0});
    a.transform().setPosition({5, 0, 0});
    EXPECT_EQ(read(second), (std::vector<std::string>{"B", "BChild", "A"}));
    a.transform().setPosition({6, 0, 0});
    EXPECT_EQ(read(second), (std::vector<std::string>{"A"}));
    EXPECT_EQ(read(first), (std::vector<std::string>{"B", "BChild", "A"}));
    EXPECT_EQ(moves().pendingCount(), 0);
}

TEST_F(TransformMovesTest, ADestroyedTransformLeavesTheList)
{
    SceneObject& parent = followed("Parent");
    followed("Child", &parent);
    SceneObject& later = followed("Later");
    SceneObject& kept = followed("Kept");
    TransformMoves::Reader reader(moves());

    parent.transform().setPosition({1, 0, 0});
    later.transform().setPosition({1, 0, 0});
    kept.transform().setPosition({1, 0, 0});
    world().destroyImmediate(parent);
    world().destroy(later);
    stepFrames(1);  // the deferred destroy runs at the frame's end
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Kept"}));
}

TEST_F(TransformMovesTest, ASwitchedOffSubtreeIsPassedOverAndListedWhenSwitchedOn)
{
    // A pager with a page on and a page off, as the menu has.
    SceneObject& pager = followed("Pager");
    SceneObject& shown = followed("Shown", &pager);
    SceneObject& hidden = followed("Hidden", &pager);
    SceneObject& hiddenChild = followed("HiddenChild", &hidden);
    hidden.setActive(false);
    TransformMoves::Reader reader(moves());

    pager.transform().setPosition({1, 0, 0});
    hiddenChild.transform().setPosition({2, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"Pager", "Shown"}));
    followed("Joined", &hidden);
    EXPECT_FALSE(reader.hasMoves());

    hidden.setActive(true);
    EXPECT_EQ(sorted(read(reader)), (std::vector<std::string>{"Hidden", "HiddenChild", "Joined"}));

    // Listed without its switched-off child, then switched off before a read: the child, switched on and
    // moved meanwhile, is listed once the parent is on again.
    hiddenChild.setActive(false);
    hidden.transform().setPosition({3, 0, 0});
    hidden.setActive(false);
    hiddenChild.setActive(true);
    hiddenChild.transform().setPosition({4, 0, 0});
    hidden.setActive(true);
    EXPECT_EQ(sorted(read(reader)), (std::vector<std::string>{"Hidden", "HiddenChild", "Joined"}));

    // Taken from an off parent to an on one, a transform is listed.
    hidden.setActive(false);
    hiddenChild.transform().setParent(&shown.transform(), false);
    EXPECT_EQ(read(reader), (std::vector<std::string>{"HiddenChild"}));
}

TEST_F(TransformMovesTest, NothingIsListedWhileNobodyReads)
{
    SceneObject& a = followed("A");
    {
        TransformMoves::Reader gone(moves());
        a.transform().setPosition({1, 0, 0});
        EXPECT_EQ(moves().pendingCount(), 1);
    }
    EXPECT_EQ(moves().pendingCount(), 0);
    a.transform().setPosition({2, 0, 0});
    EXPECT_EQ(moves().pendingCount(), 0);
    TransformMoves::Reader reader(moves());
    a.transform().setPosition({3, 0, 0});
    EXPECT_EQ(read(reader), (std::vector<std::string>{"A"}));
}

}  // namespace
