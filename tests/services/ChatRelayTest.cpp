// The chat relay on a loopback port with real socket clients: who may say what, stamping, masking,
// operator commands, the frame limit and reconnection.

#include <gtest/gtest.h>

#include <optional>

#include "engine/testing/WorldTest.h"
#include "server/ChatLine.h"
#include "server/ChatRelay.h"
#include "server/Secrets.h"
#include "server/SqliteStorage.h"
#include "server/WireTime.h"
#include "services/ChatSocket.h"
#include "wordmask/WordMask.h"

namespace {

using Json = nlohmann::ordered_json;
using services::ChatSocket;
using services::ChatSocketEvent;

constexpr double kWait = 30.0;  // only ever waited out when something is broken

// Each test gets its own relay over a SQLite file in a temporary folder, with three stored
// players, and talks to it through real sockets. The relay can be torn down and started again
// within a test because the storage, the configuration and the port number outlive it.
class ChatRelayTest : public ::testing::Test {
protected:
    ChatRelayTest() : storage_(folder_.path() / "relay.sqlite3")
    {
        config_.operatorKey = "console-key-for-tests";
        // The stored display name packs the name and three numbers, which the relay writes over
        // the matching fields of a chat key: "Alice|3|502|12" yields a key like
        // "Chat|[09:05]Alice|3|502|12|4|P1".
        addPlayer("P1", "Alice|3|502|12", false);
        addPlayer("P2", "Bob|1|501|7", false);
        addPlayer("P3", "Carol|1|501|7", true);
        startRelay(0);
    }

    // Stores the player, the optional ban and a session in one transaction. The session is filed
    // under the hash of "token-" plus the id, while player() sends the plain token, so both must
    // build that string the same way. The expiry lies ahead of the current time, or the log-in
    // would be refused.
    void addPlayer(const std::string& id, const std::string& displayName, bool chatBan)
    {
        storage_.transact([&](server::StorageTransaction& tx) {
            server::PlayerRecord player;
            player.id = id;
            player.credentialLookup = "lookup-" + id;
            player.credentialSalt = "salt";
            player.credentialHash = "hash";
            player.displayName = displayName;
            tx.insertPlayer(player);
            if (chatBan) {
                tx.setChatBan(id, "true");
            }
            tx.insertSession(server::Secrets::sha256Hex("token-" + id), id, server::WireTime::systemNow() + 3'600'000);
        });
    }

