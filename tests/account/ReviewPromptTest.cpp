// The review prompt at three marks of play time, and the custom event's duplicate suppression.

#include <gtest/gtest.h>

#include <string>

#include "AccountTestSupport.h"
#include "framework/PopupManager.h"
#include "services/AnalyticsStandIn.h"
#include "services/InAppReviewStandIn.h"

namespace {

using accounttest::AccountTest;

class ReviewPromptTest : public AccountTest {
protected:
    ReviewPromptTest() { Start(); }

    void Start()
    {
        ServerInfo::Instance();
        Common().PlayTime = 0.0;
        stepFrames(1);
    }
    /// The text of the open popup, empty when none is open.
    static std::string Popup()
    {
        PopupManager* popup = PopupManager::Instance();
        return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
    }
    static bool Asked(const std::string& key) { return Popup().rfind(key, 0) == 0; }
    static void Ok() { PopupManager::Instance()->btn_ok->click(); }
    static void No() { PopupManager::Instance()->btn_no->click(); }
    bool Flag(const char* key) { return world().prefs().getInt(key, 0) != 0; }
};

TEST_F(ReviewPromptTest, EachMarkAsksOnceAndANoWaitsForTheNext)
{
    Common().PlayTime = 1799.0;
    stepFrames(2);
    EXPECT_EQ(Popup(), "");
    Common().PlayTime = 1800.0;
    stepFrames(1);
    EXPECT_TRUE(Asked("FunGame"));
    EXPECT_TRUE(Flag("Recommend1"));

    // "No": the answer shows 0.1 s after the button (six frames of 1/60 s), then the routine waits.
    No();
    stepFrames(5);
    EXPECT_EQ(Popup(), "");
    stepFrames(2);
    EXPECT_TRUE(Asked("FunGameNo"));
    Ok();
    stepFrames(10);
    EXPECT_EQ(Popup(), "");

    // Far past every mark: the next two questions come one after another, each after a "no".
    Common().PlayTime = 40000.0;
    stepFrames(1);
    EXPECT_TRUE(Asked("FunGame"));
    EXPECT_TRUE(Flag("Recommend2"));
    EXPECT_FALSE(Flag("Recommend3"));
    No();
    stepFrames(7);
    PopupManager::Instance()->btn_close->click();
    stepFrames(1);
    EXPECT_TRUE(Asked("FunGame"));
    EXPECT_TRUE(Flag("Recommend3"));

    // After the third question the prompt no longer starts.
    No();
    stepFrames(7);
    Ok();
    world().prefs().save();  // as the game's quit does
    restartWorld();
    Start();
    Common().PlayTime = 50000.0;
    stepFrames(5);
    EXPECT_EQ(Popup(), "");
}

TEST_F(ReviewPromptTest, AgreeingLeadsToTheStoreAndStopsThePromptForGood)
{
    Common().PlayTime = 2000.0;
    stepFrames(1);
    ASSERT_TRUE(Asked("FunGame"));
    Ok();
    stepFrames(7);
    ASSERT_TRUE(Asked("FunGameYes"));
    Ok();
    EXPECT_TRUE(Flag("ReviewOK"));
    stepSeconds(2.0);
    EXPECT_EQ(services::Services::of(world()).reviewStandIn().shownCount(), 1);

    Common().PlayTime = 40000.0;
    stepFrames(5);
    EXPECT_EQ(Popup(), "");
    world().prefs().save();  // as the game's quit does
    restartWorld();
    Start();
    Common().PlayTime = 40000.0;
    stepFrames(5);
    EXPECT_EQ(Popup(), "");
    EXPECT_FALSE(Flag("Recommend2"));
}

TEST_F(ReviewPromptTest, AFailedReviewRequestShowsNothingAndShowReviewSilencesThePrompt)
{
    services::Services::of(world()).reviewStandIn().setRequestError("no store");
    ServerInfo* server = ServerInfo::Instance();
    server->startRoutine(server->requireRate());
    stepSeconds(2.0);
    EXPECT_EQ(services::Services::of(world()).reviewStandIn().shownCount(), 0);

    world().prefs().setInt("ShowReview", 1);
    world().prefs().save();
    restartWorld();
    Start();
    Common().PlayTime = 40000.0;
    stepFrames(3);
    EXPECT_EQ(Popup(), "");
}

TEST_F(ReviewPromptTest, ACustomEventIsNotSentTwiceInARow)
{
    ServerInfo::Send_CustomEvent("");  // equals the empty last name: nothing
    ServerInfo::Send_CustomEvent("Stage");
    ServerInfo::Send_CustomEvent("Stage");
    ServerInfo::Send_CustomEvent("Shop");
    ServerInfo::Send_CustomEvent("Stage");
    EXPECT_EQ(services::Services::of(world()).analyticsStandIn().events(),
              (std::vector<std::string>{"Stage", "Shop", "Stage"}));
}

}  // namespace
