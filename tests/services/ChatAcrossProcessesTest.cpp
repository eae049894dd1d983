// The chat relays of two game_server processes on one PostgreSQL database, with the client's own
// socket: lines cross both ways in one order, once; a line whose notification never came and lost
// database connections lose nothing; a relay killed and started again rejoins; the console's
// commands reach the other process's clients. Runs in the "pg." run only.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "PgTestSupport.h"
#include "ServerProcess.h"
#include "engine/testing/WorldTest.h"
#include "server/ChatLine.h"
#include "server/PgChatHub.h"
#include "server/PgStorage.h"
#include "server/Secrets.h"
#include "server/WireTime.h"
#include "services/ChatSocket.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using services::ChatSocket;

constexpr const char* kOperatorKey = "console-key-for-tests";
// Only ever waited out when something is broken.
constexpr auto kGiveUp = std::chrono::seconds(30);

struct Client {
    std::string id;
    std::unique_ptr<ChatSocket> socket;
    bool open = false;
    bool closed = false;
    /// The text of every relayed say, in arrival order.
    std::vector<std::string> texts;

    bool has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
    void say(const std::string& text) const
    {
        socket->emit("say", Json{{"Chat|[09:05]" + id + "|1|501|7|4|" + id, text}});
    }
};

class ChatAcrossProcessesTest : public ::testing::Test {
protected:
    ChatAcrossProcessesTest()
    {
        std::ofstream(settings()) << Json{{"ChatOperatorKey", kOperatorKey}}.dump();
        server::PgStorage storage(database_.uri());
        storage.transact([&](server::StorageTransaction& tx) {
            for (const char* id : {"P1", "P2", "P3", "P4"}) {
                server::PlayerRecord player;
                player.id = id;
                player.credentialLookup = std::string("lookup-") + id;
                player.credentialSalt = "salt";
                player.credentialHash = "hash";
                tx.insertPlayer(player);
                tx.insertSession(server::Secrets::sha256Hex(std::string("token-") + id), id,
                                 server::WireTime::systemNow() + 3'600'000);
            }
        });
        startRelay();
        startRelay();
    }

    ~ChatAcrossProcessesTest() override
    {
        clients_.clear();
        for (std::size_t i = 0; i < pids_.size(); ++i) {
            killRelay(static_cast<int>(i));
        }
    }

    fs::path settings() const { return folder_.path() / "settings.json"; }
    fs::path logOf(int relay) const { return folder_.path() / ("relay" + std::to_string(relay) + ".log"); }

    /// Starts one more relay process; its number.
    int startRelay()
    {
        const int relay = static_cast<int>(pids_.size());
        int httpPort = -1;
        const pid_t pid = server::testing::startChild(database_.uri(), httpPort, logOf(relay),
                                                      {"--settings", settings().string()});
        pids_.push_back(pid);
        // The chat line comes before the listening line that startChild waited for.
        const std::string log = logText(relay);
        const std::size_t at = log.find("chat relay on ");
        const std::size_t colon = log.find(':', at == std::string::npos ? 0 : at + 14);
        chatPorts_.push_back(at == std::string::npos || colon == std::string::npos ? -1
                                                                                   : std::atoi(log.c_str() + colon + 1));
        if (pid <= 0 || httpPort <= 0 || chatPorts_.back() <= 0) {
            throw std::runtime_error("a relay process did not start: " + log);
        }
        return relay;
    }

    void killRelay(int relay)
    {
        if (pids_[relay] > 0) {
            kill(pids_[relay], SIGKILL);
            waitpid(pids_[relay], nullptr, 0);
            pids_[relay] = -1;
        }
    }

    std::string logText(int relay) const
    {
        std::ifstream in(logOf(relay));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Client& connect(int relay, const std::string& id, const Json& auth)
    {
        auto client = std::make_unique<Client>();
        client->id = id;
        client->socket = std::make_unique<ChatSocket>("127.0.0.1", chatPorts_[relay], auth);
        clients_.push_back(std::move(client));
        return *clients_.back();
    }
    Client& player(int relay, const std::string& id) { return connect(relay, id, Json{{"Token", "token-" + id}}); }
    Client& console(int relay) { return connect(relay, "operator", Json{{"OperatorKey", kOperatorKey}}); }

    /// Takes the clients' events in short waits until `done` holds; false when it never did.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            for (const auto& client : clients_) {
                client->socket->waitForEvent(0.01);
                for (const services::ChatSocketEvent& event : client->socket->take()) {
                    if (event.name == "open") {
                        client->open = true;
                    } else if (event.name == "close") {
                        client->closed = true;
                    } else if (event.name == "say" && event.data && !event.data->empty()) {
                        const Json& line = event.data->begin().value();
                        if (line.is_object() && !line.empty() && line.begin().value().is_string()) {
                            client->texts.push_back(line.begin().value().get<std::string>());
                        }
                    }
                }
            }
        }
        return true;
    }
    bool allOpen()
    {
        return pumpUntil([&] {
            return std::all_of(clients_.begin(), clients_.end(), [](const auto& client) { return client->open; });
        });
    }
    bool allHave(const std::string& text)
    {
        return pumpUntil([&] {
            return std::all_of(clients_.begin(), clients_.end(),
                               [&](const auto& client) { return client->closed || client->has(text); });
        });
    }

    engine::testing::TempFolder folder_;
    server::testing::PgTestDatabase database_;
    std::vector<pid_t> pids_;
    std::vector<int> chatPorts_;
    std::vector<std::unique_ptr<Client>> clients_;
};

