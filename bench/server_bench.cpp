// Back-end service figures over HTTP loopback: section saves per second with 1, 4 and 16 clients, also
// during a burst of log-ins, each with the process's context switches and CPU time per save (and the
// load program's own share of that time); the account download round trip; around-player, an off-board
// player and a deep page on a board of 1,000,000 players; the weekly roll-over of that board with the
// longest call made meanwhile.
//
// The storage comparison (BM_SaveByStorage, BM_AroundPlayer1MByStorage) also runs on PostgreSQL when
// GAME_BENCH_PG names a server's base URI, e.g. a throw-away cluster of scripts/pg_cluster.sh:
//   GAME_PG_DURABLE=1 scripts/pg_cluster.sh start /tmp/pg
//   GAME_BENCH_PG=$(cat /tmp/pg/uri) build/release/bench/bench_server --benchmark_filter=ByStorage
//   scripts/pg_cluster.sh stop /tmp/pg

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/testing/WorldTest.h"
#include "server/HttpServer.h"
#include "server/JsonText.h"
#include "server/Operator.h"
#include "server/PgStorage.h"
#include "server/Secrets.h"
#include "server/WireTime.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"

namespace {

using Json = nlohmann::ordered_json;

// Joins texts by appending (g++ 12 warns falsely on chains of + at -O3).
std::string join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& part : parts) {
        out.append(part);
    }
    return out;
}

// A service on a fresh database behind HTTP on an ephemeral loopback port.
struct Rig {
    engine::testing::TempFolder folder;
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<server::HttpServer> http;
    int port = -1;

    /// On a fresh SQLite file, or on `postgres` (a PostgreSQL database URI) when given.
    explicit Rig(const std::string& postgres = {})
    {
        if (postgres.empty()) {
            storage = std::make_unique<server::SqliteStorage>(folder.path() / "bench.sqlite3");
        } else {
            storage = std::make_unique<server::PgStorage>(postgres);
        }
        service = std::make_unique<server::Service>(*storage, server::ServiceConfig{});
        http = std::make_unique<server::HttpServer>(*service, "127.0.0.1", 8);
        port = http->bind(0);
        http->start();
    }
    ~Rig() { http->stop(); }

    std::unique_ptr<httplib::Client> client() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }

    std::string login(httplib::Client& c, const std::string& credential) const
    {
        const auto r = c.Post(server::Service::LoginRoute, Json{{"Credential", credential}}.dump(), "application/json");
        return Json::parse(r->body)["data"]["SessionToken"];
    }
};

// A kept-alive HTTP/1.1 connection on a plain socket that sends a prepared request and reads the
// answer: the load program's own cost stays small beside the server's, which is what is measured.
class RawClient {
public:
    explicit RawClient(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    static std::string request(const std::string& route, const std::string& token, const std::string& body)
    {
        return join({"POST ", route, " HTTP/1.1\r\nHost: 127.0.0.1\r\n", server::HttpServer::TokenHeader, ": ", token,
                     "\r\nContent-Type: application/json\r\nContent-Length: ", std::to_string(body.size()), "\r\n\r\n",
                     body});
    }

    /// Sends `request` and reads the whole answer; its HTTP status, or -1 when the connection failed.
    int call(const std::string& request)
    {
        for (size_t sent = 0; connected_ && sent < request.size();) {
            const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return -1;
            }
            sent += static_cast<size_t>(n);
        }
        answer_.clear();
        size_t headerEnd = std::string::npos;
        size_t total = 0;
        while (connected_) {
            char chunk[16 * 1024];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                return -1;
            }
            answer_.append(chunk, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = answer_.find("\r\n\r\n")) != std::string::npos) {
                const size_t field = answer_.find("Content-Length: ");
                if (field == std::string::npos || field > headerEnd) {
                    return -1;
                }
                total = headerEnd + 4 + std::stoul(answer_.substr(field + 16, 20));
            }
            if (headerEnd != std::string::npos && answer_.size() >= total) {
                return answer_.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(answer_.substr(9, 3)) : -1;
            }
        }
        return -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string answer_;
};

