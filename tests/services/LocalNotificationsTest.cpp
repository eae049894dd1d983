/*
 * Schedules local notifications and moves time forward to see when they are shown, logged, listed
 * or cancelled. A notification goes from the scheduled list to the displayed list when a frame
 * runs after its due time, and one log line marks the moment. Long delays are crossed by advancing
 * the wall clock and then stepping a frame, short ones by frame time alone.
 */
#include <string>
#include <vector>

#include "services/LocalNotificationsStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::LocalNotification;

LocalNotification reminder(double delaySeconds, std::string text = "text")
{
    LocalNotification n;
    n.delaySeconds = delaySeconds;
    n.title = "Emberway";
    n.text = std::move(text);
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.accentColor = engine::Color(0.0f, 0.6f, 1.0f, 1.0f);
    return n;
}

class LocalNotificationsTest : public services::testing::ServicesFixture {
protected:
    services::LocalNotificationsStandIn& standIn() { return hub().localNotificationsStandIn(); }

    // Picks the log lines that begin with the shown prefix. Searching with rfind from position 0
    // can match only at the start, so a line that merely contains the prefix is left out.
    std::vector<std::string> shownLines() const
    {
        std::vector<std::string> out;
        for (const auto& line : logLines(engine::LogKind::Log)) {
            if (line.rfind("Local notification shown: ", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
};

TEST_F(LocalNotificationsTest, ThreeScheduledThenCancelAllScheduledLeavesNone)
{
    hub().localNotifications().schedule(reminder(36000));
    hub().localNotifications().schedule(reminder(60));
    hub().localNotifications().schedule(reminder(1));
    const auto listed = standIn().scheduled();
    ASSERT_EQ(listed.size(), 3u);
    // The one-second reminder was scheduled last, so finding it in front shows that the list is
    // ordered by due time, not by time of scheduling.
    EXPECT_EQ(listed.front().notification.delaySeconds, 1.0) << "earliest first";
    EXPECT_FLOAT_EQ(listed.front().notification.accentColor.g, 0.6f);

    hub().localNotifications().cancelAllScheduled();
    EXPECT_TRUE(standIn().scheduled().empty());
    // 40000 s is past the longest delay of 36000 s, so a reminder that survived the cancel would
    // be shown in the next frames.
    advanceWallClock(40000);
    stepFrames(2);
    EXPECT_TRUE(shownLines().empty());
    EXPECT_TRUE(standIn().displayed().empty());
}

TEST_F(LocalNotificationsTest, DueNotificationIsShownAndLoggedOnce)
{
    const int id = hub().localNotifications().schedule(reminder(36000, "reward waits"));
    EXPECT_GT(id, 0);
    // One second short of the delay. The clock jump alone shows nothing; a frame has to run before
    // due notifications are looked at.
    advanceWallClock(35999);
    stepFrames(1);
    EXPECT_TRUE(shownLines().empty());
    advanceWallClock(1.0);
    // Several frames run after the due time, so a repeated showing would give more than one line.
    stepFrames(5);
    ASSERT_EQ(shownLines().size(), 1u);
    EXPECT_NE(shownLines()[0].find("reward waits"), std::string::npos);
    ASSERT_EQ(standIn().displayed().size(), 1u);
    EXPECT_EQ(standIn().displayed()[0].id, id);
    EXPECT_TRUE(standIn().scheduled().empty());

    hub().localNotifications().cancelAllDisplayed();
    EXPECT_TRUE(standIn().displayed().empty());
}

TEST_F(LocalNotificationsTest, ShortDelayFallsDueWithFrameTime)
{
    hub().localNotifications().schedule(reminder(1.0));
    hub().localNotifications().schedule(reminder(-5.0));  // counts as now
    // The first frame shows only the negative delay; the other one needs its full second.
    stepFrames(1);
    EXPECT_EQ(shownLines().size(), 1u);
    stepSeconds(1.0);
    EXPECT_EQ(shownLines().size(), 2u);
}

TEST_F(LocalNotificationsTest, OutsideTextCannotBreakTheLogLine)
{
    hub().localNotifications().schedule(reminder(0, "line1\nFAKE: line2\x01"));
    stepFrames(1);
    ASSERT_EQ(shownLines().size(), 1u);
    EXPECT_EQ(shownLines()[0].find('\n'), std::string::npos);
    // The line break and the control byte must appear in the log as visible escapes, a backslash
    // followed by n or x01, so one notification stays on one line.
    EXPECT_NE(shownLines()[0].find("line1\\nFAKE: line2\\x01"), std::string::npos);
}

TEST_F(LocalNotificationsTest, DeniedPermissionRefusesScheduling)
{
    standIn().setPermitted(false);
    // Zero stands for a refused request, as accepted ones get an id above zero.
    EXPECT_EQ(hub().localNotifications().schedule(reminder(1)), 0);
    EXPECT_TRUE(standIn().scheduled().empty());
}

}  // namespace
