// Two game_server processes on one PostgreSQL database, over loopback: log-ins, saves, the weekly
// roll-over, coupons and leaderboards as if one process served every call, and a process killed
// during a save burst losing no acknowledged save. Runs in the "pg." run only.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "server/Documents.h"
#include "server/Secrets.h"

namespace server::testing {
namespace {

// Runs each test against two freshly started child processes, numbered 0 and 1 in pids_ and
// ports_, that share one database. login() yields a player id and a session token, and function()
// and post() carry that token on later calls to either process. The tests spread one workload over
// both processes from several threads, join them, and compare the replies with each other and with
// the rows that storage() reads directly. storage() also seeds rows before the calls where a test
// needs a past state.
class SharedDatabaseTest : public ::testing::Test {
protected:
    SharedDatabaseTest()
    {
        // Fails without a started cluster: these tests run in ctest's "pg." run.
        database_ = std::make_unique<PgTestDatabase>();
        for (int i = 0; i < 2; ++i) {
            int port = -1;
            // port starts at -1, so a child that came up without reporting a port is caught by the
            // check below as well.
            const pid_t pid = startChild(database_->uri(), port);
            if (pid <= 0 || port <= 0) {
                throw std::runtime_error("a game_server process did not start");
            }
            pids_.push_back(pid);
            ports_.push_back(port);
        }
    }

    // The body runs before the members are destroyed, so both children are gone before database_
    // is torn down. waitpid reaps each one, leaving no zombie behind.
    ~SharedDatabaseTest() override
    {
        for (const pid_t pid : pids_) {
            // killProcess() leaves -1 in the slot, and kill(-1, SIGKILL) would signal every
            // process this user may signal, so the check must stay.
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    // Returns only once the process has ended, so whatever the caller does next happens with that
    // process certainly gone.
    void killProcess(int which)
    {
        kill(pids_[which], SIGKILL);
        waitpid(pids_[which], nullptr, 0);
        pids_[which] = -1;
    }

    // Each call makes a new client. A thread that sends many requests keeps one for itself, and
    // keep-alive lets it reuse the connection.
    std::unique_ptr<httplib::Client> client(int which) const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", ports_[which]);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }

    /// Posts to process `which`; a null body when there was no answer.
    static Answer post(httplib::Client& c, const std::string& route, const Json& body, const std::string& token = "")
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace(HttpServer::TokenHeader, token);
        }
        const auto result = c.Post(route, headers, body.dump(), "application/json");
        Answer answer;
        // result is false when no HTTP reply arrived, for example because the process was killed;
        // answer then keeps its initial values.
        if (result) {
            answer.status = result->status;
            // With exceptions turned off, a body that is not JSON becomes a discarded value
            // instead of a throw in the middle of a saver thread.
            answer.body = Json::parse(result->body, nullptr, false);
        }
        return answer;
    }

    Player login(int which, const std::string& credential)
    {
        const Answer answer = post(*client(which), Service::LoginRoute, Json{{"Credential", credential}});
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return {answer.data().value("PlayerId", ""), answer.data().value("SessionToken", "")};
    }

    // Any status but 200 gives a null Json, on which contains("FunctionResult") is false; the
    // savers use that to tell a failed call from an answered one.
    static Json function(httplib::Client& c, const Player& player, const std::string& name, const Json& argument)
    {
        const Answer answer =
            post(c, "/Client/ExecuteFunction", {{"FunctionName", name}, {"FunctionParameter", argument}}, player.token);
        return answer.status == 200 ? answer.data() : Json();
    }

    /// A storage of this test on the shared database, as a third process would open it.
    PgStorage& storage()
    {
        // Opened on first use, so a test that never looks at the rows itself opens no third
        // connection to the database.
        if (!storage_) {
            storage_ = std::make_unique<PgStorage>(database_->uri());
        }
        return *storage_;
    }

