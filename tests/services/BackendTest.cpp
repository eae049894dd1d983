/*
 * Checks the Backend client from call to answer: a call is queued, carried over a transport by a
 * worker, and its answer is handed to the callback by the frame loop. BackendTest runs the same
 * cases over the embedded transport and over HTTP to a server in this process. BackendFailureTest
 * covers an unreachable server, a database that cannot be opened, and the order of sends through a
 * counting transport. A test waits for the worker with waitForTransport() and then steps a frame
 * to have the answers delivered.
 */
#include "services/Backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "engine/core/Files.h"
#include "engine/testing/WorldTest.h"
#include "server/HttpServer.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

/// The same calls over both transports: "embedded" (the default) and "http" to a server in this process.
class BackendTest : public engine::testing::WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    BackendTest()
    {
        // Only the http case builds a server. For embedded the three server pointers stay null and
        // the transport settings keep their defaults.
        if (std::string(GetParam()) == "http") {
            const auto seed = engine::Files::readAll(world().resources().assetsFolder() / "server" / "title_data.json");
            storage_ = std::make_unique<server::SqliteStorage>(serverFolder_.path() / "server.sqlite3");
            service_ = std::make_unique<server::Service>(*storage_, server::ServiceConfig{}, seed.value_or(""));
            http_ = std::make_unique<server::HttpServer>(*service_, "127.0.0.1", 2);
            // Binding to port 0 lets the system pick a free port, so the test does not depend on a
            // fixed one being unused. The port that was picked goes into BackendUrl below.
            const int port = http_->bind(0);
            http_->start();
            world().settings().set("BackendTransport", "http");
            world().settings().set("BackendUrl", "http://127.0.0.1:" + std::to_string(port));
        }
        // Made last, so that the server is running and the settings are in place when the client
        // is built.
        backend_ = std::make_unique<Backend>(world());
    }

    ~BackendTest() override
    {
        // The client goes first, while its server is still there to answer. A test may already
        // have reset it, and resetting an empty pointer does nothing.
        backend_.reset();
        if (http_) {
            http_->stop();
        }
    }

    /// Makes one call and returns its answer, checking that it arrives from the next frame only.
    BackendReply answer(const std::function<void(BackendCallback)>& call)
    {
        // The count is checked at three points: 0 when the call returns, 0 when the transport has
        // finished, and 1 after a single frame. An answer held back by a fault delay would fail
        // the last check, so the delay is tested without this helper.
        int delivered = 0;
        BackendReply reply;
        call([&](const BackendReply& r) {
            ++delivered;
            reply = r;
        });
        EXPECT_EQ(delivered, 0) << "answered inside the call";
        backend_->waitForTransport();
        EXPECT_EQ(delivered, 0) << "answered outside the frame loop";
        stepFrames(1);
        EXPECT_EQ(delivered, 1);
        return reply;
    }

    BackendReply logIn(const std::string& credential)
    {
        return answer([&](BackendCallback done) { backend_->logIn(credential, true, done); });
    }

    BackendReply function(const std::string& name, const Json& argument = nullptr)
    {
        return answer([&](BackendCallback done) { backend_->executeFunction(name, argument, done); });
    }

    // Members are destroyed in reverse order: the server before the service it refers to, the
    // service before its storage, and the temporary folder after the storage that keeps its file
    // there.
    engine::testing::TempFolder serverFolder_;
    std::unique_ptr<server::SqliteStorage> storage_;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<server::HttpServer> http_;
    std::unique_ptr<Backend> backend_;
};