TEST_F(ChatAcrossProcessesTest, LinesCrossBothWaysInOneOrderOnce)
{
    Client& a1 = player(0, "P1");
    Client& a2 = player(0, "P4");
    Client& b1 = player(1, "P2");
    Client& b2 = player(1, "P3");
    ASSERT_TRUE(allOpen());

    constexpr int Lines = 30;
    for (int i = 0; i < Lines; ++i) {
        a1.say("a" + std::to_string(i));
        b1.say("b" + std::to_string(i));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (const Client* client : {&a1, &a2, &b1, &b2}) {
            if (!client->has("a29") || !client->has("b29")) {
                return false;
            }
        }
        return true;
    }));
    // A last line after every other: a copy of an earlier one would come before it. Quotes and
    // backslashes travel as they are.
    const std::string end = "the \"end\" \\ 끝";
    a2.say(end);
    ASSERT_TRUE(allHave(end));

    for (const Client* client : {&a1, &a2, &b1, &b2}) {
        SCOPED_TRACE(client->id);
        ASSERT_EQ(client->texts.size(), 2u * Lines + 1);
        EXPECT_EQ(client->texts.back(), end);
        // Each sender's lines in its own order; every client in the same order of both.
        int nextA = 0;
        int nextB = 0;
        for (std::size_t i = 0; i + 1 < client->texts.size(); ++i) {
            const std::string& text = client->texts[i];
            int& next = text[0] == 'a' ? nextA : nextB;
            EXPECT_EQ(text.substr(1), std::to_string(next)) << "at " << i;
            ++next;
        }
        EXPECT_EQ(client->texts, a1.texts);
    }
}

TEST_F(ChatAcrossProcessesTest, ALineWithoutANotificationAndLostDatabaseConnectionsLoseNothing)
{
    Client& a1 = player(0, "P1");
    Client& b1 = player(1, "P2");
    ASSERT_TRUE(allOpen());

    server::PgConnection db(database_.uri());
    // A line stored as another relay stores it, whose notification never came.
    const std::string frame =
        server::ChatLine::frame("say", Json{{"P3", {{"Chat|[09:05]P3|1|501|7|4|P3", "unnoticed"}}}});
    db.run("WITH n AS (UPDATE counters SET value = value + 1 WHERE name = 'chat' RETURNING value)"
           " INSERT INTO chat_lines(number, kind, body) SELECT value, 'say', $1 FROM n",
           {frame});
    // Both processes lose their listening and their writing connection at once.
    const server::PgRows ended = db.run(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
        " WHERE datname = current_database() AND application_name IN ($1, $2)",
        {server::PgChatHub::ListenerName, server::PgChatHub::WriterName});
    EXPECT_EQ(ended.int64(0, 0), 4);

    // Back on the database, each listener reads what it missed.
    ASSERT_TRUE(allHave("unnoticed"));
    // The writer finds its connection gone on the next line and stores it on a new one.
    a1.say("after");
    ASSERT_TRUE(allHave("after"));
    for (const Client* client : {&a1, &b1}) {
        EXPECT_EQ(client->texts, (std::vector<std::string>{"unnoticed", "after"})) << client->id;
    }
}

TEST_F(ChatAcrossProcessesTest, ARelayKilledAndStartedAgainRejoinsTheOthers)
{
    Client& a1 = player(0, "P1");
    Client& b1 = player(1, "P2");
    ASSERT_TRUE(allOpen());
    a1.say("before");
    ASSERT_TRUE(allHave("before"));

    killRelay(1);
    ASSERT_TRUE(pumpUntil([&] { return b1.closed; }));
    a1.say("while down");
    ASSERT_TRUE(pumpUntil([&] { return a1.has("while down"); }));

    const int again = startRelay();
    Client& b2 = player(again, "P2");
    ASSERT_TRUE(pumpUntil([&] { return b2.open; }));
    a1.say("back");
    ASSERT_TRUE(pumpUntil([&] { return b2.has("back"); }));
    b2.say("reply");
    ASSERT_TRUE(pumpUntil([&] { return a1.has("reply"); }));

    // The new process starts at the newest line: its clients get what is said while they are there.
    EXPECT_EQ(b2.texts, (std::vector<std::string>{"back", "reply"}));
    EXPECT_EQ(a1.texts, (std::vector<std::string>{"before", "while down", "back", "reply"}));
}

TEST_F(ChatAcrossProcessesTest, TheConsolesCommandsReachTheOtherProcessAndChatStopMutesThere)
{
    Client& op = console(0);
    Client& b1 = player(1, "P2");
    Client& b2 = player(1, "P3");
    ASSERT_TRUE(allOpen());

    op.socket->emit("say", Json{{"Notice", "maintenance soon"}});
    ASSERT_TRUE(allHave("maintenance soon"));

    op.socket->emit("say", Json{{"ChatStop", "P2"}});
    // The mute is applied on the other process before the command reaches its clients.
    ASSERT_TRUE(pumpUntil([&] { return b1.has("P2") && b2.has("P2"); }));
    b1.say("muted");
    ASSERT_TRUE(pumpUntil([&] { return logText(1).find("muted player P2") != std::string::npos; }));
    b2.say("not muted");
    ASSERT_TRUE(allHave("not muted"));
    for (const Client* client : {&op, &b1, &b2}) {
        EXPECT_FALSE(client->has("muted")) << client->id;
    }
}

}  // namespace
