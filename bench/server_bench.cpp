// Back-end service figures: saves per second over HTTP loopback, the account download round trip,
// and the leaderboard around a player on a board of 100,000 players.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/WorldTest.h"
#include "server/HttpServer.h"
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
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<server::HttpServer> http;
    int port = -1;

    Rig()
    {
        storage = std::make_unique<server::SqliteStorage>(folder.path() / "bench.sqlite3");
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

void BM_SaveOverHttp(benchmark::State& state)
{
    static Rig rig;
    auto client = rig.client();
    const std::string token = rig.login(*client, join({"bench-secret-save-", std::to_string(state.thread_index()), "-0001"}));
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, token}};
    const std::string body =
        Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 2}, {"Data", section(2)}}}}.dump();
    for (auto _ : state) {
        const auto r = client->Post("/Client/ExecuteFunction", headers, body, "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_SaveOverHttp)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(4);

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

// 100,000 players on "WeeklyPvP" with values 0..9,999 (many ties), made straight in the storage.
struct BigBoard {
    Rig rig;
    std::unique_ptr<httplib::Client> client;
    std::string token;
    std::string ids[3];

    BigBoard()
    {
        client = rig.client();
        token = rig.login(*client, "bench-secret-board-viewer-01");
        client->Post("/Client/GetTime", {{server::HttpServer::TokenHeader, token}}, "{}", "application/json");
        rig.storage->transact([this](server::StorageTransaction& tx) {
            for (int i = 0; i < 100'000; ++i) {
                server::PlayerRecord player;
                player.id = join({"P", std::to_string(1'000'000 + i)});
                player.credentialLookup = player.id;
                player.credentialSalt = std::string(1, '-');
                player.credentialHash = player.credentialSalt;
                player.displayName = join({"Player", std::to_string(i), "|1|501|1"});
                tx.insertPlayer(player);
                tx.putStat("WeeklyPvP", 1, player.id, (i * 7919) % 10'000, i + 1);
            }
            // At the top, in the middle and at the bottom of the board.
            ids[0] = tx.statPage("WeeklyPvP", 1, 0, 1).front().playerId;
            ids[1] = tx.statPage("WeeklyPvP", 1, 50'000, 1).front().playerId;
            ids[2] = tx.statPage("WeeklyPvP", 1, 99'999, 1).front().playerId;
        });
    }
};

BigBoard& bigBoard()
{
    static BigBoard board;
    return board;
}

void BM_AroundPlayer100k(benchmark::State& state)
{
    BigBoard& board = bigBoard();
    const std::string body = Json{{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 100},
                                  {"PlayerId", board.ids[state.range(0)]}}
                                 .dump();
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, board.token}};
    for (auto _ : state) {
        const auto r = board.client->Post("/Client/GetLeaderboardAroundPlayer", headers, body, "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("around failed");
            break;
        }
    }
}
BENCHMARK(BM_AroundPlayer100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TopPage100k(benchmark::State& state)
{
    BigBoard& board = bigBoard();
    const std::string body = Json{{"StatisticName", "WeeklyPvP"}, {"StartPosition", 0}, {"MaxResultsCount", 100}}.dump();
    const httplib::Headers headers = {{server::HttpServer::TokenHeader, board.token}};
    for (auto _ : state) {
        const auto r = board.client->Post("/Client/GetLeaderboard", headers, body, "application/json");
        if (!r || r->status != 200) {
            state.SkipWithError("page failed");
            break;
        }
    }
}
BENCHMARK(BM_TopPage100k)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