    // Declared before storage_ and so destroyed after it: the storage is closed while its database
    // still exists.
    std::unique_ptr<PgTestDatabase> database_;
    std::unique_ptr<PgStorage> storage_;
    std::vector<pid_t> pids_;
    std::vector<int> ports_;
};

TEST_F(SharedDatabaseTest, SavesOfOnePlayerThroughBothProcessesKeepTheNewestRevision)
{
    const Player player = login(0, "install-secret-shared-0001");
    // The other process knows the same account and accepts the first one's session.
    const Player again = login(1, "install-secret-shared-0001");
    EXPECT_EQ(again.id, player.id);

    constexpr int PerProcess = 60;
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (int which = 0; which < 2; ++which) {
        savers.emplace_back([&, which] {
            auto c = client(which);
            for (int i = 0; i < PerProcess; ++i) {
                // Process 0 sends the even revisions 0 to 118 and process 1 the odd ones 1 to 119,
                // so no two saves share a revision, while their order of arrival is left to
                // chance.
                const int revision = 2 * i + which;
                const Json reply = function(*c, player, "Set_UserInfo",
                                            {{"DataType", 3}, {"Data", {{"r", revision}}}, {"Revision", revision}});
                // A save that arrives too late is still answered with a FunctionResult, so this
                // counts failed calls only, not outdated saves.
                if (!reply.contains("FunctionResult")) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& saver : savers) {
        saver.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // 2 * 60 - 1 = 119, the last save sent through process 1. It must win even if process 0
    // finishes later with 118.
    constexpr int Newest = 2 * PerProcess - 1;
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        const Json info = function(*client(which), player, "Get_UserInfo", nullptr)["FunctionResult"];
        // Value is a string that itself holds JSON, hence the second parse. Data saved under
        // DataType 3 comes back as the member "Weapons".
        const Json document = Json::parse(info["GetUserReadOnlyData"]["UserInfo"]["Value"].get<std::string>());
        EXPECT_EQ(document["Weapons"], (Json{{"r", Newest}}));
        // Revision 5 is older than the stored 119, so the save is turned down and the reply names
        // the stored revision. Asking both processes shows that neither relies on an outdated
        // copy.
        const Json stale = function(*client(which), player, "Set_UserInfo",
                                    {{"DataType", 3}, {"Data", {{"r", 5}}}, {"Revision", 5}})["FunctionResult"];
        EXPECT_EQ(stale["Saved"], false);
        EXPECT_EQ(stale["Revision"], Newest);
    }
}

TEST_F(SharedDatabaseTest, TheWeeklyRollOverAndTheSeasonRollForwardRunOnceAndBothProcessesRankAlike)
{
    constexpr int Players = 12;
    std::vector<Player> players;
    for (int i = 0; i < Players; ++i) {
        players.push_back(login(i % 2, "install-secret-weekly-" + std::to_string(1000 + i)));
    }
    // Week 7 and season-pass season 3 ended an hour ago; nobody has called since.
    const std::int64_t now = WireTime::systemNow();
    storage().transact([&](StorageTransaction& tx) {
        tx.setMeta("duel_version", "7");
        tx.setMeta("duel_next_reset_ms", std::to_string(now - 3'600'000));
        tx.setMeta("pass_season", "3");
        tx.setMeta("pass_end_ms", std::to_string(now - 3'600'000));
        // Gives the closed week an entry. Its 1234 is more than any value posted below (at most
        // 1000 + 5 * 11 = 1055), so if it leaked into week 8, player 0 would lead the board
        // instead of coming last.
        tx.putStat("WeeklyPvP", 7, players[0].id, 1234, 1);
    });

    // Every player posts through its own process and reads through the other, all at once.
    std::vector<std::thread> callers;
    // Sized up front so that each thread writes only its own element; no lock is needed, and the
    // results are read after the joins.
    std::vector<Json> posted(Players);
    std::vector<Json> seasons(Players);
    for (int i = 0; i < Players; ++i) {
        callers.emplace_back([&, i] {
            auto own = client(i % 2);
            seasons[i] = function(*client(1 - i % 2), players[i], "Get_SeasonPassData", nullptr)["FunctionResult"];
            posted[i] = post(*own, "/Client/UpdateStatistic", {{"StatisticName", "WeeklyPvP"}, {"Value", 1000 + 5 * i}},
                             players[i].token)
                            .data();
            post(*client(1 - i % 2), "/Client/GetLeaderboard",
                 {{"StatisticName", "WeeklyPvP"}, {"StartPosition", 0}, {"MaxResultsCount", 1}}, players[i].token);
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (int i = 0; i < Players; ++i) {
        // Week 7 rolled over once gives 8 for everyone. A second roll-over by the other process
        // would show as 9 in some replies or in the stored duel_version.
        EXPECT_EQ(posted[i]["Version"], 8) << i;
        EXPECT_EQ(seasons[i]["CurSeaonPass"], 4) << i;
    }
    storage().transact([&](StorageTransaction& tx) {
        EXPECT_EQ(tx.meta("pass_season"), "4");
        EXPECT_EQ(tx.meta("duel_version"), "8");
        EXPECT_EQ(tx.meta("duel_closed_version"), "7");
        EXPECT_GT(std::stoll(*tx.meta("duel_next_reset_ms")), now);
    });

    // Both processes' boards hold every post, in one order; around a player agrees too.
    const Json body = {{"StatisticName", "WeeklyPvP"}, {"StartPosition", 0}, {"MaxResultsCount", 100}};
    const Json first = post(*client(0), "/Client/GetLeaderboard", body, players[0].token).data()["Leaderboard"];
    const Json second = post(*client(1), "/Client/GetLeaderboard", body, players[1].token).data()["Leaderboard"];
    ASSERT_EQ(first.size(), static_cast<size_t>(Players));
    EXPECT_EQ(first, second);
    for (int k = 0; k < Players; ++k) {
        // Highest value first: place 0 is players[11] with 1055, place 11 is players[0] with 1000.
        EXPECT_EQ(first[k]["PlayerId"], players[Players - 1 - k].id);
    }
    const Json around = {{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 3}};
    EXPECT_EQ(post(*client(0), "/Client/GetLeaderboardAroundPlayer", around, players[5].token).data(),
              post(*client(1), "/Client/GetLeaderboardAroundPlayer", around, players[5].token).data());
    // The closed week settles from either process.
    const Json info = function(*client(1), players[0], "Get_UserInfo", nullptr)["FunctionResult"];
    EXPECT_EQ(info["CurPvPVersion"], 8);
}

TEST_F(SharedDatabaseTest, ACouponRedeemedAtOnceThroughBothProcessesIsGrantedOnce)
{
    constexpr int Players = 8;
    std::vector<Player> players;
    for (int i = 0; i < Players; ++i) {
        players.push_back(login(i % 2, "install-secret-coupon-" + std::to_string(1000 + i)));
    }
    // The operator works on the test's own storage, so both processes can learn of the coupons
    // only through the database.
    Operator op(storage(), ServiceConfig{});
    const std::string rewards = R"([{"Reward":"Diamond","RewardAmount":100}])";
    // The limit of 100 is far above the 8 players, so only the rule of one use per player can
    // refuse here. The limit of 3 below makes the players compete for the uses.
    ASSERT_EQ(op.run({"coupon", "add", "EVERYONE", "100", rewards}, WireTime::systemNow()).exitCode, 0);
    ASSERT_EQ(op.run({"coupon", "add", "FIRSTTHREE", "3", rewards}, WireTime::systemNow()).exitCode, 0);

    // Each player sends each code through both processes at the same moment.
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> granted;
    std::vector<std::thread> callers;
    for (int i = 0; i < Players; ++i) {
        for (int which = 0; which < 2; ++which) {
            // 8 players times 2 processes make 16 threads with two codes each: 32 requests, of
            // which 8 + 3 = 11 may be granted.
            callers.emplace_back([&, i, which] {
                auto c = client(which);
                for (const char* code : {"EVERYONE", "FIRSTTHREE"}) {
                    const Json reply = function(*c, players[i], "Use_Coupon", {{"Coupon", code}})["FunctionResult"];
                    if (reply.value("error", "") == "0") {
                        // Held only for the bookkeeping, so that the requests themselves still
                        // overlap.
                        const std::lock_guard lock(mutex);
                        granted[code].push_back(players[i].id);
                    }
                }
            });
        }
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    std::vector<std::string> everyone = granted["EVERYONE"];
    // std::unique finds only neighbouring duplicates, so the ids are sorted first; it returns
    // end() when there are none. Together with the size of 8, that proves one grant per player.
    std::sort(everyone.begin(), everyone.end());
    EXPECT_EQ(everyone.size(), static_cast<size_t>(Players));
    EXPECT_EQ(std::unique(everyone.begin(), everyone.end()), everyone.end()) << "a player was granted twice";
    std::vector<std::string> three = granted["FIRSTTHREE"];
    std::sort(three.begin(), three.end());
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(std::unique(three.begin(), three.end()), three.end());
    storage().transact([&](StorageTransaction& tx) {
        // The stored counters must equal the grants counted above, otherwise a use was taken
        // without a grant or the reverse.
        EXPECT_EQ(tx.coupon("EVERYONE")->uses, Players);
        EXPECT_EQ(tx.coupon("FIRSTTHREE")->uses, 3);
    });
}

TEST_F(SharedDatabaseTest, AProcessKilledDuringASaveBurstLosesNoAcknowledgedSave)
{
    constexpr int Savers = 4;
    std::vector<Player> players;
    for (int i = 0; i < Savers; ++i) {
        players.push_back(login(0, "install-secret-burst-" + std::to_string(1000 + i)));
    }
    std::mutex mutex;
    std::condition_variable progress;
    std::vector<std::int64_t> lastAck(Savers, -1);
    int acknowledged = 0;
    int afterKill = 0;
    bool killed = false;
    // Atomic because the savers read it without the mutex; the counters and killed above are
    // touched under the mutex while the savers run.
    std::atomic<bool> stop{false};
    // Savers 0 and 1 go through the process that is killed, 2 and 3 through the other.
    const auto burst = [&](int who) {
        auto c = client(who < 2 ? 0 : 1);
        const std::string padding(2000, static_cast<char>('a' + who));
        for (std::int64_t i = 0; !stop.load(); ++i) {
            const Json reply = function(*c, players[who], "Set_UserInfo",
                                        {{"DataType", 4}, {"Data", {{"i", i}, {"pad", padding}}}, {"Revision", i}});
            // Savers 0 and 1 end here once their process is dead, leaving lastAck at the last save
            // that was answered.
            if (!reply.contains("FunctionResult")) {
                return;
            }
            const std::lock_guard lock(mutex);
            lastAck[who] = i;
            ++acknowledged;
            afterKill += killed ? 1 : 0;
            progress.notify_all();
        }
    };
    std::vector<std::thread> savers;
    for (int who = 0; who < Savers; ++who) {
        savers.emplace_back(burst, who);
    }
    {
        std::unique_lock lock(mutex);
        progress.wait_for(lock, std::chrono::seconds(60), [&] { return acknowledged >= 200; });
    }
    // Called without the mutex, so the savers keep sending and the kill lands in the middle of the
    // burst.
    killProcess(0);
    {
        std::unique_lock lock(mutex);
        // Set only after process 0 has ended. Apart from a reply it had already sent, every save
        // counted from here on was served by process 1, so reaching 100 shows that it still works.
        killed = true;
        progress.wait_for(lock, std::chrono::seconds(60), [&] { return afterKill >= 100; });
    }
    stop = true;
    for (std::thread& saver : savers) {
        saver.join();
    }
    EXPECT_GE(afterKill, 100) << "the other process stopped serving";

    storage().transact([&](StorageTransaction& tx) {
        for (int who = 0; who < Savers; ++who) {
            SCOPED_TRACE(who);
            const auto stored = tx.member(players[who].id, "Symbols");
            // Inside the lambda a failed ASSERT leaves only the lambda, so the savers after this
            // one are not checked.
            ASSERT_TRUE(stored.has_value());
            ASSERT_TRUE(stored->revision.has_value());
            // Greater is allowed: a save may be committed and the process killed before its reply.
            // With lastAck 41, a stored 42 passes and a stored 40 is a lost save.
            EXPECT_GE(*stored->revision, lastAck[who]) << "an acknowledged save was lost";
            // The number inside the document was sent equal to its revision, so a mismatch would
            // mean the value of one save was stored with the revision of another.
            EXPECT_EQ(Json::parse(stored->value)["i"], *stored->revision);
        }
    });
}

}  // namespace
}  // namespace server::testing
