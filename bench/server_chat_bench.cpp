// The chat relay's fan-out: lines per second relayed from one sender to 1,000 logged-in loopback
// clients (each line counted once all 1,000 have read it). Loopback only; the run is bounded by the
// benchmark's own iteration count.
//
// Across processes: two relays, each with its own storage and chat hub on one PostgreSQL database
// (as two game_server processes have them), a sender on one and a reader on the other: lines per
// second, and the delivery latency of one line at a time. GAME_BENCH_PG names the server's base URI:
//   GAME_PG_DURABLE=1 scripts/pg_cluster.sh start /tmp/pg
//   GAME_BENCH_PG=$(cat /tmp/pg/uri) build/release/bench/bench_server --benchmark_filter=AcrossTwo
//   scripts/pg_cluster.sh stop /tmp/pg

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "server/ChatLine.h"
#include "server/ChatRelay.h"
#include "server/PgChatHub.h"
#include "server/PgConnection.h"
#include "server/PgStorage.h"
#include "server/Secrets.h"
#include "server/SqliteStorage.h"
#include "server/WireTime.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Json = nlohmann::ordered_json;

constexpr int kClients = 1000;
// Lines in flight at once: the relay's per-connection queue is never near its limit.
constexpr int kWindow = 64;

struct Reader {
    explicit Reader(net::io_context& ioc) : ws(ioc) {}
    websocket::stream<tcp::socket> ws;
    beast::flat_buffer buffer;
};

// Connects a websocket to the relay on `port` and logs it in with `token`.
void openClient(websocket::stream<tcp::socket>& ws, int port, const std::string& token)
{
    ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/");
    ws.text(true);
    ws.write(net::buffer(server::ChatLine::frame("auth", Json{{"Token", token}})));
    beast::flat_buffer welcome;
    ws.read(welcome);
}

// A player with a session per "token" + id, for clients to log in with.
void addPlayers(server::Storage& storage, int count)
{
    storage.transact([&](server::StorageTransaction& tx) {
        for (int i = 0; i < count; ++i) {
            server::PlayerRecord player;
            player.id = "P" + std::to_string(i);
            player.credentialLookup = "lookup" + player.id;
            player.credentialSalt = "salt";
            player.credentialHash = "hash";
            player.displayName = "Player" + std::to_string(i) + "|1|501|10";
            tx.insertPlayer(player);
            tx.insertSession(server::Secrets::sha256Hex("token" + player.id), player.id,
                             server::WireTime::systemNow() + 3'600'000);
        }
    });
}

void BM_ChatFanOutToThousandClients(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    server::SqliteStorage storage(folder.path() / "chat.sqlite3");
    addPlayers(storage, kClients + 1);
    server::ChatRelayConfig config;
    config.threads = 4;
    server::ChatRelay relay(storage, config, {});
    const int port = relay.bind(0);
    relay.start();

    net::io_context ioc;
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 1; i <= kClients; ++i) {
        readers.push_back(std::make_unique<Reader>(ioc));
        openClient(readers.back()->ws, port, "tokenP" + std::to_string(i));
    }
    net::io_context senderIoc;
    websocket::stream<tcp::socket> sender(senderIoc);
    openClient(sender, port, "tokenP0");

    std::atomic<long> received{0};
    std::function<void(Reader&)> readNext = [&](Reader& reader) {
        reader.ws.async_read(reader.buffer, [&](beast::error_code ec, std::size_t) {
            if (ec) {
                return;
            }
            reader.buffer.consume(reader.buffer.size());
            received.fetch_add(1, std::memory_order_relaxed);
            readNext(reader);
        });
    };
    for (auto& reader : readers) {
        readNext(*reader);
    }
    std::thread readerThread([&] { ioc.run(); });

    const std::string line = server::ChatLine::frame("say", Json{{"Chat|[09:05]P|1|501|10|4|P0", "fan-out line"}});
    long sent = 0;
    for (auto _ : state) {
        while ((sent - received.load() / kClients) >= kWindow) {
            std::this_thread::yield();
        }
        sender.write(net::buffer(line));
        ++sent;
    }
    // The measured lines count only once every client has them.
    while (received.load() < sent * kClients) {
        std::this_thread::yield();
    }
    state.SetItemsProcessed(sent);
    state.counters["deliveries_per_s"] =
        benchmark::Counter(static_cast<double>(sent) * kClients, benchmark::Counter::kIsRate);

    beast::error_code ignored;
    for (auto& reader : readers) {
        reader->ws.next_layer().close(ignored);
    }
    sender.next_layer().close(ignored);
    ioc.stop();
    readerThread.join();
    relay.stop();
}
BENCHMARK(BM_ChatFanOutToThousandClients)->Unit(benchmark::kMicrosecond)->Iterations(20000)->UseRealTime();