TEST_P(BackendTest, LogInCreatesThePlayerAndLaterReportsThePreviousLogIn)
{
    EXPECT_EQ(backend_->transportName(), GetParam());
    const BackendReply first = logIn("install-secret-client-0001");
    ASSERT_TRUE(first.succeeded()) << first.report;
    EXPECT_TRUE(backend_->isLoggedIn());
    EXPECT_EQ(backend_->playerId(), first.result["PlayerId"]);
    EXPECT_TRUE(first.result["NewlyCreated"].get<bool>());
    // A new player has no earlier log-in to report. The field appears at the second log-in below.
    EXPECT_FALSE(first.result.contains("LastLoginTime"));
    // The session token is kept out of the result that callers see.
    EXPECT_FALSE(first.result.contains("SessionToken"));

    backend_->forgetAllCredentials();
    EXPECT_FALSE(backend_->isLoggedIn());
    // Without credentials a call is still answered, and the reason, NotLoggedIn, is found in the
    // report.
    const BackendReply refused = answer([&](BackendCallback done) { backend_->getServerTime(done); });
    EXPECT_EQ(refused.outcome, BackendOutcome::TransportFailure);
    EXPECT_NE(refused.report.find("NotLoggedIn"), std::string::npos) << refused.report;

    // The same credential must lead back to the same player, not create another one.
    const BackendReply second = logIn("install-secret-client-0001");
    ASSERT_TRUE(second.succeeded()) << second.report;
    EXPECT_EQ(second.result["PlayerId"], first.result["PlayerId"]);
    EXPECT_TRUE(second.result.contains("LastLoginTime"));
}

TEST_P(BackendTest, AnswersArriveInCallOrderFromTheFrameLoop)
{
    ASSERT_TRUE(logIn("install-secret-client-0002").succeeded());
    std::vector<std::string> order;
    // Three different kinds of call are made within one frame. Each entry ends in a bool turned
    // into text, so 1 stands for success.
    backend_->getServerTime([&](const BackendReply& r) { order.push_back("time:" + std::to_string(r.succeeded())); });
    backend_->executeFunction("Get_SeasonPassData", nullptr, [&](const BackendReply& r) {
        order.push_back("season:" + std::to_string(r.succeeded()));
    });
    backend_->getTitleData([&](const BackendReply& r) { order.push_back("title:" + std::to_string(r.succeeded())); });
    backend_->waitForTransport();
    EXPECT_TRUE(order.empty());
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"time:1", "season:1", "title:1"}));
}

/// Makes a call while the next frame reads its input and waits for the worker's answer there: the
/// answer is then posted before the frame takes its posted work, as a quick worker may do by chance.
struct CallWhileReadingInput : engine::WorldSystem {
    explicit CallWhileReadingInput(engine::World& world) : engine::WorldSystem(world) {}
    void onInput() override
    {
        if (backend != nullptr) {
            // std::exchange clears each pointer as it is used, so the call and the wait happen in
            // one frame only, until the test sets the pointers again.
            std::exchange(backend, nullptr)->getServerTime([this](const BackendReply&) { ++delivered; });
        }
        if (wait != nullptr) {
            std::exchange(wait, nullptr)->waitForTransport();
        }
    }
    Backend* backend = nullptr;
    Backend* wait = nullptr;
    int delivered = 0;
};

TEST_P(BackendTest, InLockstepAnAnswerIsTakenInTheFrameAfterItsCallWhateverTheWorkersTiming)
{
    ASSERT_TRUE(logIn("install-secret-client-0003").succeeded());
    auto& caller = world().system<CallWhileReadingInput>();
    // Out of lock-step the quick answer is taken within its call's frame, a slow one in the next.
    caller.backend = caller.wait = backend_.get();
    stepFrames(1);
    EXPECT_EQ(caller.delivered, 1);
    backend_->setLockstep(true);
    // The same quick answer, now in lock-step: the count stays at 1 through the frame of the call
    // and reaches 2 in the frame after it.
    caller.backend = caller.wait = backend_.get();
    stepFrames(1);
    EXPECT_EQ(caller.delivered, 1) << "taken in the frame of its call";
    stepFrames(1);
    EXPECT_EQ(caller.delivered, 2);
}

