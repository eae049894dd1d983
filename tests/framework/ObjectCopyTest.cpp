// Deep copies: own storage for lists, shared objects copied once, cycles, skipped nulls.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/MonsterData.h"
#include "framework/ObjectCopy.h"

namespace {

using IntList = std::shared_ptr<std::vector<int>>;

// CopyFields lists member pointers, which is how the copier learns the fields of a plain struct.
// Two list fields of the same type allow one vector to be reached by two paths.
struct TwoLists {
    IntList first;
    IntList second;
    std::string name;
    static constexpr auto CopyFields = std::make_tuple(&TwoLists::first, &TwoLists::second, &TwoLists::name);
};

// The next pointer allows cycles, and the non-empty default of tags makes a skipped null
// distinguishable from a copied one.
struct Node {
    int value = 0;
    std::shared_ptr<Node> next;
    // Set by the constructor: a null source value leaves it as it is.
    IntList tags = std::make_shared<std::vector<int>>(std::vector<int>{9});
    static constexpr auto CopyFields = std::make_tuple(&Node::value, &Node::next, &Node::tags);
};

struct Saved {
    int a = 0;
    std::string b;
};
void to_json(nlohmann::json& j, const Saved& s)
{
    j = {{"a", s.a}, {"b", s.b}};
}
void from_json(const nlohmann::json& j, Saved& s)
{
    s.a = j.at("a").get<int>();
    s.b = j.at("b").get<std::string>();
}

// Growing the copy to three entries while the row keeps two proves separate storage, which
// equality alone would not.
TEST(ObjectCopyTest, AMonsterRowCopyHasItsOwnColourList)
{
    MonsterData row;
    row.MonsterTableID = 7;
    row.Name = "Spider";
    row.listColorPow = {1.5f, 2.0f};
    MonsterData copy = ObjectCopy::DeepClone(row);
    EXPECT_EQ(copy.listColorPow, row.listColorPow);
    copy.listColorPow.push_back(3.0f);
    EXPECT_EQ(row.listColorPow.size(), 2u);
    EXPECT_EQ(copy.Name, "Spider");
    EXPECT_EQ(copy.MonsterTableID, 7);
}

// Sharing inside the source must survive as sharing inside the copy: first and second are equal
// there, yet differ from the source's list. The pushed 4 therefore reaches both fields of the copy
// and leaves the source at three elements.
TEST(ObjectCopyTest, TwoFieldsSharingAListShareOneNewList)
{
    auto source = std::make_shared<TwoLists>();
    source->first = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    source->second = source->first;
    source->name = "pair";
    const auto copy = ObjectCopy::DeepClone(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->first, copy->second);
    EXPECT_NE(copy->first, source->first);
    EXPECT_EQ(*copy->first, (std::vector<int>{1, 2, 3}));
    copy->first->push_back(4);
    EXPECT_EQ(source->first->size(), 3u);
    EXPECT_EQ(copy->name, "pair");
}

// The source runs a to b and back to a. The copy must remember a's counterpart before it follows
// next, or the walk would not end.
TEST(ObjectCopyTest, CyclesEndAndNullValuesKeepTheConstructorsValue)
{
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->value = 1;
    b->value = 2;
    a->next = b;
    b->next = a;
    a->tags = nullptr;
    const auto copy = ObjectCopy::DeepClone(a);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->value, 2);
    EXPECT_EQ(copy->next->next, copy);  // the cycle closes on the copy
    EXPECT_NE(copy->next, b);
    ASSERT_NE(copy->tags, nullptr);  // skipped null: the constructor's list stays
    EXPECT_EQ(*copy->tags, std::vector<int>{9});
    EXPECT_NE(copy->next->tags, b->tags);
    // Nodes in a cycle of shared pointers keep one another alive, so source and copy each need one
    // link cut.
    b->next.reset();  // break the source cycle for the test's own clean-up
    copy->next->next.reset();
}

// Slots 0 and 2 hold the same node, so they must receive one common copy. The null in slot 1 stays
// in place, unlike a null field, which is skipped.
TEST(ObjectCopyTest, ArraysCopyEachElementOnceAndKeepNulls)
{
    auto shared = std::make_shared<Node>();
    shared->value = 5;
    std::vector<std::shared_ptr<Node>> list{shared, nullptr, shared};
    const auto copy = ObjectCopy::DeepClone(list);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[1], nullptr);
    EXPECT_EQ(copy[0], copy[2]);
    EXPECT_NE(copy[0], shared);
    EXPECT_EQ(copy[0]->value, 5);
}

// FAIL() is reached just when no exception is thrown; an exception of another type would escape
// the handler and fail the test as well.
TEST(ObjectCopyTest, NullCannotBeCloned)
{
    try {
        ObjectCopy::DeepClone(std::shared_ptr<Node>());
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object cannot be null.");
    }
}

// This copy goes through to_json and from_json instead of CopyFields. The non-ASCII text checks
// that strings survive the round trip, and a null source gives null here rather than an exception.
TEST(ObjectCopyTest, TheSerialisingCopyReadsTheBytesBack)
{
    auto source = std::make_shared<Saved>(Saved{4, "네 번째"});
    const auto copy = ObjectCopy::SerializableDeepClone(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->a, 4);
    EXPECT_EQ(copy->b, "네 번째");
    EXPECT_EQ(ObjectCopy::SerializableDeepClone(std::shared_ptr<Saved>()), nullptr);
}

}  // namespace