// The whole process's context switches and CPU time (server, storage and load program together) over a
// benchmark's loop, per call: on a machine shared with other work every switch is a wait for a core,
// so these say more than the wall-clock rate does there.
class ProcessUsage {
public:
    bool started() const { return started_; }
    void start()
    {
        started_ = true;
        getrusage(RUSAGE_SELF, &from_);
    }
    /// Marks the loop started on a thread that does not measure.
    void skip() { started_ = true; }
    void report(benchmark::State& state, double calls) const
    {
        if (!started_ || calls <= 0) {
            return;
        }
        rusage to{};
        getrusage(RUSAGE_SELF, &to);
        const auto micros = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
        };
        const double switches = static_cast<double>((to.ru_nvcsw - from_.ru_nvcsw) + (to.ru_nivcsw - from_.ru_nivcsw));
        const double cpu = micros(to.ru_utime) - micros(from_.ru_utime) + micros(to.ru_stime) - micros(from_.ru_stime);
        state.counters["switches_per_call"] = switches / calls;
        state.counters["cpu_us_per_call"] = cpu / calls;
    }

private:
    bool started_ = false;
    rusage from_{};
};

// The calling thread's own CPU time in microseconds: a load program thread's, to tell its share apart.
double threadCpuMicros()
{
    rusage own{};
    getrusage(RUSAGE_THREAD, &own);
    const auto micros = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return micros(own.ru_utime) + micros(own.ru_stime);
}

// Sections of roughly the game's size: 24 heroes with skills, 40 weapons, 30 symbols, 20 relics.
Json section(int dataType)
{
    switch (dataType) {
    case 1: {
        Json common = Json::object();
        for (int i = 0; i < 50; ++i) {
            common[join({"Field", std::to_string(i)})] = i * 1.5;
        }
        common["list_Drawlots"] = Json::array();
        for (int i = 0; i < 4; ++i) {
            common["list_Drawlots"].push_back({{"ADTime", "2025-01-01T00:00:00Z"}, {"DrawlotsTicket", 0}});
        }
        return common;
    }
    case 2: {
        Json heroes = Json::array();
        for (int i = 1; i <= 24; ++i) {
            Json skills = Json::object();
            for (int s = 0; s < 4; ++s) {
                skills[join({"Skill_", std::to_string(i), "_", std::to_string(s)})] = {{"Level", s + 1}};
            }
            heroes.push_back({{"CardIndex", i}, {"Level", 30}, {"TranscendLevel", 1}, {"Amount", 3.0}, {"Equip", i < 4},
                              {"Obtained", true}, {"AutoJoin", false}, {"Skills", skills}});
        }
        return heroes;
    }
    case 3:
    case 4:
    case 5: {
        Json items = Json::object();
        const int count = dataType == 3 ? 40 : dataType == 4 ? 30 : 20;
        for (int i = 0; i < count; ++i) {
            items[join({"Item_", std::to_string(i)})] = {{"EquipmentID", join({"Item_", std::to_string(i)})}, {"Level", 1},
                                                  {"MaxLevel", 100}, {"Amount", 0.0}, {"Obtained", false}};
        }
        return items;
    }
    case 7:
    case 11:
        return Json::array();
    default:
        return {{"Section", dataType}, {"Padding", std::string(400, 'x')}};
    }
}

// One benchmark thread saving the hero section (about 6 KB) as its own player; returns the body size.
size_t saveLoop(benchmark::State& state, const Rig& rig, const char* credentialPrefix)
{
    const std::string token =
        rig.login(*rig.client(), join({credentialPrefix, std::to_string(state.thread_index()), "-0001"}));
    const std::string body =
        Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 2}, {"Data", section(2)}}}}.dump();
    const std::string request = RawClient::request("/Client/ExecuteFunction", token, body);
    RawClient client(rig.port);
    ProcessUsage usage;
    double clientFrom = 0;
    for (auto _ : state) {
        if (!usage.started()) {
            clientFrom = threadCpuMicros();
            if (state.thread_index() == 0) {
                usage.start();
            } else {
                usage.skip();
            }
        }
        if (client.call(request) != 200) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Summed over the threads (each runs as many iterations): the load program's own share of cpu_us_per_call.
    state.counters["client_cpu_us_per_call"] =
        (threadCpuMicros() - clientFrom) / std::max(1.0, static_cast<double>(state.iterations()) * state.threads());
    if (state.thread_index() == 0) {
        usage.report(state, static_cast<double>(state.iterations()) * state.threads());
    }
    return body.size();
}