// Two relays on one fresh PostgreSQL database, each with its own storage and hub; a sender logged
// in to the first, a reader to the second.
struct TwoRelays {
    static constexpr int Window = 64;

    explicit TwoRelays(const std::string& base)
    {
        const std::string name = "bench_chat_" + server::Secrets::randomHex(6);
        server::PgConnection(base + "postgres").exec("CREATE DATABASE " + name);
        const std::string database = base + name;
        for (int i = 0; i < 2; ++i) {
            storages.push_back(std::make_unique<server::PgStorage>(database));
            server::ChatRelayConfig config;
            relays.push_back(std::make_unique<server::ChatRelay>(*storages.back(), config, std::vector<std::u16string>{},
                                                                 std::make_shared<server::PgChatHub>(database)));
            ports.push_back(relays.back()->bind(0));
            relays.back()->start();
        }
        addPlayers(*storages[0], 2);
        openClient(sender, ports[0], "tokenP0");
        openClient(reader, ports[1], "tokenP1");
    }
    ~TwoRelays()
    {
        beast::error_code ignored;
        sender.next_layer().close(ignored);
        reader.next_layer().close(ignored);
        for (auto& relay : relays) {
            relay->stop();
        }
    }

    std::vector<std::unique_ptr<server::PgStorage>> storages;
    std::vector<std::unique_ptr<server::ChatRelay>> relays;
    std::vector<int> ports;
    net::io_context ioc;
    websocket::stream<tcp::socket> sender{ioc};
    websocket::stream<tcp::socket> reader{ioc};
    beast::flat_buffer buffer;
};

const std::string kAcrossLine = server::ChatLine::frame("say", Json{{"Chat|[09:05]P|1|501|10|4|P0", "across"}});

std::unique_ptr<TwoRelays> twoRelays(benchmark::State& state)
{
    const char* base = std::getenv("GAME_BENCH_PG");
    if (base == nullptr || *base == '\0') {
        state.SkipWithError("GAME_BENCH_PG names no PostgreSQL server");
        return nullptr;
    }
    return std::make_unique<TwoRelays>(base);
}

// Lines per second from a client of one process to a client of the other, 64 in flight.
void BM_ChatAcrossTwoProcesses(benchmark::State& state)
{
    const auto rig = twoRelays(state);
    if (!rig) {
        return;
    }
    std::atomic<long> received{0};
    std::thread readerThread([&] {
        beast::error_code ec;
        while (!ec) {
            rig->reader.read(rig->buffer, ec);
            rig->buffer.consume(rig->buffer.size());
            received.fetch_add(1, std::memory_order_relaxed);
        }
    });
    long sent = 0;
    long echoes = 0;
    beast::flat_buffer echo;
    for (auto _ : state) {
        while (sent - received.load() >= TwoRelays::Window) {
            // The sender gets its own lines too: read so that its relay never gives it up.
            if (echoes < sent) {
                rig->sender.read(echo);
                echo.consume(echo.size());
                ++echoes;
            } else {
                std::this_thread::yield();
            }
        }
        rig->sender.write(net::buffer(kAcrossLine));
        ++sent;
    }
    while (received.load() < sent) {
        std::this_thread::yield();
    }
    state.SetItemsProcessed(sent);
    beast::error_code ignored;
    rig->reader.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
    readerThread.join();
}
BENCHMARK(BM_ChatAcrossTwoProcesses)->Unit(benchmark::kMicrosecond)->Iterations(20000)->UseRealTime();

// One line at a time from a client of one process to a client of the other: p50 and p99 of the
// delivery latency in microseconds (the time per iteration adds the sender's own copy).
void BM_ChatLatencyAcrossTwoProcesses(benchmark::State& state)
{
    const auto rig = twoRelays(state);
    if (!rig) {
        return;
    }
    std::vector<double> micros;
    beast::flat_buffer echo;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig->sender.write(net::buffer(kAcrossLine));
        rig->reader.read(rig->buffer);
        rig->buffer.consume(rig->buffer.size());
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        rig->sender.read(echo);
        echo.consume(echo.size());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
}
BENCHMARK(BM_ChatLatencyAcrossTwoProcesses)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();

}  // namespace
