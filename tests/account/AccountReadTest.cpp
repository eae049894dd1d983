// The account download: the first log-in, a returning player, the conversion of the document into
// the live account and the failures of the road.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpkeepTestSupport.h"
#include "account/AccountDocumentReader.h"
#include "account/AccountDocumentWriter.h"
#include "account/LiveSections.h"
#include "account/SectionTwins.h"
#include "data/TableBase.h"
#include "framework/PopupManager.h"
#include "services/Backend.h"
#include "services/Services.h"
#include "tests/services/BackendFrames.h"

namespace {

using upkeeptest::Json;
using upkeeptest::Text;
using upkeeptest::UpkeepTest;

constexpr const char* DisplayNameRoute = "/Client/UpdateDisplayName";
constexpr const char* StatisticRoute = "/Client/UpdateStatistic";
// DataType numbers in the order Download must return them. Whole vectors are compared, so order
// and repeats count as well; 7 and 11 are the numbers left out.
const std::vector<int> AllButMailAndRewards{1, 2, 3, 4, 5, 6, 8, 9, 10, 12};

class AccountReadTest : public UpkeepTest {
protected:
    /// The routes called after the download, without the download itself.
    std::vector<std::string> RoutesAfter(std::size_t from)
    {
        // Routes() hands back its own copy, so the iterators stay valid while the worker adds
        // calls. The caller must keep from at or below the number of calls, or the range would
        // start past the end.
        const std::vector<std::string> routes = Transport().Routes();
        return std::vector<std::string>(routes.begin() + static_cast<std::ptrdiff_t>(from), routes.end());
    }
};

TEST_F(AccountReadTest, ANewPlayerGetsEverySectionANameAndTheTwoStatisticsBeforeTheSave)
{
    // Planted before the download so that its absence afterwards proves the wipe.
    world().prefs().setString("Option_Sound", "0");
    // The current size is the index the download itself will take, so one more skips it: with 2
    // calls so far, the download is call 2 and the listing starts at 3.
    const std::size_t from = Transport().Routes().size() + 1;
    const std::vector<int> saved = Download(Reply(std::nullopt));

    ASSERT_TRUE(Server().GetUserInfoComplete) << Popup();
    EXPECT_EQ(saved, AllButMailAndRewards);
    const std::vector<std::string> routes = RoutesAfter(from);
    // Asserted, not just expected, because the next check steps three places into the vector.
    ASSERT_GE(routes.size(), 3u);
    // Only the first three calls are compared, in order. The section saves come after them, and
    // the check on saved covers those.
    EXPECT_EQ(std::vector<std::string>(routes.begin(), routes.begin() + 3),
              (std::vector<std::string>{DisplayNameRoute, StatisticRoute, StatisticRoute}));
    const SC_Common& common = *Server().m_UserInfo->Common;
    EXPECT_EQ(Transport().Bodies(DisplayNameRoute).at(0)["DisplayName"], common.Get_Displayname(false));
    const std::vector<Json> statistics = Transport().Bodies(StatisticRoute);
    EXPECT_EQ(statistics.at(0)["StatisticName"], "WeeklyPvP");
    EXPECT_EQ(statistics.at(0)["Value"], 1000);
    EXPECT_EQ(statistics.at(1)["StatisticName"], "Best Stage");
    // Repeat, map and stage all start at 1: 1 x 100,000,000 + 1 x 10,000 + 1.
    EXPECT_EQ(statistics.at(1)["Value"], 100010001);
    // The device starts over: options and backups of an earlier player are gone.
    EXPECT_FALSE(world().prefs().hasKey("Option_Sound"));
    EXPECT_EQ(common.CurPvPSeason, upkeeptest::DuelSeason);
    EXPECT_EQ(Server().SeasonPassSeason, upkeeptest::PassSeason);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(AccountReadTest, AReturningPlayerWithNothingDueSavesNothingAndKeepsTheDevice)
{
    // A log-in result without a previous log-in time: with a stored document that is no first log-in.
    Server().m_LoginInfo = {{"PlayerId", "P1"}, {"NewlyCreated", false}};
    world().prefs().setString("Option_Sound", "0");
    const std::size_t from = Transport().Routes().size() + 1;
    const SC_UserInfo_ServerRead document = DocumentOf(*UpToDateAccount());
    const std::vector<int> saved = Download(Reply(document));

    ASSERT_TRUE(Server().GetUserInfoComplete) << Popup();
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(RoutesAfter(from).empty());
    EXPECT_TRUE(world().prefs().hasKey("Option_Sound"));
    EXPECT_TRUE(Text(SectionTwins::Document(*Server().m_UserInfo)) == Text(document));

    // A second download in the same run keeps the account in memory, whatever the document says.
    const std::shared_ptr<SC_UserInfo> live = Server().m_UserInfo;
    // The live account gets 777 and the second document 5, so the value found afterwards tells
    // which of the two won.
    live->Common->Money_Gold = 777;
    SC_UserInfo_ServerRead other = document;
    other.Common->Money_Gold = 5;
    EXPECT_TRUE(Download(Reply(other)).empty());
    // Compares the pointers: it must be the same object, since an equal copy would leave other
    // holders with a stale account.
    EXPECT_EQ(Server().m_UserInfo, live);
    EXPECT_EQ(live->Common->Money_Gold, 777);
}

TEST_F(AccountReadTest, TheDocumentBecomesTheLiveAccountWithTheReplysSeasons)
{
    // Every field differs from its default, so a field the conversion drops shows in the round trip.
    const std::shared_ptr<SC_UserInfo> filled = accounttest::FilledAccount();
    SC_UserInfo_ServerRead document = DocumentOf(*filled);
    // The document says 3 and the call below says 5, so the check on 5 proves that the reply's
    // season replaces the stored one.
    document.Common->CurPvPSeason = 3;
    // Stored as false on purpose: the live entry is expected to be true whatever the document
    // holds.
    document.ChapterRewardInfo->at(0).GetReward = false;
    const auto live = LiveSections::Account(document, 5, 9, upkeeptest::PassEnd);

    // FilledAccount numbers CurPvPSeason 25 while the conversion is given 5, and the texts must
    // still match. Fields that the conversion sets itself therefore need the separate checks
    // below.
    EXPECT_TRUE(Text(SectionTwins::Document(*live)) == Text(SectionTwins::Document(*filled)));
    EXPECT_EQ(live->Common->CurPvPSeason, 5);
    EXPECT_EQ(live->SeasonPass->ServerSeason, 9);
    EXPECT_EQ(live->SeasonPass->SeasonEndTime, upkeeptest::PassEnd);
    EXPECT_TRUE(live->ChapterRewardInfo->at(0).GetReward);
    EXPECT_EQ(live->Mail->at(0).Reward, "Volt");
    // FilledAccount sets this flag to true, so false here shows that the mark does not survive the
    // trip through the document.
    EXPECT_FALSE(live->Inventory->Dic_Inventory.Find("WeaponBox_A")->bNew);
    EXPECT_EQ(live->PvPRewardDisplay, filled->PvPRewardDisplay);
    EXPECT_EQ(live->NewPvPRank, filled->NewPvPRank);

    // Sections the document lacks stay null for the upkeep.
    SC_UserInfo_ServerRead partial;
    partial.Common = document.Common;
    const auto sparse = LiveSections::Account(partial, 5, 9, upkeeptest::PassEnd);
    EXPECT_TRUE(sparse->Common && !sparse->PC && !sparse->Mail && !sparse->Shop);
}

TEST_F(AccountReadTest, ChatBanCountsByPresenceAlone)
{
    Server().m_UserInfo = UpToDateAccount();
    // Each of these values would read as "no" if the code looked at the value; the key being there
    // is what has to count.
    for (const Json& value : {Json(false), Json(""), Json::object()}) {
        SCOPED_TRACE(value.dump());
        // Reset for each value, since a flag left over from the previous one would make the check
        // pass by itself.
        Server().ChatBan = false;
        Download(Reply(std::nullopt, {{"ChatBan", {{"Value", value}}}}));
        EXPECT_TRUE(Server().ChatBan);
    }
    Download(Reply(std::nullopt));
    EXPECT_TRUE(Server().ChatBan);  // never cleared in the run
}

TEST_F(AccountReadTest, FailuresShowTheirQuittingPopupAndReleaseNothing)
{
    struct Case {
        const char* name;
        Json reply;
        int displayNameStatus;  // 200, or the failure of the display-name call
        const char* text;
        bool accountMade;
    };
    // The first two cases fail before an account exists, the third after it was made. accountMade
    // therefore also decides whether the device options are already wiped.
    const Case cases[] = {
        {"a reply without read-only data", Json{{"CurPvPVersion", 1}}, 200, "유저 정보 획득 실패\n\n", false},
        {"an unreadable document", Json{{"GetUserReadOnlyData", {{"UserInfo", {{"Value", "not json"}}}}}}, 200,
         "유저 정보 획득 실패\n\n", false},
        {"the display name refused", Reply(std::nullopt), 400, "displayname 등록 실패\n\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An account left in memory would be kept by the next download, so each case has to start
        // without one.
        Server().m_UserInfo = nullptr;
        world().prefs().setString("Option_Sound", "0");
        if (c.displayNameStatus != 200) {
            // This answer stays in force for the later calls to the route, which is why the
            // refused case stands last. A case added after it would be refused too unless it sets
            // its own answer.
            Transport().AnswerRoute(DisplayNameRoute, {c.displayNameStatus, Json()});
        }
        // The transport keeps the calls of earlier cases, so only the difference from this count
        // says anything about this one.
        const std::size_t statistics = Transport().Bodies(StatisticRoute).size();
        const std::vector<int> saved = Download(c.reply);
        // rfind with position 0 tests for a prefix; whatever follows the two line breaks is left
        // open.
        EXPECT_EQ(Popup().rfind(c.text, 0), 0u) << Popup();
        EXPECT_FALSE(Server().GetUserInfoComplete);
        EXPECT_TRUE(saved.empty());
        EXPECT_EQ(Transport().Bodies(StatisticRoute).size(), statistics);
        EXPECT_EQ(Server().m_UserInfo != nullptr, c.accountMade);
        // The wipe goes with making the account and comes before the display-name call, so the
        // refused case has lost its option although the log-in failed.
        EXPECT_EQ(world().prefs().hasKey("Option_Sound"), !c.accountMade);
        PopupManager::Instance()->Close_Popup();
    }
}

// Against the embedded back-end: what the first log-in saved is the account of the next run.
class AccountRoundTripTest : public accounttest::AccountTest {};

TEST_F(AccountRoundTripTest, TheFirstLogInStoresEverySectionAndTheNextRunReadsItBack)
{
    // Looks up the world, the back-end and ServerInfo anew on each call, because the second run
    // works on a restarted world.
    const auto logIn = [this] {
        TableBase::Instance();
        services::Backend& backend = services::Services::of(world()).backend();
        backend.logIn("round-trip-credential", true, nullptr);
        services::testing::AnswerFrames(world());
        // Both runs start from the same server time, so elapsed time cannot explain a difference
        // between the two accounts.
        ServerInfo::ServerTime() = upkeeptest::Now;
        ServerInfo::Instance()->Get_UserInfo();
        return AnswerUntil([] { return ServerInfo::Instance()->GetUserInfoComplete; }, 400);
    };
    ASSERT_TRUE(logIn());
    // Play time runs on after the Common save; the rest is as stored.
    const auto stored = [](const SC_UserInfo& account) { return upkeeptest::Text(SectionTwins::Document(account)); };
    // Kept as text, because the comparison happens after the restart, when the first account is no
    // longer the one in ServerInfo.
    const std::string first = stored(*ServerInfo::Instance()->m_UserInfo);

    restartWorld();
    ASSERT_TRUE(logIn());
    const SC_UserInfo& again = *ServerInfo::Instance()->m_UserInfo;
    // The double negation turns each shared pointer into a bool for the list. Mail and
    // ChapterRewardInfo are left out, matching the sections a first log-in saves.
    for (const bool present : {!!again.Common, !!again.PC, !!again.Weapons, !!again.Symbols, !!again.Relics,
                               !!again.Missions, !!again.Inventory, !!again.Adventure, !!again.SeasonPass, !!again.Shop}) {
        EXPECT_TRUE(present);
    }
    EXPECT_TRUE(stored(again) == first);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