    // Port 0 lets the system pick a free port, and port_ keeps the one actually bound. Passing
    // port_ back in after a restart puts the new relay where existing sockets will look for it.
    void startRelay(int port)
    {
        relay_ = std::make_unique<server::ChatRelay>(storage_, config_, wordmask::parseTable("badword\n"));
        relay_->setLog([this](const std::string& line) {
            // The relay may log while the test thread is reading in logged(), so both take the
            // same mutex.
            const std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        port_ = relay_->bind(port);
        ASSERT_GT(port_, 0);
        relay_->start();
    }

    std::unique_ptr<ChatSocket> connect(const Json& auth)
    {
        auto socket = std::make_unique<ChatSocket>("127.0.0.1", port_, auth);
        return socket;
    }
    std::unique_ptr<ChatSocket> player(const std::string& id) { return connect(Json{{"Token", "token-" + id}}); }
    std::unique_ptr<ChatSocket> console() { return connect(Json{{"OperatorKey", config_.operatorKey}}); }

    // The next event of a socket, waiting for the network (never for a fixed time).
    static std::optional<ChatSocketEvent> next(ChatSocket& socket)
    {
        // One take() can return several events while the caller wants just one, so the rest are
        // kept here per socket and handed out in arrival order before the network is waited on
        // again.
        auto& pending = pending_[&socket];
        while (pending.empty()) {
            // The limit applies to each wait, not to the whole call. A wake that brings no events
            // simply waits again, and a timeout gives nullopt.
            if (!socket.waitForEvent(kWait)) {
                return std::nullopt;
            }
            for (ChatSocketEvent& event : socket.take()) {
                pending.push_back(std::move(event));
            }
        }
        ChatSocketEvent event = std::move(pending.front());
        pending.erase(pending.begin());
        return event;
    }
    static void expectOpen(ChatSocket& socket)
    {
        const auto event = next(socket);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->name, "open");
    }
    // Anything but a say with data, a close included, is recorded as a failure and returned as
    // null JSON. The test goes on after that, so callers that loop must stop on null, as fence()
    // does.
    static Json nextSay(ChatSocket& socket)
    {
        const auto event = next(socket);
        if (!event || event->name != "say" || !event->data) {
            ADD_FAILURE() << "no say arrived" << (event ? " (got " + event->name + ")" : std::string());
            return {};
        }
        return *event->data;
    }
    // A marker line ("fence") sent after the others on the same connection: once it arrives, every
    // line before it has been judged. `key` is the marker's chat key (a bare type for the console).
    void fence(ChatSocket& sender, const std::string& key, std::initializer_list<ChatSocket*> listeners,
               std::vector<Json>* seen = nullptr)
    {
        // The sender must still be allowed to speak: a marker that is dropped leaves every
        // listener waiting until the timeout.
        sender.emit("say", Json{{key, "fence"}});
        for (ChatSocket* socket : listeners) {
            while (true) {
                const Json say = nextSay(*socket);
                // A relayed say has the shape {sender: {key: text}}, so two steps inward reach the
                // text. Null is tested first because it has no element to step into.
                if (say.is_null() || say.begin().value().begin().value() == "fence") {
                    break;
                }
                if (seen != nullptr) {
                    seen->push_back(say);
                }
            }
        }
    }
    bool logged(const std::string& part)
    {
        const std::lock_guard lock(logMutex_);
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared before storage_, which opens its file inside this folder and so must be built after
    // it and destroyed before it.
    engine::testing::TempFolder folder_;
    server::SqliteStorage storage_;
    server::ChatRelayConfig config_;
    std::unique_ptr<server::ChatRelay> relay_;
    int port_ = -1;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    // Keyed by socket address and shared by all tests, so TearDown empties it: a later socket
    // could get the same address and inherit old events.
    static inline std::map<ChatSocket*, std::vector<ChatSocketEvent>> pending_;

    void TearDown() override { pending_.clear(); }
};

TEST_F(ChatRelayTest, ASayReachesEveryClientWrappedAndStampedByTheRelay)
{
    auto alice = player("P1");
    auto bob = player("P2");
    expectOpen(*alice);
    expectOpen(*bob);

    // The client wrote another id, another name and other numbers: the stored ones win.
    alice->emit("say", Json{{"Chat|[09:05]Mallory(PvP 우승 2회)|9|9|99|4|P2", "hi \"there\" 안녕"}});
    // Only the time, the bracketed suffix after the name and the field "4" survive from what the
    // client wrote. Mallory becomes Alice, 9|9|99 becomes 3|502|12 and the closing P2 becomes P1.
    const Json expected = {{"P1", {{"Chat|[09:05]Alice(PvP 우승 2회)|3|502|12|4|P1", "hi \"there\" 안녕"}}}};
    EXPECT_EQ(nextSay(*alice), expected);
    EXPECT_EQ(nextSay(*bob), expected);
}

TEST_F(ChatRelayTest, MalformedKeysBannedPlayersAndPlayerCommandsAreDroppedAndMaskingIsRedone)
{
    auto alice = player("P1");
    auto carol = player("P3");
    auto op = console();
    expectOpen(*alice);
    expectOpen(*carol);
    expectOpen(*op);

    // A well-formed player key has seven fields separated by bars; this one lacks the field before
    // the id.
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|P1", "six fields"}});
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|x|12|4|P1", "not a number"}});
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|4|P1", 5}});
    alice->emit("say", Json{{"KickAll|[09:05]Alice|3|502|12|4|P1", ""}});
    alice->emit("say", Json{{"Kick All|[09:05]Alice|3|502|12|4|P1", ""}});
    carol->emit("say", Json{{"Chat|[09:05]Carol|1|501|7|4|P3", "banned"}});
    // The sender skipped its own mask.
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|4|P1", "a bad-word here"}});
    alice->emit("say", Json{{"Item|[09:05]Alice|3|502|12|4|P1", "badword item"}});
    std::vector<Json> seen;
    fence(*alice, "Chat|[09:05]Alice|3|502|12|4|P1", {alice.get()}, &seen);

    // Of Alice's seven lines before the marker, the five malformed or forbidden ones vanish and
    // the last two arrive in order.
    ASSERT_EQ(seen.size(), 2u);
    // Letters are starred one for one and the hyphen stays, so "bad-word" matches the table's
    // "badword" and becomes "***-****". The Item line below keeps the same word, as its text is
    // not masked.
    EXPECT_EQ(seen[0], (Json{{"P1", {{"Chat|[09:05]Alice|3|502|12|4|P1", "a ***-**** here"}}}}));
    EXPECT_EQ(seen[1], (Json{{"P1", {{"Item|[09:05]Alice|3|502|12|4|P1", "badword item"}}}}));
    EXPECT_TRUE(logged("operator command KickAll from player P1"));
    EXPECT_TRUE(logged("chat-banned player P3"));
}

TEST_F(ChatRelayTest, TheConsolesCommandsGoToEveryoneUnderTheOperatorNameAndChatStopMutesUntilReconnect)
{
    auto alice = player("P1");
    auto bob = player("P2");
    auto op = console();
    expectOpen(*alice);
    expectOpen(*bob);
    expectOpen(*op);

    op->emit("say", Json{{"KickAll", ""}});
    EXPECT_EQ(nextSay(*alice), (Json{{"operator", {{"KickAll", ""}}}}));
    EXPECT_EQ(nextSay(*bob), (Json{{"operator", {{"KickAll", ""}}}}));
    EXPECT_EQ(nextSay(*op), (Json{{"operator", {{"KickAll", ""}}}}));

    op->emit("say", Json{{"ChatStop", "P1"}});
    // Alice and the console use separate connections with no order between them, so the test waits
    // for Bob's copy of the command before Alice speaks.
    EXPECT_EQ(nextSay(*bob), (Json{{"operator", {{"ChatStop", "P1"}}}}));
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|4|P1", "muted"}});
    bob->emit("say", Json{{"Chat|[09:05]Bob|1|501|7|4|P2", "not muted"}});
    std::vector<Json> seen;
    fence(*bob, "Chat|[09:05]Bob|1|501|7|4|P2", {bob.get()}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].begin().key(), "P2");

    // A new connection of the muted player speaks again.
    alice.reset();
    auto again = player("P1");
    expectOpen(*again);
    again->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|4|P1", "back"}});
    EXPECT_EQ(nextSay(*again).begin().key(), "P1");
}

TEST_F(ChatRelayTest, RefusedLogInsAndOversizedFramesCloseOnlyThatConnection)
{
    auto stranger = connect(Json{{"Token", "no-such-token"}});
    auto fakeConsole = connect(Json{{"OperatorKey", "guess"}});
    for (ChatSocket* socket : {stranger.get(), fakeConsole.get()}) {
        const auto event = next(*socket);
        ASSERT_TRUE(event);
        // The very first event is the close: a refused log-in never reports "open".
        EXPECT_EQ(event->name, "close");
    }

    auto alice = player("P1");
    auto bob = player("P2");
    expectOpen(*alice);
    expectOpen(*bob);
    alice->emit("say", Json{{"Chat|[09:05]Alice|3|502|12|4|P1", std::string(5 * 1024, 'x')}});
    const auto closed = next(*alice);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->name, "close");

