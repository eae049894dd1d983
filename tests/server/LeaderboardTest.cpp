/*
 * Players log in, post values through the client routes and read the boards back, while the tests
 * move the server's clock or run operator commands to close a week. The checks cover paging, the
 * order of ties, the window around a player, the limits on posted stages and how a closed week's
 * result reaches a player's document. Requests for a page use the token of the first stored
 * player, so a test must add one before it reads a board. Larger boards are written straight into
 * the storage and compared with an order sorted in the test itself.
 */
#include <algorithm>
#include <thread>

#include "ServerTestSupport.h"

namespace server::testing {
namespace {

// After makeBoard a player's index in players_ is also its position on the weekly board, counted
// from 0. The expected values in the tests rest on this.
class LeaderboardTest : public ServerFixture {
protected:
    /// Twelve players with WeeklyPvP values 1200, 1100, ... 100, each with a Common section saved.
    void makeBoard()
    {
        for (int i = 0; i < 12; ++i) {
            // The secret depends only on the index, so a test can log the same player in again
            // later by rebuilding it.
            players_.push_back(login("install-secret-board-" + std::to_string(100 + i)));
            save(players_.back(), 1, {{"MaxRepeat", 1}, {"MaxChapter", 1}, {"MaxStage", 1}});
            post("/Client/UpdateDisplayName", Json{{"DisplayName", "P" + std::to_string(i) + "|1|501|1"}},
                 players_.back().token);
            // Player 0 climbs from 1000 to 1200 and player 11 goes down to 100, so the final
            // values are distinct and 100 apart.
            climb(players_.back(), 1000, 1200 - 100 * i);
        }
    }

    /// Posts duel results from `from` to `to`, each a duel's largest step at most.
    void climb(const Player& player, std::int64_t from, std::int64_t to)
    {
        // The start value is posted as well, so a call with equal ends still puts the player on
        // the board.
        std::int64_t at = from;
        ASSERT_EQ(postValue(player, "WeeklyPvP", at).status, 200);
        while (at != to) {
            // Clamping to the target makes the loop end: 1000 to 1200 goes 1075, 1150, 1200.
            // Without it the third step would give 1225, the next 1150 again, and the target would
            // never be met.
            at = to > at ? std::min(to, at + 75) : std::max(to, at - 75);
            ASSERT_EQ(postValue(player, "WeeklyPvP", at).status, 200);
        }
    }

    Answer postValue(const Player& player, const std::string& board, std::int64_t value)
    {
        return post("/Client/UpdateStatistic", Json{{"StatisticName", board}, {"Value", value}}, player.token);
    }

    // Needs at least one entry in players_, whose token it borrows; whose token it is does not
    // matter to the rows returned.
    Json page(const std::string& board, int start, int count)
    {
        const Answer answer = post(
            "/Client/GetLeaderboard", Json{{"StatisticName", board}, {"StartPosition", start}, {"MaxResultsCount", count}},
            players_.front().token);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.data();
    }

    // The request names no player, so the window is built around the owner of the token.
    Json around(const Player& player, const std::string& board, int count)
    {
        const Answer answer = post("/Client/GetLeaderboardAroundPlayer",
                                   Json{{"StatisticName", board}, {"MaxResultsCount", count}}, player.token);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.data();
    }

    static std::vector<std::int64_t> positions(const Json& reply)
    {
        std::vector<std::int64_t> out;
        for (const Json& entry : reply["Leaderboard"]) {
            out.push_back(entry["Position"].get<std::int64_t>());
        }
        return out;
    }

