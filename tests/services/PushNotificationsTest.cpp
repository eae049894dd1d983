/*
 * Checks that push tokens, messages and registration answers reach the game on its main thread,
 * whichever thread they start from. Deliveries wait until a frame is stepped, and then the
 * subscribed handlers run in order of arrival. The fixture's handlers note each event together
 * with the thread it came on. Tests that supply their own token first make the dependencies
 * unavailable, so the device token can't mix with the expected events.
 */
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/PushNotificationsStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::DependencyStatus;
using services::PushMessage;
using services::PushRegistration;

// What the subscribers saw, with the thread each call came on.
struct Seen {
    // Both lists grow together, so an event and its thread share the same index.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

class PushNotificationsTest : public services::testing::ServicesFixture {
protected:
    void subscribe()
    {
        auto& push = hub().push();
        // The handlers change the fixture without a lock. That works because they are called on
        // the main thread, which the tests below confirm from the recorded thread ids.
        push.subscribeTokenReceived([this](const std::string& token) {
            seen.events.push_back("token:" + token);
            seen.threads.push_back(std::this_thread::get_id());
        });
        push.subscribeMessageReceived([this](const PushMessage& message) {
            // The value of the last data pair names the message: title "a" followed by body
            // "first" gives "message:first". A message without data gives just "message:".
            seen.events.push_back("message:" + (message.data.empty() ? std::string() : message.data.back().second));
            seen.threads.push_back(std::this_thread::get_id());
        });
    }

    Seen seen;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(PushNotificationsTest, TokenAndMessageFromAnotherThreadArriveInOrderOnTheMainThreadNextFrame)
{
    hub().pushStandIn().setDependencyStatus(DependencyStatus::UnavailableOther);  // no token of its own
    subscribe();
    auto& standIn = hub().pushStandIn();
    std::thread phone([&] {
        standIn.deliverToken("tok-1");
        standIn.deliverMessage(PushMessage{{{"title", "a"}, {"body", "first"}}, "sender"});
        standIn.deliverMessage(PushMessage{{{"body", "second"}}, "sender"});
    });
    // After the join all three deliveries have been made, so an empty event list proves that they
    // are held back and not merely late.
    phone.join();
    EXPECT_TRUE(seen.events.empty()) << "nothing runs before the frame";

    stepFrames(1);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"token:tok-1", "message:first", "message:second"}));
    for (const auto& id : seen.threads) {
        EXPECT_EQ(id, mainThread);
    }
    stepFrames(3);
    EXPECT_EQ(seen.events.size(), 3u) << "each event is delivered once";
}

TEST_F(PushNotificationsTest, DeviceTokenIsMadeOnABackgroundThreadAndNeverLogged)
{
    std::optional<DependencyStatus> status;
    hub().push().checkAndFixDependencies([&](DependencyStatus s) { status = s; });
    // The token is awaited only after the status has arrived, so a failed dependency check stops
    // the test here and not at a missing token.
    ASSERT_TRUE(stepUntil([&] { return status.has_value(); }));
    ASSERT_EQ(*status, DependencyStatus::Available);

    subscribe();
    ASSERT_TRUE(stepUntil([&] { return !seen.events.empty(); }));
    const std::string token = hub().pushStandIn().token();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(seen.events.front(), "token:" + token);
    EXPECT_EQ(seen.threads.front(), mainThread);

    // A later subscriber gets the known token too.
    std::string late;
    // The token was already delivered before this subscription, so it has to be passed again to
    // the new handler, within one frame.
    hub().push().subscribeTokenReceived([&](const std::string& t) { late = t; });
    stepFrames(1);
    EXPECT_EQ(late, token);

    hub().push().registerDeviceToken(token, "confirm");  // no back-end wired: a warning, no token in it
    EXPECT_FALSE(logMentions(token));
}

TEST_F(PushNotificationsTest, UnavailableDependenciesAreReportedAndGiveNoToken)
{
    hub().pushStandIn().setDependencyStatus(DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> status;
    hub().push().checkAndFixDependencies([&](DependencyStatus s) { status = s; });
    subscribe();
    // A token that never comes can't be waited for, so a fixed two seconds of frames gives it time
    // to appear if it wrongly would.
    stepSeconds(2.0);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(services::PushNotifications::statusName(*status), "UnavailableMissing");
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(PushNotificationsTest, RegistrationGoesThroughTheRegistrarAndConfirmsWhenStored)
{
    struct Case {
        bool stored;
        std::string confirmation;
        bool expectConfirmationPush;
    };
    // The confirmation is pushed only if the back-end stored the token and the text isn't empty;
    // the second and third cases each break one of these conditions.
    const Case cases[] = {
        {true, "Push notifications registered successfully", true},
        {false, "Push notifications registered successfully", false},
        {true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case gets a new world, so handlers and messages from the case before can't add
        // events. The recorded events live in the fixture and have to be cleared separately.
        restartWorld();
        seen = {};
        hub().pushStandIn().setDependencyStatus(DependencyStatus::UnavailableOther);
        subscribe();
        std::vector<PushRegistration> received;
        std::thread backEnd;
        hub().push().setRegistrar([&](const PushRegistration& r, std::function<void(bool)> done) {
            received.push_back(r);
            // The back-end answers from its own thread.
            backEnd = std::thread([done, stored = c.stored] { done(stored); });
        });
        hub().push().registerDeviceToken("tok-9", c.confirmation);
        // No frame is stepped before this check: the registrar is called inside
        // registerDeviceToken itself.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].token, "tok-9");
        EXPECT_EQ(received[0].sendConfirmation, !c.confirmation.empty());
        // The join makes sure the answer is in before frames are stepped. It is also required, as
        // destroying a thread that is still joinable ends the program.
        backEnd.join();
        stepSeconds(1.0);
        const std::vector<std::string> expected =
            c.expectConfirmationPush ? std::vector<std::string>{"message:" + c.confirmation} : std::vector<std::string>{};
        EXPECT_EQ(seen.events, expected);
    }
}

TEST_F(PushNotificationsTest, UnsubscribedHandlerIsNotCalled)
{
    int calls = 0;
    const int id = hub().push().subscribeMessageReceived([&](const PushMessage&) { ++calls; });
    hub().pushStandIn().deliverMessage(PushMessage{{{"k", "v"}}, ""});
    // The message is already waiting when the handler is removed, so subscriptions must count at
    // the time of delivery, not at the time of arrival.
    hub().push().unsubscribe(id);
    stepFrames(1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