    // Bob's next event is his own line, which also shows that Alice's oversized one was not passed
    // on to him.
    bob->emit("say", Json{{"Chat|[09:05]Bob|1|501|7|4|P2", "still here"}});
    EXPECT_EQ(nextSay(*bob).begin().key(), "P2");
    EXPECT_TRUE(logged("closed the connection of P1"));
}

TEST_F(ChatRelayTest, AfterTheRelayRestartsTheClientConnectsOnceAgainOnItsOwnClock)
{
    auto alice = player("P1");
    expectOpen(*alice);
    // Destroying the relay drops the connection. The stored session remains, so the same token is
    // accepted after the restart.
    relay_.reset();
    const auto lost = next(*alice);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->name, "close");
    startRelay(port_);

    alice->poll(100.0);  // the loss is noticed: the first try is due 1 s later
    // poll() takes the time as an argument, so the test sets the clock itself: half a second after
    // the loss is too early, and a full second starts the second connection.
    alice->poll(100.5);
    EXPECT_EQ(alice->connectionsStarted(), 1);
    alice->poll(101.0);
    EXPECT_EQ(alice->connectionsStarted(), 2);
    expectOpen(*alice);
    // Once connected again, even a much later poll starts nothing more.
    alice->poll(200.0);
    EXPECT_EQ(alice->connectionsStarted(), 2);
}

TEST(ChatLineTest, KeysAndFramesAreReadAsTheRelayReadsThem)
{
    // An empty field between two bars still counts, so fields keep their positions.
    EXPECT_EQ(server::ChatLine::fields("a||b").size(), 3u);
    // The range ends at the largest signed 32-bit value: 2147483647 passes and 2147483648, one
    // more, does not.
    for (const char* good : {"0", "-4", "2147483647"}) {
        EXPECT_TRUE(server::ChatLine::isInteger(good)) << good;
    }
    for (const char* bad : {"", "-", "1.5", "2147483648", " 4", "0x1"}) {
        EXPECT_FALSE(server::ChatLine::isInteger(bad)) << bad;
    }
    // A frame must be an array of an event name and an object; a bare object or a text payload is
    // refused.
    EXPECT_FALSE(server::ChatLine::parse("{\"say\":{}}"));
    EXPECT_FALSE(server::ChatLine::parse("[\"say\",\"text\"]"));
    ASSERT_TRUE(server::ChatLine::parse("[\"say\",{\"k\":\"v\"}]"));

    // With no display name set there are no stored numbers either, so the client's 1|2|3 stay in
    // the key, while the closing P1 is still replaced by the sender's own P9.
    server::ChatSender nameless;
    nameless.playerId = "P9";
    const auto verdict =
        server::ChatLine::relay(nameless, Json{{"Chat|x[ff0000]Eve|1|2|3|4|P1", "hi"}}, {});
    // Without a stored name the id stands in; a field 2 without the time form loses it.
    EXPECT_EQ(verdict.frame, server::ChatLine::frame("say", Json{{"P9", {{"Chat|P9|1|2|3|4|P9", "hi"}}}}));
}

}  // namespace