void BM_SaveOverHttp(benchmark::State& state)
{
    static Rig rig;
    const size_t bytes = saveLoop(state, rig, "bench-secret-save-");
    // Counters are summed over the threads: one of them gives the size.
    if (state.thread_index() == 0) {
        state.counters["body_bytes"] = static_cast<double>(bytes);
    }
}
BENCHMARK(BM_SaveOverHttp)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(4)->Threads(16);

// The lightest authenticated call over HTTP: the round trip's own cost.
void BM_GetTimeOverHttp(benchmark::State& state)
{
    static Rig rig;
    const std::string token =
        rig.login(*rig.client(), join({"bench-secret-time-", std::to_string(state.thread_index()), "-0001"}));
    const std::string request = RawClient::request("/Client/GetTime", token, "{}");
    RawClient client(rig.port);
    for (auto _ : state) {
        if (client.call(request) != 200) {
            state.SkipWithError("call failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTimeOverHttp)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(16);

// The same save called on the service in-process, without HTTP: the service's and the storage's share.
void BM_SaveInProcess(benchmark::State& state)
{
    static Rig rig;
    auto client = rig.client();
    server::ServiceRequest call;
    call.route = "/Client/ExecuteFunction";
    call.sessionToken =
        rig.login(*client, join({"bench-secret-direct-", std::to_string(state.thread_index()), "-0001"}));
    call.body =
        Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 2}, {"Data", section(2)}}}}.dump();
    for (auto _ : state) {
        if (rig.service->handle(call).status != 200) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveInProcess)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(4)->Threads(16);

// The one-pass read of a save body (Data taken out compact), the largest share of a save's own work
// outside the storage: of the Common section (an object of many keys) and of the hero section.
void BM_DetachSaveBody(benchmark::State& state)
{
    const int dataType = static_cast<int>(state.range(0));
    const std::string body =
        Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", dataType}, {"Data", section(dataType)}}}}
            .dump();
    for (auto _ : state) {
        auto read = server::JsonText::detach(body, 64, "FunctionParameter", "Data");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_DetachSaveBody)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same body parsed into a document by the JSON library, for comparison.
void BM_ParseSaveBodyWithLibrary(benchmark::State& state)
{
    const std::string body =
        Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 2}, {"Data", section(2)}}}}.dump();
    for (auto _ : state) {
        auto read = Json::parse(body);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ParseSaveBodyWithLibrary)->Unit(benchmark::kMicrosecond);

// Four savers while `range(0)` other clients log in, `range(1)` log-ins per second between them (0:
// without pause). Each log-in makes a new account, so every one pays the credential hash.
void BM_SaveDuringLoginBurst(benchmark::State& state)
{
    static Rig rig;
    static std::atomic<bool> bursting{false};
    static std::atomic<long> logins{0};
    static std::vector<std::thread> burst;
    if (state.thread_index() == 0) {
        logins = 0;
        bursting = true;
        const auto clients = state.range(0);
        const auto perSecond = state.range(1);
        for (int b = 0; b < clients; ++b) {
            burst.emplace_back([b, clients, perSecond] {
                auto c = rig.client();
                const auto begin = std::chrono::steady_clock::now();
                for (long n = 0; bursting; ++n) {
                    if (perSecond > 0) {
                        const std::chrono::microseconds due(n * clients * 1'000'000 / perSecond);
                        std::this_thread::sleep_until(begin + due);
                    }
                    const Json body = {{"Credential", join({"bench-burst-", std::to_string(b), "-", std::to_string(n),
                                                            "-", std::to_string(logins.load()), "-abcdef"})}};
                    const auto r = c->Post(server::Service::LoginRoute, body.dump(), "application/json");
                    if (r && r->status == 200) {
                        ++logins;
                    }
                }
            });
        }
    }
    const auto start = std::chrono::steady_clock::now();
    saveLoop(state, rig, "bench-secret-burst-saver-");
    if (state.thread_index() == 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bursting = false;
        for (std::thread& t : burst) {
            t.join();
        }
        burst.clear();
        state.counters["logins_per_s"] = static_cast<double>(logins.load()) / seconds;
    }
}
BENCHMARK(BM_SaveDuringLoginBurst)->Args({0, 0})->Args({4, 100})->Args({4, 0})->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(4);