TEST_P(BackendTest, SavesComeBackWithTheNextDownloadAndRefusalsForGoodAreRejections)
{
    ASSERT_TRUE(logIn("install-secret-client-0003").succeeded());
    const BackendReply empty = function("Get_UserInfo");
    ASSERT_TRUE(empty.succeeded()) << empty.report;
    // A player who has saved nothing gets an empty object, not a missing field.
    EXPECT_EQ(empty.result["GetUserReadOnlyData"], Json::object());
    EXPECT_EQ(empty.result["CurPvPVersion"], 1);

    const Json common = {{"MaxRepeat", 1}, {"MaxChapter", 1}, {"MaxStage", 1}, {"ProfileName", "Player1"}};
    // DataType selects the section that is written: 1 comes back as Common and 2 as PC in the
    // download below.
    ASSERT_TRUE(function("Set_UserInfo", {{"DataType", 1}, {"Data", common}}).succeeded());
    ASSERT_TRUE(function("Set_UserInfo", {{"DataType", 2}, {"Data", Json::array({{{"CardIndex", 13}}})}}).succeeded());
    const BackendReply download = function("Get_UserInfo");
    // The saved document travels as JSON text inside the JSON answer, so it has to be parsed once
    // more.
    const Json document = Json::parse(download.result["GetUserReadOnlyData"]["UserInfo"]["Value"].get<std::string>());
    EXPECT_EQ(document["Common"], common);
    EXPECT_EQ(document["PC"][0]["CardIndex"], 13);

    // DataType 13 is refused however often it is sent, so the outcome is Rejected and not a
    // TransportFailure.
    const BackendReply bad = function("Set_UserInfo", {{"DataType", 13}, {"Data", Json::object()}});
    EXPECT_EQ(bad.outcome, BackendOutcome::Rejected);
    EXPECT_EQ(bad.error, "InvalidArgument");
    EXPECT_FALSE(bad.message.empty());
    EXPECT_NE(bad.report.find("InvalidArgument"), std::string::npos);
    const BackendReply unknown = function("No_Such_Function");
    EXPECT_EQ(unknown.outcome, BackendOutcome::Rejected);
    EXPECT_NE(unknown.report.find("FunctionNotFound"), std::string::npos);
    // Larger than the service takes (1 MiB by default).
    const Json huge = {{"DataType", 7}, {"Data", Json::array({{{"Msg", std::string(1100000, 'x')}}})}};
    // The message alone has 1,100,000 characters, more than the 1,048,576 bytes of 1 MiB. The HTTP
    // status 413 shows in the report over both transports.
    const BackendReply tooLarge = function("Set_UserInfo", huge);
    EXPECT_EQ(tooLarge.outcome, BackendOutcome::Rejected);
    EXPECT_NE(tooLarge.report.find("413"), std::string::npos) << tooLarge.report;
}

TEST_P(BackendTest, TheGamesOtherCallsWork)
{
    ASSERT_TRUE(logIn("install-secret-client-0004").succeeded());
    // Read before the second log-in, after which playerId() names the other player.
    const std::string other = backend_->playerId();
    ASSERT_TRUE(function("Set_UserInfo", {{"DataType", 7}, {"Data", Json::array()}}).succeeded());
    backend_->forgetAllCredentials();
    ASSERT_TRUE(logIn("install-secret-client-0005").succeeded());

    // The name is accepted with its fields separated by bars, while the bare Player5 is rejected.
    EXPECT_TRUE(answer([&](BackendCallback d) { backend_->updateDisplayName("Player5|1|501|1", d); }).succeeded());
    EXPECT_EQ(answer([&](BackendCallback d) { backend_->updateDisplayName("Player5", d); }).outcome,
              BackendOutcome::Rejected);
    EXPECT_TRUE(answer([&](BackendCallback d) { backend_->updateStatistic("WeeklyPvP", 1000, d); }).succeeded());
    EXPECT_TRUE(answer([&](BackendCallback d) { backend_->updateStatistic("Best Stage", 100010001, d); }).succeeded());

    const BackendReply page = answer([&](BackendCallback d) { backend_->getLeaderboard("WeeklyPvP", 0, 100, d); });
    ASSERT_TRUE(page.succeeded()) << page.report;
    // Only the second player has posted a score in this test, so the first row must be that
    // player's.
    EXPECT_EQ(page.result["Leaderboard"][0]["DisplayName"], "Player5|1|501|1");
    EXPECT_EQ(page.result["Version"], 1);
    EXPECT_TRUE(page.result.contains("NextReset"));
    const BackendReply around =
        answer([&](BackendCallback d) { backend_->getLeaderboardAroundPlayer("Best Stage", "", 10, d); });
    EXPECT_EQ(around.result["Leaderboard"][0]["PlayerId"], backend_->playerId());
    EXPECT_EQ(around.result["Leaderboard"][0]["StatValue"], 100010001);

    // The second player reads the first player's data. The call itself succeeds, and what may not
    // be seen is simply left out of the answer.
    const BackendReply view = answer([&](BackendCallback d) { backend_->getUserReadOnlyData(other, d); });
    ASSERT_TRUE(view.succeeded()) << view.report;
    EXPECT_FALSE(view.result["Data"].contains("UserInfo"));  // only a Mail section: nothing public

    const BackendReply title = answer([&](BackendCallback d) { backend_->getTitleData(d); });
    for (const char* key : {"ServerStatus", "ChatTip", "Version"}) {
        EXPECT_TRUE(title.result["Data"].contains(key)) << key;
    }
    EXPECT_TRUE(answer([&](BackendCallback d) {
                    backend_->registerPushToken("token-1", true, "Push notifications registered successfully", d);
                }).succeeded());
    const BackendReply time = answer([&](BackendCallback d) { backend_->getServerTime(d); });
    EXPECT_TRUE(time.result["Time"].get<std::string>().ends_with("Z"));
}