    std::vector<Player> players_;
};

TEST_F(LeaderboardTest, PagesStartAtTheirPositionAndCarryVersionAndNextReset)
{
    makeBoard();
    // Positions count from 0, while the ranks settled into documents at the end of a week count
    // from 1.
    const Json first = page("WeeklyPvP", 0, 5);
    EXPECT_EQ(positions(first), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(first["Leaderboard"][0]["StatValue"], 1200);
    EXPECT_EQ(first["Leaderboard"][0]["PlayerId"], players_[0].id);
    EXPECT_EQ(first["Leaderboard"][0]["DisplayName"], "P0|1|501|1");
    EXPECT_EQ(first["Version"], 1);
    EXPECT_EQ(first["NextReset"], "2025-01-06T00:00:00Z");  // the next Monday 00:00 UTC
    // Twelve players fill positions 0 to 11, so a page of five from 10 holds two rows. A start
    // past the end is answered with an empty list, not an error.
    EXPECT_EQ(positions(page("WeeklyPvP", 10, 5)), (std::vector<std::int64_t>{10, 11}));
    EXPECT_TRUE(page("WeeklyPvP", 20, 5)["Leaderboard"].empty());
    // Best Stage is not reset weekly, so its reply leaves the field out rather than sending it
    // empty.
    EXPECT_FALSE(page("Best Stage", 0, 5).contains("NextReset"));
}

TEST_F(LeaderboardTest, EqualValuesKeepTheOrderInWhichTheyWereReached)
{
    makeBoard();
    // Players 6 and 5 reach 650 in that order; re-posting the same value keeps the place.
    postValue(players_[6], "WeeklyPvP", 650);
    postValue(players_[5], "WeeklyPvP", 650);
    postValue(players_[6], "WeeklyPvP", 650);
    // Players 0 to 4 hold 1200 down to 800, so the two tied at 650 take positions 5 and 6.
    Json tied = page("WeeklyPvP", 5, 2);
    EXPECT_EQ(tied["Leaderboard"][0]["PlayerId"], players_[6].id);
    EXPECT_EQ(tied["Leaderboard"][1]["PlayerId"], players_[5].id);
    // Leaving the value and coming back queues behind.
    postValue(players_[6], "WeeklyPvP", 649);
    postValue(players_[6], "WeeklyPvP", 650);
    tied = page("WeeklyPvP", 5, 2);
    EXPECT_EQ(tied["Leaderboard"][0]["PlayerId"], players_[5].id);
    EXPECT_EQ(tied["Leaderboard"][1]["PlayerId"], players_[6].id);
}

TEST_F(LeaderboardTest, AroundThePlayerAtTheTopTheMiddleAndTheBottom)
{
    makeBoard();
    struct Case {
        int player;
        std::vector<std::int64_t> expected;
    };
    // The window puts two rows on either side of the player and slides at the ends instead of
    // shrinking. Player 1 would start at -1 and is moved to 0; player 10 would reach 12 and is
    // moved back to 7 to 11.
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4}},
        {1, {0, 1, 2, 3, 4}},
        {6, {4, 5, 6, 7, 8}},
        {10, {7, 8, 9, 10, 11}},
        {11, {7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const Json reply = around(players_[c.player], "WeeklyPvP", 5);
        EXPECT_EQ(positions(reply), c.expected);
        for (const Json& entry : reply["Leaderboard"]) {
            EXPECT_EQ(entry["StatValue"], 1200 - 100 * entry["Position"].get<int>());
        }
    }
    // A count larger than the board gives the whole board, without padding.
    EXPECT_EQ(positions(around(players_[6], "WeeklyPvP", 100)).size(), 12u);

    // A player without a value this week shows last with 0.
    const Player fresh = login("install-secret-fresh-0001");
    // The twelve ranked players end at position 11, so the newcomer is placed at 12 and the window
    // of three ends with it.
    const Json reply = around(fresh, "WeeklyPvP", 3);
    EXPECT_EQ(positions(reply), (std::vector<std::int64_t>{10, 11, 12}));
    EXPECT_EQ(reply["Leaderboard"][2]["PlayerId"], fresh.id);
    EXPECT_EQ(reply["Leaderboard"][2]["StatValue"], 0);
}

TEST_F(LeaderboardTest, TheWeeklyResetRaisesTheVersionAndSettlesEveryParticipant)
{
    makeBoard();
    // Posts 900, 975 and 1000. The order of arrival then decides the tie, which gives player 2
    // rank 3 and player 3 rank 4.
    climb(players_[3], 900, 1000);  // ties with player 2, reached later: place 4
    // The clock is put exactly on the announced reset time, so this also checks that the boundary
    // instant belongs to the new week.
    now_ = *WireTime::parse("2025-01-06T00:00:00Z");
    for (size_t i = 0; i < players_.size(); ++i) {
        players_[i] = login("install-secret-board-" + std::to_string(100 + i));
    }
    const Json info = function(players_[0], "Get_UserInfo")["FunctionResult"];
    EXPECT_EQ(info["CurPvPVersion"], 2);
    const Json expected[] = {
        {{"player", 0}, {"point", 1200}, {"rank", 1}},
        {{"player", 2}, {"point", 1000}, {"rank", 3}},
        {{"player", 3}, {"point", 1000}, {"rank", 4}},
        {{"player", 11}, {"point", 100}, {"rank", 12}},
    };
    // Ranks are board positions plus one. The Common section saved before the reset must still be
    // there, since settling adds fields to the document and does not replace it.
    for (const Json& e : expected) {
        const Json doc = document(players_[e["player"].get<int>()]);
        EXPECT_EQ(doc["NewPvPPoint"], e["point"]) << e.dump();
        EXPECT_EQ(doc["NewPvPRank"], e["rank"]) << e.dump();
        EXPECT_EQ(doc["PvPRewardDisplay"], true) << e.dump();
        EXPECT_TRUE(doc.contains("Common"));
    }
    // Values belong to a version, so the new week starts with an empty board.
    const Json fresh = page("WeeklyPvP", 0, 10);
    EXPECT_TRUE(fresh["Leaderboard"].empty());
    EXPECT_EQ(fresh["Version"], 2);
    EXPECT_EQ(fresh["NextReset"], "2025-01-13T00:00:00Z");

    EXPECT_EQ(function(players_[0], "Get_PvPSeasonReward")["FunctionResult"], Json({{"PvPRewardDisplay", false}}));
    EXPECT_EQ(document(players_[0])["PvPRewardDisplay"], false);

    // Weeks nobody called in still count; an operator can end a week early.
    now_ = *WireTime::parse("2025-01-27T09:00:00Z");
    players_[0] = login("install-secret-board-100");
    EXPECT_EQ(page("WeeklyPvP", 0, 1)["Version"], 5);
    const OperatorResult rolled = command({"weekly", "rollover"});
    EXPECT_EQ(rolled.exitCode, 0) << rolled.output;
    EXPECT_EQ(page("WeeklyPvP", 0, 1)["Version"], 6);
}

TEST_F(LeaderboardTest, ABestStageAboveTheStoredMaximaIsRefused)
{
    const Player a = login("install-secret-stage-0001");
    // Stored because page sends its request with the first player's token.
    players_.push_back(a);
    struct Case {
        std::int64_t value;
        bool accepted;
    };
    // Before any Common: repeat 1, map 1, stage 1 and the step after it.
    const Case fresh[] = {{100010001, true}, {100010002, true}, {100020001, true}, {200010001, true},
                          {100010003, false}, {2000050015, false}};
    // A value is repeat times 100000000 plus map times 10000 plus stage, so 100020001 is repeat 1,
    // map 2, stage 1. Accepted posts do not widen the limit: 100010003 is refused although the
    // higher 200010001 was taken just before.
    for (const Case& c : fresh) {
        EXPECT_EQ(postValue(a, "Best Stage", c.value).status, c.accepted ? 200 : 400) << c.value;
    }
    // From repeat 2, map 3, stage 7 the allowed steps are the next stage, the first stage of the
    // next map and the first stage of the next repeat. One stage beyond any of these is refused,
    // while 100050015 passes because its repeat is lower.
    save(a, 1, {{"MaxRepeat", 2}, {"MaxChapter", 3}, {"MaxStage", 7}});
    const Case stored[] = {{200030007, true}, {100050015, true}, {200030008, true}, {200040001, true},
                           {300010001, true}, {200030009, false}, {200040002, false}, {300010002, false}};
    for (const Case& c : stored) {
        EXPECT_EQ(postValue(a, "Best Stage", c.value).status, c.accepted ? 200 : 400) << c.value;
    }
    // The refused 300010002 would be on top here had it been stored.
    EXPECT_EQ(page("Best Stage", 0, 1)["Leaderboard"][0]["StatValue"], 300010001);
    EXPECT_EQ(postValue(a, "Weekly PvP", 5).status, 400);
}


/// A board of `count` players made straight in the storage, with many ties, and the expected order
/// worked out independently (value high to low, then the order the value was reached).
struct Oracle {
    std::vector<StatRecord> order;
};

// Writes players and values in one transaction, past the routes and their checks, and records the
// same rows in the oracle. The version must be that of the open week, or the pages would not show
// them.
Oracle fillBoard(Storage& storage, int count, std::int64_t version)
{
    Oracle oracle;
    storage.transact([&](StorageTransaction& tx) {
        for (int i = 0; i < count; ++i) {
            PlayerRecord player;
            player.id = "Q" + std::to_string(100'000 + i);
            player.credentialLookup = player.id;
            player.credentialSalt = "-";
            player.credentialHash = "-";
            player.displayName = "N" + std::to_string(i) + "|1|501|1";
            tx.insertPlayer(player);
            // 97 is prime and does not divide 7919, so the values run through 0 to 96 in a mixed
            // order: 0, 62, 27 and so on. With 2000 players about 20 share a value; with 50 there
            // are no ties.
            const std::int32_t value = (i * 7919) % 97;
            tx.putStat("WeeklyPvP", version, player.id, value, i + 1);
            oracle.order.push_back({player.id, player.displayName, value, i + 1});
        }
    });
    // Sequence numbers are unique, so the comparison leaves no equal rows and an unstable sort
    // still gives one fixed order.
    std::sort(oracle.order.begin(), oracle.order.end(), [](const StatRecord& x, const StatRecord& y) {
        return x.value != y.value ? x.value > y.value : x.seq < y.seq;
    });
    return oracle;
}

TEST_F(LeaderboardTest, DeepPagesAndAnOffBoardPlayerMatchTheOrderAlsoAfterARestart)
{
    constexpr int Count = 2000;
    players_.push_back(login("install-secret-viewer-0001"));
    page("WeeklyPvP", 0, 1);  // opens week 1
    const Oracle oracle = fillBoard(*storage_, Count, 1);
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // The starts are the first page, one inside the board that is not a multiple of the page
        // size, and the last full page at 1900.
        for (const int start : {0, 977, Count - 100}) {
            const Json reply = page("WeeklyPvP", start, 100);
            ASSERT_EQ(reply["Leaderboard"].size(), 100u);
            for (int k = 0; k < 100; ++k) {
                const Json& entry = reply["Leaderboard"][k];
                const StatRecord& want = oracle.order[static_cast<size_t>(start + k)];
                ASSERT_EQ(entry["Position"], start + k);
                ASSERT_EQ(entry["PlayerId"], want.playerId);
                ASSERT_EQ(entry["DisplayName"], want.displayName);
                ASSERT_EQ(entry["StatValue"], want.value);
            }
        }
        // The viewer has no value this week: the board's last 9 and then itself, without a scan.
        const Json off = around(players_.front(), "WeeklyPvP", 10);
        // Nine board rows from position 1991 to 1999 come first, then the viewer at 2000, one past
        // the last ranked player.
        ASSERT_EQ(off["Leaderboard"].size(), 10u);
        EXPECT_EQ(off["Leaderboard"][0]["PlayerId"], oracle.order[Count - 9].playerId);
        EXPECT_EQ(off["Leaderboard"][9]["PlayerId"], players_.front().id);
        EXPECT_EQ(off["Leaderboard"][9]["Position"], Count);
        // A player in the middle of a run of ties.
        const StatRecord& middle = oracle.order[1234];
        // Naming a player in the request centres the window on that player, although the token is
        // the viewer's.
        const Json near = post("/Client/GetLeaderboardAroundPlayer",
                               Json{{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 5}, {"PlayerId", middle.playerId}},
                               players_.front().token)
                              .data();
        EXPECT_EQ(positions(near), (std::vector<std::int64_t>{1232, 1233, 1234, 1235, 1236}));
        EXPECT_EQ(near["Leaderboard"][3]["PlayerId"], oracle.order[1235].playerId);
    };
    check("served");
    // The oracle lives in the test and outlasts the restart, so both rounds are held to the same
    // order.
    stopServer();
    startServer();
    players_.front() = login("install-secret-viewer-0001");
    check("rebuilt from the table");
}

TEST_F(LeaderboardTest, AFailedTransactionLeavesTheRankIndexAsItWas)
{
    players_.push_back(login("install-secret-viewer-0002"));
    page("WeeklyPvP", 0, 1);
    const Oracle oracle = fillBoard(*storage_, 50, 1);
    // Board values are below 97, so either write would reach the top if it survived: the last
    // player with 5000, the viewer with 4000. The exception must also leave transact, or the
    // caller would not learn of the failure.
    EXPECT_THROW(storage_->transact([&](StorageTransaction& tx) {
        tx.putStat("WeeklyPvP", 1, oracle.order.back().playerId, 5000, 999);
        tx.putStat("WeeklyPvP", 1, players_.front().id, 4000, 1000);
        throw std::runtime_error("fails after its writes");
    }),
                 std::runtime_error);
    const Json top = page("WeeklyPvP", 0, 100);
    // Still 50 rows means the viewer was not added; the unchanged first and last rows mean the
    // last player did not move.
    ASSERT_EQ(top["Leaderboard"].size(), 50u);
    EXPECT_EQ(top["Leaderboard"][0]["PlayerId"], oracle.order.front().playerId);
    EXPECT_EQ(top["Leaderboard"][49]["PlayerId"], oracle.order.back().playerId);
}

TEST_F(LeaderboardTest, TheRollOverSettlesEachPlayerLazilyAndOnceUnderConcurrentFirstCalls)
{
    constexpr int Players = 16;
    for (int i = 0; i < Players; ++i) {
        players_.push_back(login("install-secret-settle-" + std::to_string(1000 + i)));
        save(players_.back(), 1, {{"Stage", 1}});
        // The largest drop is 15 times 5, or 75, so one step is enough for each player and the
        // final values run from 1000 down to 925.
        climb(players_.back(), 1000, 1000 - 5 * i);
    }
    const Player absent = login("install-secret-settle-absent");
    save(absent, 1, {{"Stage", 1}});

    // Closing the week writes no document.
    const auto members = [&] {
        std::string out;
        storage_->transact([&](StorageTransaction& tx) {
            for (const Player& p : players_) {
                for (const MemberRecord& m : tx.members(p.id)) {
                    out += p.id + m.name + m.value + "\n";
                }
            }
        });
        return out;
    };
    const std::string open = members();
    ASSERT_EQ(command({"weekly", "rollover"}).exitCode, 0);
    EXPECT_EQ(members(), open);

    // Sixteen first calls at once, each on its own connection: every player settled exactly once.
    std::vector<std::thread> callers;
    std::vector<int> status(Players, 0);
    for (int i = 0; i < Players; ++i) {
        // The index is captured by value because the loop changes it while threads run. Each
        // thread writes only its own slot of status, so no lock is needed.
        callers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            const Json body = {{"FunctionName", "Get_UserInfo"}};
            const auto r = client.Post("/Client/ExecuteFunction", {{HttpServer::TokenHeader, players_[i].token}}, body.dump(),
                                       "application/json");
            // No reply at all becomes -1, which the check after the joins reports as a failure.
            status[i] = r ? r->status : -1;
        });
    }
    for (std::thread& t : callers) {
        t.join();
    }
    for (int i = 0; i < Players; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status[i], 200);
        const Json doc = document(players_[i]);
        EXPECT_EQ(doc["NewPvPPoint"], 1000 - 5 * i);
        EXPECT_EQ(doc["NewPvPRank"], i + 1);
        EXPECT_EQ(doc["PvPRewardDisplay"], true);
    }
    EXPECT_EQ(page("WeeklyPvP", 0, 1)["Version"], 2);

    // Once taken, the week's result is not shown again; the next read settles nothing new.
    function(players_[0], "Get_PvPSeasonReward");
    // A save made after the reward was taken must not bring the display flag back.
    save(players_[0], 1, {{"Stage", 2}});
    EXPECT_EQ(document(players_[0])["PvPRewardDisplay"], false);

    // Absent from the closed week: no result, and an older week's result is dropped.
    EXPECT_FALSE(document(absent).contains("NewPvPRank"));
    ASSERT_EQ(command({"weekly", "rollover"}).exitCode, 0);
    // Player 1 posted nothing in the second week, so the result of the first goes away while the
    // player's own save stays.
    const Json dropped = document(players_[1]);
    EXPECT_FALSE(dropped.contains("NewPvPPoint"));
    EXPECT_FALSE(dropped.contains("NewPvPRank"));
    EXPECT_FALSE(dropped.contains("PvPRewardDisplay"));
    EXPECT_TRUE(dropped.contains("Common"));
}

}  // namespace
}  // namespace server::testing