void BM_GetUserInfoRoundTrip(benchmark::State& state)
{
    Rig rig;
    auto client = rig.client();
    const std::string token = rig.login(*client, "bench-secret-download-0001");
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, token}};
    for (int dataType = 1; dataType <= 12; ++dataType) {
        client->Post("/Client/ExecuteFunction", headers,
                     Json{{"FunctionName", "Set_UserInfo"},
                          {"FunctionParameter", {{"DataType", dataType}, {"Data", section(dataType)}}}}
                         .dump(),
                     "application/json");
    }
    const std::string body = Json{{"FunctionName", "Get_UserInfo"}}.dump();
    size_t bytes = 0;
    for (auto _ : state) {
        const auto r = client->Post("/Client/ExecuteFunction", headers, body, "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("download failed");
            break;
        }
        bytes = r->body.size();
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GetUserInfoRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 1,000,000 players on "WeeklyPvP" with values 0..9,999 (many ties), made straight in the storage; the
// viewer itself has no value, so around the viewer is the off-board case.
struct BigBoard {
    Rig rig;
    std::unique_ptr<httplib::Client> client;
    std::string token;
    std::string ids[3];
    static constexpr int Players = 1'000'000;

    BigBoard()
    {
        client = rig.client();
        token = rig.login(*client, "bench-secret-board-viewer-01");
        client->Post("/Client/GetTime", {{server::HttpServer::TokenHeader, token}}, "{}", "application/json");
        // In batches: one transaction of a million random-order rows would spill its pages to the log again and again.
        constexpr int Batch = 20'000;
        for (int from = 0; from < Players; from += Batch) {
            rig.storage->transact([from](server::StorageTransaction& tx) {
                for (int i = from; i < from + Batch; ++i) {
                    char text[64];
                    server::PlayerRecord player;
                    std::snprintf(text, sizeof text, "P%d", 1'000'000 + i);
                    player.id = text;
                    player.credentialLookup = player.id;
                    player.credentialSalt = "-";
                    player.credentialHash = "-";
                    std::snprintf(text, sizeof text, "Player%d|1|501|1", i);
                    player.displayName = text;
                    tx.insertPlayer(player);
                    tx.putStat("WeeklyPvP", 1, player.id, (i * 7919) % 10'000, i + 1);
                }
            });
        }
        rig.storage->transact([this](server::StorageTransaction& tx) {
            // At the top, in the middle and at the bottom of the board.
            ids[0] = tx.statPage("WeeklyPvP", 1, 0, 1).front().playerId;
            ids[1] = tx.statPage("WeeklyPvP", 1, Players / 2, 1).front().playerId;
            ids[2] = tx.statPage("WeeklyPvP", 1, Players - 1, 1).front().playerId;
        });
    }
};

BigBoard& bigBoard()
{
    static BigBoard board;
    return board;
}

// Arg 0, 1, 2: a player at the top, in the middle, at the bottom; arg 3: the viewer, who is not on the board.
void BM_AroundPlayer1M(benchmark::State& state)
{
    BigBoard& board = bigBoard();
    Json request = {{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 100}};
    if (state.range(0) < 3) {
        request["PlayerId"] = board.ids[state.range(0)];
    }
    const std::string call = RawClient::request("/Client/GetLeaderboardAroundPlayer", board.token, request.dump());
    RawClient client(board.rig.port);
    for (auto _ : state) {
        if (client.call(call) != 200) {
            state.SkipWithError("around failed");
            break;
        }
    }
}
BENCHMARK(BM_AroundPlayer1M)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arg: the start position; the last is the board's end less 100.
void BM_Page1M(benchmark::State& state)
{
    BigBoard& board = bigBoard();
    const std::string call = RawClient::request(
        "/Client/GetLeaderboard", board.token,
        Json{{"StatisticName", "WeeklyPvP"}, {"StartPosition", state.range(0)}, {"MaxResultsCount", 100}}.dump());
    RawClient client(board.rig.port);
    for (auto _ : state) {
        if (client.call(call) != 200) {
            state.SkipWithError("page failed");
            break;
        }
    }
}
BENCHMARK(BM_Page1M)->Arg(0)->Arg(BigBoard::Players - 100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- SQLite against PostgreSQL ---

// The PostgreSQL server's base URI (postgresql://USER@HOST:PORT/), or empty.
std::string benchServer()
{
    const char* base = std::getenv("GAME_BENCH_PG");
    return base != nullptr ? base : "";
}

// A new database on the benchmark's PostgreSQL server; its URI.
std::string freshPgDatabase()
{
    const std::string name = join({"bench_", server::Secrets::randomHex(6)});
    server::PgConnection(join({benchServer(), "postgres"})).exec(join({"CREATE DATABASE ", name}));
    return join({benchServer(), name});
}

// Arg 0: one service on SQLite; 1: one service on PostgreSQL; 2: two services (each its own
// connection, rank index and HTTP server, as two processes have) on one PostgreSQL database, the
// clients split between them. Each client saves the hero section as its own player.
// The services of one kind, made on first use and kept for every thread count.
const std::vector<std::unique_ptr<Rig>>& storageRigs(int kind)
{
    static std::mutex mutex;
    static std::map<int, std::vector<std::unique_ptr<Rig>>> made;
    const std::lock_guard lock(mutex);
    auto& rigs = made[kind];
    if (rigs.empty()) {
        const std::string database = kind > 0 ? freshPgDatabase() : std::string();
        for (int i = 0; i < (kind == 2 ? 2 : 1); ++i) {
            rigs.push_back(std::make_unique<Rig>(database));
        }
    }
    return rigs;
}

void BM_SaveByStorage(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    if (kind > 0 && benchServer().empty()) {
        state.SkipWithError("GAME_BENCH_PG names no PostgreSQL server");
        return;
    }
    const auto& rigs = storageRigs(kind);
    const Rig& rig = *rigs[static_cast<size_t>(state.thread_index()) % rigs.size()];
    saveLoop(state, rig, join({"bench-secret-storage-", std::to_string(kind), "-"}).c_str());
    if (state.thread_index() == 0) {
        if (auto* pg = dynamic_cast<server::PgStorage*>(rig.storage.get())) {
            state.counters["conflict_retries"] = static_cast<double>(pg->retries());
        }
    }
}
BENCHMARK(BM_SaveByStorage)
    ->ArgsProduct({{0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(4)
    ->Threads(16)
    ->MinTime(2.0);

// The board of BigBoard (1,000,000 players, values with many ties) on PostgreSQL, made with set-based
// statements (a million calls would take minutes), then read by a second storage as a restarted
// process would: its rank index is rebuilt from the table.
struct BigPgBoard {
    std::string database = freshPgDatabase();
    std::unique_ptr<Rig> rig;
    std::unique_ptr<httplib::Client> client;
    std::string token;
    std::string middle;

    BigPgBoard()
    {
        { server::PgStorage migrate(database); }
        server::PgConnection db(database);
        db.exec("INSERT INTO players(id, credential_lookup, credential_salt, credential_hash, created_ms, display_name) "
                "SELECT 'P' || (1000000 + i), 'P' || (1000000 + i), '-', '-', 0, 'Player' || i || '|1|501|1' "
                "FROM generate_series(0, 999999) AS i");
        db.exec("INSERT INTO stats(board, version, player_id, value, seq, change) "
                "SELECT 'WeeklyPvP', 1, 'P' || (1000000 + i), (i::bigint * 7919) % 10000, i + 1, i + 1 "
                "FROM generate_series(0, 999999) AS i");
        db.exec("INSERT INTO stat_boards(board, version) VALUES('WeeklyPvP', 1)");
        db.exec("UPDATE counters SET value = 1000000 WHERE name = 'stat_change'");
        db.exec("INSERT INTO meta(key, value) VALUES('stat_seq', '1000000')");
        db.exec("ANALYZE");
        rig = std::make_unique<Rig>(database);
        client = rig->client();
        token = rig->login(*client, "bench-secret-board-viewer-01");
        client->Post("/Client/GetTime", {{server::HttpServer::TokenHeader, token}}, "{}", "application/json");
        rig->storage->transact([this](server::StorageTransaction& tx) {
            middle = tx.statPage("WeeklyPvP", 1, BigBoard::Players / 2, 1).front().playerId;
        });
    }
};

// Arg 0: SQLite; 1: PostgreSQL. 100 entries around a player in the middle of the board.
void BM_AroundPlayer1MByStorage(benchmark::State& state)
{
    if (state.range(0) == 1 && benchServer().empty()) {
        state.SkipWithError("GAME_BENCH_PG names no PostgreSQL server");
        return;
    }
    httplib::Client* client = nullptr;
    std::string token;
    std::string middle;
    if (state.range(0) == 0) {
        BigBoard& board = bigBoard();
        client = board.client.get();
        token = board.token;
        middle = board.ids[1];
    } else {
        static BigPgBoard board;
        client = board.client.get();
        token = board.token;
        middle = board.middle;
    }
    const std::string body = Json{{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 100}, {"PlayerId", middle}}.dump();
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, token}};
    for (auto _ : state) {
        const auto r = client->Post("/Client/GetLeaderboardAroundPlayer", headers, body, "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("around failed");
            break;
        }
    }
}
BENCHMARK(BM_AroundPlayer1MByStorage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The weekly roll-over of the 1,000,000-player board while another client keeps calling (saves, reads
// around a player, downloads); then a participant's first call, which settles it. Runs last: it ends
// the big board's week.
void BM_WeeklyRollOver1M(benchmark::State& state)
{
    BigBoard& board = bigBoard();
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, board.token}};
    board.client->Post("/Client/UpdateStatistic", headers, Json{{"StatisticName", "WeeklyPvP"}, {"Value", 1000}}.dump(),
                       "application/json");
    std::atomic<bool> running{true};
    std::atomic<long long> longestMicros{0};
    std::atomic<long> calls{0};
    std::thread meanwhile([&] {
        auto c = board.rig.client();
        const std::string bodies[] = {
            Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 2}, {"Data", section(2)}}}}.dump(),
            Json{{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 100}, {"PlayerId", board.ids[1]}}.dump(),
            Json{{"FunctionName", "Get_UserInfo"}}.dump()};
        const char* routes[] = {"/Client/ExecuteFunction", "/Client/GetLeaderboardAroundPlayer", "/Client/ExecuteFunction"};
        for (int n = 0; running; ++n) {
            const auto t0 = std::chrono::steady_clock::now();
            c->Post(routes[n % 3], headers, bodies[n % 3], "application/json");
            const long long us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
            long long seen = longestMicros.load();
            while (us > seen && !longestMicros.compare_exchange_weak(seen, us)) {
            }
            ++calls;
        }
    });
    double rollMillis = 0;
    double settleMillis = 0;
    for (auto _ : state) {
        server::Operator op(*board.rig.storage, server::ServiceConfig{});
        const auto t0 = std::chrono::steady_clock::now();
        op.run({"weekly", "rollover"}, server::WireTime::systemNow());
        const auto t1 = std::chrono::steady_clock::now();
        board.client->Post("/Client/ExecuteFunction", headers, Json{{"FunctionName", "Get_UserInfo"}}.dump(),
                           "application/json");
        const auto t2 = std::chrono::steady_clock::now();
        rollMillis = std::chrono::duration<double, std::milli>(t1 - t0).count();
        settleMillis = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    running = false;
    meanwhile.join();
    state.counters["rollover_ms"] = rollMillis;
    state.counters["first_settling_call_ms"] = settleMillis;
    state.counters["longest_call_meanwhile_ms"] = static_cast<double>(longestMicros.load()) / 1000.0;
    state.counters["calls_meanwhile"] = static_cast<double>(calls.load());
}
BENCHMARK(BM_WeeklyRollOver1M)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