TEST_P(BackendTest, TheFaultSwitchFailsCallsAnswersScriptErrorsAndDelaysOnTheWorldClock)
{
    ASSERT_TRUE(logIn("install-secret-client-0006").succeeded());
    // The switch counts calls: the next two fail with the given text as their report, and the
    // third goes through again.
    backend_->faults().failNextCalls(2, "cable pulled");
    const Json section = {{"DataType", 8}, {"Data", {{"Dic_Inventory", Json::object()}}}};
    for (int i = 0; i < 2; ++i) {
        const BackendReply failed = function("Set_UserInfo", section);
        EXPECT_EQ(failed.outcome, BackendOutcome::TransportFailure);
        EXPECT_EQ(failed.report, "cable pulled");
    }
    // The failed saves never reached the service.
    EXPECT_EQ(function("Get_UserInfo").result["GetUserReadOnlyData"], Json::object());

    // The script error waits for an executeFunction() call, so getServerTime() passes without
    // using it up. The first save then gets the error and the second one succeeds.
    backend_->faults().scriptErrorNextFunctions(1, "Busy", "try later");
    EXPECT_TRUE(answer([&](BackendCallback d) { backend_->getServerTime(d); }).succeeded());
    const BackendReply busy = function("Set_UserInfo", section);
    EXPECT_EQ(busy.outcome, BackendOutcome::ScriptError);
    EXPECT_EQ(busy.error, "Busy");
    EXPECT_EQ(busy.message, "try later");
    EXPECT_TRUE(function("Set_UserInfo", section).succeeded());

    // The delay is not spent in the worker: waitForTransport() returns while the answer is still
    // held. One second is too short, and 1.0 + 1.1 = 2.1 seconds is past the 2.0 set here.
    backend_->faults().setDelay(2.0);
    int delivered = 0;
    backend_->getServerTime([&](const BackendReply&) { ++delivered; });
    backend_->waitForTransport();
    stepSeconds(1.0);
    EXPECT_EQ(delivered, 0);
    stepSeconds(1.1);
    EXPECT_EQ(delivered, 1);
}

TEST_P(BackendTest, AClientDestroyedWithCallsInFlightDeliversNothing)
{
    int delivered = 0;
    backend_->logIn("install-secret-client-0007", true, [&](const BackendReply&) { ++delivered; });
    backend_->getServerTime([&](const BackendReply&) { ++delivered; });
    // The client goes before a frame has run. Answers are delivered by the frame loop, so a late
    // one would show up in the frames stepped next.
    backend_.reset();
    stepFrames(3);
    EXPECT_EQ(delivered, 0);
}

// The parameter itself becomes the end of the test name, so it may hold only characters that
// GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Transports, BackendTest, ::testing::Values("embedded", "http"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class BackendFailureTest : public engine::testing::WorldTest {};

