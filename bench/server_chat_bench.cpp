// The chat relay's fan-out: lines per second relayed from one sender to 1,000 logged-in loopback
// clients (each line counted once all 1,000 have read it). Loopback only; the run is bounded by the
// benchmark's own iteration count.

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "server/ChatLine.h"
#include "server/ChatRelay.h"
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

void BM_ChatFanOutToThousandClients(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    server::SqliteStorage storage(folder.path() / "chat.sqlite3");
    storage.transact([&](server::StorageTransaction& tx) {
        for (int i = 0; i <= kClients; ++i) {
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
    server::ChatRelayConfig config;
    config.threads = 4;
    server::ChatRelay relay(storage, config, {});
    const int port = relay.bind(0);
    relay.start();

    net::io_context ioc;
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    const auto open = [&](int index, websocket::stream<tcp::socket>& ws) {
        ws.next_layer().connect(endpoint);
        ws.handshake("127.0.0.1", "/");
        ws.text(true);
        ws.write(net::buffer(server::ChatLine::frame("auth", Json{{"Token", "tokenP" + std::to_string(index)}})));
        beast::flat_buffer welcome;
        ws.read(welcome);
    };
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 1; i <= kClients; ++i) {
        readers.push_back(std::make_unique<Reader>(ioc));
        open(i, readers.back()->ws);
    }
    net::io_context senderIoc;
    websocket::stream<tcp::socket> sender(senderIoc);
    open(0, sender);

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

}  // namespace
