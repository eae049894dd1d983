/*
 * Checks how VoEvent accepts, removes and calls handlers, and how arguments travel through it. A
 * value given to CallBack or SendEvent is packed into an EventArgsPtr, handed to the handlers with
 * the sender, and unpacked by GetArgs with the same type. Handlers are compared by value, so a
 * newly built one can find or remove an equal one added earlier. The last test covers the number
 * pair VoInt2 and needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/Single.h"
#include "framework/VoEvent.h"
#include "framework/VoEventSGT.h"
#include "framework/VoInt2.h"

namespace {

// Two listener classes with a method of the same name and signature.
class Listener : public engine::Component {
public:
    void OnTouch(engine::Object* sender, const EventArgsPtr& args)
    {
        // Every call adds a sender, so the size of the list is the number of calls since the
        // listener was created, over all events it was added to.
        senders.push_back(sender);
        lastArgs = args;
    }
    std::vector<engine::Object*> senders;
    EventArgsPtr lastArgs;
};

class OtherListener : public engine::Component {
public:
    void OnTouch(engine::Object*, const EventArgsPtr&) { ++calls; }
    int calls = 0;
};

// Counts its copies, to see whether an argument was wrapped.
struct Counted {
    Counted() = default;
    // Declaring this constructor suppresses the implicit move constructor, so moving a Counted is
    // counted as a copy too. Assignment is not counted.
    Counted(const Counted&) { ++copies; }
    Counted& operator=(const Counted&) = default;
    static inline int copies = 0;
};

class VoEventTest : public engine::testing::WorldTest {
protected:
    Listener& listener(const std::string& name) { return world().createObject(name).addComponent<Listener>(); }
    // Builds a new handler each time, so tests that add, look up and delete through it depend on
    // comparison by target and method, not on one shared handler object.
    static VoEventHandler touch(Listener& l) { return VoEventHandler(&l, &Listener::OnTouch, "OnTouch"); }
};

TEST_F(VoEventTest, DuplicateControlAtSubscription)
{
    Listener& a = listener("A");
    Listener& b = listener("B");
    auto& other = world().createObject("C").addComponent<OtherListener>();
    const VoEventHandler otherTouch(&other, &OtherListener::OnTouch, "OnTouch");

    VoEvent bySignature;
    // With false, a handler is refused if its method name and signature are already in the chain,
    // whatever object or class it belongs to. Only the first of these four is kept.
    bySignature.Add(touch(a), false);
    bySignature.Add(touch(a), false);
    bySignature.Add(touch(b), false);     // same method, another object: refused
    bySignature.Add(otherTouch, false);   // another class's method of the same name and signature: refused
    bySignature.CallBack(nullptr);
    EXPECT_EQ(a.senders.size(), 1u);
    EXPECT_TRUE(b.senders.empty());
    EXPECT_EQ(other.calls, 0);

    VoEvent byInstance;
    // With true, the target is compared as well: the repeated handler of A is refused, but the one
    // of B is accepted.
    byInstance.Add(touch(a), true);
    byInstance.Add(touch(a), true);
    byInstance.Add(touch(b), true);
    byInstance.CallBack(nullptr);
    // The count includes the call from the first event: 1 + 1 = 2, so A was called once here and
    // not twice.
    EXPECT_EQ(a.senders.size(), 2u);
    EXPECT_EQ(b.senders.size(), 1u);
}

TEST_F(VoEventTest, DelOfARefusedHandlerLeavesTheChainAsItWas)
{
    Listener& a = listener("A");
    Listener& b = listener("B");
    VoEvent event(touch(a));
    event.Add(touch(b), false);

    // Add refused B because A has the same method, but Del also compares the target. It finds no B
    // and must not remove A in its place.
    event.Del(touch(b));
    EXPECT_TRUE(event.IsAddEvent(touch(a)));
    event.CallBack(nullptr);
    EXPECT_EQ(a.senders.size(), 1u);

    event.Del(touch(a));
    // Without an argument, IsAddEvent tells whether the chain holds any handler at all.
    EXPECT_FALSE(event.IsAddEvent());
}

TEST_F(VoEventTest, LambdaHandlersAreTheirOwnMethods)
{
    int first = 0;
    int second = 0;
    const VoEventHandler one([&](engine::Object*, const EventArgsPtr&) { ++first; });
    const VoEventHandler two([&](engine::Object*, const EventArgsPtr&) { ++second; });
    VoEvent event;
    event.Add(one, false);
    event.Add(two, false);
    // The two lambdas share a signature but count as different methods, so both were accepted with
    // false; only this repeat of the first is refused.
    event.Add(one, false);
    event.CallBack(nullptr);

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // An empty handler is not added, and looking it up gives false.
    event.Add(VoEventHandler(), false);
    EXPECT_FALSE(event.IsAddEvent(VoEventHandler()));
}

TEST_F(VoEventTest, ATypedCallBackWrapsItsValueOnlyWhenSomeoneListens)
{
    // The counter is static and outlives a single test, so it is set back first.
    Counted::copies = 0;
    VoEvent event;
    // Nobody listens, so the value must not be wrapped; wrapping it would copy it and raise the
    // counter.
    event.CallBack(nullptr, Counted{});
    EXPECT_EQ(Counted::copies, 0);

    Listener& a = listener("A");
    event.Add(touch(a), false);
    event.CallBack(&a, engine::Vector2(3.0f, 4.0f));
    ASSERT_EQ(a.senders.size(), 1u);
    EXPECT_EQ(a.senders[0], &a);
    EXPECT_EQ(VoEventSGT::GetArgs<engine::Vector2>(a.lastArgs), engine::Vector2(3.0f, 4.0f));
}

TEST_F(VoEventTest, GetArgsGivesTheDefaultForNoArgumentAndFailsOnAnotherType)
{
    EXPECT_EQ(VoEventSGT::GetArgs<engine::Vector2>(nullptr), engine::Vector2());
    // For a pointer type the default is null, so a handler that reads a pointer has to expect null
    // when no argument was sent.
    EXPECT_EQ(VoEventSGT::GetArgs<engine::Object*>(nullptr), nullptr);
    EXPECT_EQ(VoEventSGT::GetArgs<int>(VoEventSGT::PackArgs(5)), 5);
    // A wrong type throws instead of giving the default, which keeps a mismatch apart from a
    // missing argument.
    EXPECT_THROW(VoEventSGT::GetArgs<engine::Vector2>(VoEventSGT::PackArgs(5)), std::bad_cast);
}

TEST_F(VoEventTest, SendEventReplacesTheHandlersAndCallsFromTheService)
{
    Listener& a = listener("A");
    Listener& b = listener("B");
    VoEventSGT* service = Single::Event();
    service->pEvent.Add(touch(a), true);

    // The handler of A is thrown out before the call, so only B is called. With no value given, B
    // receives null arguments and the service itself as sender.
    service->SendEvent(touch(b));
    ASSERT_EQ(b.senders.size(), 1u);
    EXPECT_EQ(b.senders[0], service);
    EXPECT_EQ(b.lastArgs, nullptr);
    EXPECT_TRUE(a.senders.empty());
    EXPECT_FALSE(service->pEvent.IsAddEvent(touch(a)));

    // The overload with a value replaces the handlers in the same way: B is gone and A gets the
    // packed string.
    service->SendEvent(touch(a), std::string("value"));
    EXPECT_EQ(VoEventSGT::GetArgs<std::string>(a.lastArgs), "value");
    EXPECT_FALSE(service->pEvent.IsAddEvent(touch(b)));
}

TEST_F(VoEventTest, ADestroyedListenerIsNotCalled)
{
    Listener& a = listener("A");
    int alive = 0;
    VoEvent event(touch(a));
    event.Add([&](engine::Object*, const EventArgsPtr&) { ++alive; }, false);
    // The event is not told about the destruction and still holds the handler. CallBack has to
    // skip it and go on to the lambda behind it.
    world().destroy(a.gameObject());

    event.CallBack(nullptr);
    EXPECT_EQ(alive, 1);
}

TEST(VoInt2Test, StartsAndResetsAtZero)
{
    VoInt2 fresh;
    EXPECT_EQ(fresh.Value1(), 0);
    EXPECT_EQ(fresh.Value2(), 0);
    // Two different values, one of them negative, would reveal swapped fields or a lost sign, and
    // show that Initialize() clears both.
    VoInt2 pair(3, -4);
    EXPECT_EQ(pair.Value1(), 3);
    EXPECT_EQ(pair.Value2(), -4);
    pair.Initialize();
    EXPECT_EQ(pair.Value1(), 0);
    EXPECT_EQ(pair.Value2(), 0);
}

}  // namespace