TEST_F(BackendFailureTest, AnUnreachableServerIsATransportFailureWithAReport)
{
    world().settings().set("BackendTransport", "http");
    // Nothing is expected to listen on port 1 of the local machine. The timeout of one second
    // keeps the wait short if the attempt is not refused at once.
    world().settings().set("BackendUrl", "http://127.0.0.1:1");
    world().settings().set("BackendTimeoutSeconds", "1");
    Backend backend(world());
    BackendReply reply;
    backend.logIn("install-secret-client-0008", true, [&](const BackendReply& r) { reply = r; });
    backend.waitForTransport();
    stepFrames(1);
    EXPECT_EQ(reply.outcome, BackendOutcome::TransportFailure);
    EXPECT_NE(reply.report.find("no answer from the back-end"), std::string::npos) << reply.report;
    EXPECT_FALSE(backend.isLoggedIn());
}

TEST_F(BackendFailureTest, TheEmbeddedDatabaseLivesInTheDataFolderAndReportsWhenItCannotOpen)
{
    {
        // The scope ends this client before its file is looked for and before a second client is
        // made on the same world. The call is waited for, so the back-end has been put to use by
        // then.
        Backend backend(world());
        backend.getServerTime([](const BackendReply&) {});
        backend.waitForTransport();
    }
    EXPECT_TRUE(std::filesystem::exists(world().dataFolder() / "backend" / "backend.sqlite3"));

    // A folder where the database file should be cannot be opened as one.
    std::filesystem::create_directories(world().dataFolder() / "blocked.sqlite3");
    world().settings().set("BackendDatabase", "blocked.sqlite3");
    // The client can be constructed although its database cannot be opened. The failure comes back
    // as the answer to the call, in the frame loop like other answers.
    Backend blocked(world());
    BackendReply reply;
    blocked.getServerTime([&](const BackendReply& r) { reply = r; });
    blocked.waitForTransport();
    stepFrames(1);
    EXPECT_EQ(reply.outcome, BackendOutcome::TransportFailure);
    EXPECT_NE(reply.report.find("could not start"), std::string::npos) << reply.report;
}

/// Answers every call with its number and notes how many sends overlapped.
class CountingTransport final : public BackendTransport {
public:
    BackendWireReply send(const BackendWireRequest&) override
    {
        // inside_ is the number of sends in progress. A send that enters before another has left
        // sees 2 and sets overlapped, which then stays set.
        const int inside = ++inside_;
        overlapped = overlapped || inside > 1;
        BackendWireReply reply;
        reply.answered = true;
        reply.status = 200;
        // The number is the count before the increment, so the first answer carries 0 and the
        // numbers follow the order of the sends.
        reply.body = "{\"code\":200,\"data\":{\"n\":" + std::to_string(sent++) + "}}";
        --inside_;
        return reply;
    }
    // Atomic because a send may run on the worker or on the thread that waits for the transport.
    std::atomic<bool> overlapped = false;
    std::atomic<int> sent = 0;

private:
    std::atomic<int> inside_ = 0;
};

TEST_F(BackendFailureTest, WaitsThatRunQueuedCallsThemselvesKeepOneCallAtATimeInCallOrder)
{
    auto transport = std::make_unique<CountingTransport>();
    // Taken before the pointer is moved. The backend then owns the transport, so the reference
    // holds only while the backend lives.
    CountingTransport& counted = *transport;
    Backend backend(world(), std::move(transport));
    std::vector<int> answers;
    for (int round = 0; round < 40; ++round) {
        // 40 rounds of 3 calls make the 120 answers expected below. No log-in comes first, as
        // getServerTime() reaches the transport without one.
        for (int i = 0; i < 3; ++i) {
            backend.getServerTime([&](const BackendReply& r) { answers.push_back(r.result.value("n", -1)); });
        }
        // Every other round waits at once, so the wait often finds calls the worker has not taken.
        if (round % 2 == 0) {
            backend.waitForTransport();
        }
        // In odd rounds the frame runs without a wait, so answers may be left for a later round
        // and new calls may join ones still queued.
        stepFrames(1);
    }
    // The last round, 39, is an odd one, so its calls may still be under way. This wait and one
    // more frame bring in the rest.
    backend.waitForTransport();
    stepFrames(1);
    ASSERT_EQ(answers.size(), 120u);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // A call sent out of turn or sent twice would put a different number here, and an answer
        // without a number would give -1.
        ASSERT_EQ(answers[i], static_cast<int>(i));
    }
    EXPECT_FALSE(counted.overlapped);
}

}  // namespace
}  // namespace services
