// Push token registration, push messages as local notifications, and the local reminder.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AccountTestSupport.h"
#include "account/NotificationManager.h"
#include "services/LocalNotificationsStandIn.h"
#include "services/PushNotificationsStandIn.h"

namespace {

using accounttest::AccountTest;
using accounttest::RecordedBackend;
using Json = nlohmann::ordered_json;

class NotificationManagerTest : public AccountTest {
protected:
    NotificationManagerTest()
    {
        ServerInfo::ServerTime() = engine::DateTime(2025, 1, 1, 15, 0, 0, 0);  // by day
        manager = &world().createObject("Notifications").addComponent<NotificationManager>();
    }
    services::LocalNotificationsStandIn& local() { return services::Services::of(world()).localNotificationsStandIn(); }
    services::PushNotificationsStandIn& push() { return services::Services::of(world()).pushStandIn(); }
    std::vector<std::string> ScheduledTexts()
    {
        std::vector<std::string> texts;
        for (const auto& s : local().scheduled()) {
            texts.push_back(s.notification.text);
        }
        return texts;
    }

    RecordedBackend backend{world()};
    NotificationManager* manager = nullptr;
};

TEST_F(NotificationManagerTest, TheReminderFollowsTheConsentOfTheServerHourAndIsAlwaysCancelledFirst)
{
    stepFrames(2);
    EXPECT_FALSE(manager->RunUpdate);  // no account yet
    // Reading Common() brings the account into being, which is what the component has been waiting
    // for.
    Common().NotificationAgreeDaytime = true;
    Common().NotificationAgreeNighttime = false;
    stepFrames(1);
    EXPECT_TRUE(manager->RunUpdate);
    EXPECT_TRUE(local().scheduled().empty());  // the first refresh comes on the next frame
    stepFrames(1);
    ASSERT_EQ(ScheduledTexts(), std::vector<std::string>{NotificationManager::ReminderText});
    // The expected delay of 36,000,000 ms is ten hours; the 20 ms of tolerance cover the time that
    // passes within the frame.
    const auto reminder = local().scheduled()[0];
    // Delays count from the start of the frame that scheduled them.
    EXPECT_NEAR(reminder.dueUtcMilliseconds - world().clock().wallUtcMilliseconds(), 36'000'000, 20);
    EXPECT_EQ(reminder.notification.title, world().device().productName());
    EXPECT_FALSE(reminder.notification.silent);

    for (int hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        // The daytime span wraps over midnight: 13 to 23 and 0 to 2 are day, 3 to 12 are night.
        const bool day = (hour >= 13 && hour <= 23) || hour <= 2;
        // Exactly one of the two consents is given each time, so a reminder can only come from the
        // one that fits the hour.
        for (const bool dayConsent : {true, false}) {
            Common().NotificationAgreeDaytime = dayConsent;
            Common().NotificationAgreeNighttime = !dayConsent;
            // A foreign notification is planted before each refresh. It must be gone afterwards
            // even when no reminder takes its place, which shows that cancelling does not depend
            // on consent.
            local().schedule({3600.0, "t", "other", "", "", engine::Color::white(), false});
            ServerInfo::ServerTime() = engine::DateTime(2025, 1, 1, hour, 0, 0, 0);
            // Makes the refresh due on the next frame instead of after the full interval.
            manager->t = 0.0f;
            stepFrames(1);
            // At 14 with daytime consent both sides are true and the reminder is set. At 5 with
            // only nighttime consent both are false, which also matches. A mixed pair gives none.
            const bool expected = day == dayConsent;
            EXPECT_EQ(ScheduledTexts(), expected ? std::vector<std::string>{NotificationManager::ReminderText}
                                                 : std::vector<std::string>{});
        }
    }
    // Between refreshes nothing changes; the next one comes 60 s of game time later.
    Common().NotificationAgreeDaytime = true;
    local().schedule({3600.0, "t", "other", "", "", engine::Color::white(), false});
    // After 30 s the planted notification is still there; the further 31 s bring the total to 61
    // and so past the interval.
    stepSeconds(30.0);
    EXPECT_EQ(ScheduledTexts(), std::vector<std::string>{"other"});
    stepSeconds(31.0);
    EXPECT_EQ(ScheduledTexts(), std::vector<std::string>{NotificationManager::ReminderText});
}

TEST_F(NotificationManagerTest, TheTokenIsRegisteredOnceAfterLogInAndItsConfirmationShowsNothing)
{
    stepSeconds(1.0);
    ASSERT_FALSE(push().token().empty());
    EXPECT_EQ(manager->pushToken, push().token());
    // Having a token is not enough: registration also waits for the log-in.
    EXPECT_TRUE(push().registrations().empty());  // not logged in yet

    backend.client().logIn("notification-credential", true, nullptr);
    Answer();
    stepFrames(1);
    ASSERT_EQ(push().registrations().size(), 1u);
    EXPECT_EQ(push().registrations()[0].token, manager->pushToken);
    EXPECT_EQ(push().registrations()[0].confirmationText, NotificationManager::ConfirmationText);
    Answer();
    EXPECT_EQ(backend.transport().Bodies("/Client/RegisterPushToken").size(), 1u);

    stepSeconds(2.0);  // the confirmation push arrives
    // The confirmation is recognised by its text and not turned into a local notification.
    EXPECT_TRUE(local().scheduled().empty());
    // The push service raises its token on a thread of its own; the component sees it on the main
    // thread, in the next frame.
    std::thread([this] { push().deliverToken("a-new-token"); }).join();
    // Although the delivering thread has finished, the component still holds the old token; it
    // takes over the new one only when a frame runs.
    EXPECT_NE(manager->pushToken, "a-new-token");
    stepFrames(1);
    EXPECT_EQ(manager->pushToken, "a-new-token");
    EXPECT_EQ(push().registrations().size(), 1u);  // once per lifetime
}

TEST_F(NotificationManagerTest, AMessageShowsItsLastValueOneSecondLater)
{
    stepSeconds(1.0);
    // The text comes from the last entry in order, whatever its key, so title and body are passed
    // over.
    push().deliverMessage({{{"title", "제목"}, {"body", "첫째"}, {"message", "마지막"}}, "backend"});
    // A message without data is still scheduled, with an empty text, which is why two
    // notifications are expected.
    push().deliverMessage({{}, "backend"});
    stepFrames(1);
    const auto scheduled = local().scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].notification.text, "마지막");
    EXPECT_EQ(scheduled[1].notification.text, "");
    EXPECT_NEAR(scheduled[0].dueUtcMilliseconds - world().clock().wallUtcMilliseconds(), 1000, 20);
}

}  // namespace
