#pragma once
// A real service on a temporary database (SQLite, or PostgreSQL in the "pg." run) behind HTTP on an
// ephemeral loopback port, with a clock the test sets, and small helpers to call it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "PgTestSupport.h"
#include "engine/testing/WorldTest.h"
#include "server/HttpServer.h"
#include "server/Operator.h"
#include "server/PgStorage.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"
#include "server/WireTime.h"

namespace server::testing {

using Json = nlohmann::ordered_json;

/// An HTTP answer read as JSON (null when the body is not JSON).
struct Answer {
    int status = 0;
    Json body;
    /// The "data" member of a success (null when absent).
    Json data() const { return body.is_object() ? body.value("data", Json()) : Json(); }
};

/// A player logged in over HTTP.
struct Player {
    std::string id;
    std::string token;
};

class ServerFixture : public ::testing::Test {
protected:
    /// 2025-01-01T12:00:00Z, a Wednesday.
    static constexpr std::int64_t StartMillis = 1'735'732'800'000;

    ServerFixture() { startServer(); }
    ~ServerFixture() override { stopServer(); }

    void startServer(ServiceConfig config = {})
    {
        config.couponAccessKey = "0123456789abcdef";
        config_ = config;
        if (onPostgres()) {
            if (!database_) {
                database_ = std::make_unique<PgTestDatabase>();
            }
            storage_ = std::make_unique<PgStorage>(database_->uri());
        } else {
            storage_ = std::make_unique<SqliteStorage>(folder_.path() / "server.sqlite3");
        }
        service_ = std::make_unique<Service>(*storage_, config, R"({"ServerStatus":{"ServerStatus":"0"},"ChatTip":[]})");
        service_->setClock([this] { return now_.load(); });
        http_ = std::make_unique<HttpServer>(*service_, "127.0.0.1", 4);
        port_ = http_->bind(0);
        ASSERT_GT(port_, 0);
        http_->start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
    }

    void stopServer()
    {
        client_.reset();
        if (http_) {
            http_->stop();
        }
        http_.reset();
        service_.reset();
        storage_.reset();
    }

    /// Posts `body` (a JSON text) to `route` with an optional session token.
    Answer post(const std::string& route, const std::string& body, const std::string& token = "")
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace(HttpServer::TokenHeader, token);
        }
        const auto result = client_->Post(route, headers, body, "application/json");
        Answer answer;
        if (!result) {
            ADD_FAILURE() << "no HTTP answer for " << route;
            return answer;
        }
        answer.status = result->status;
        answer.body = Json::parse(result->body, nullptr, false);
        return answer;
    }

    Answer post(const std::string& route, const Json& body, const std::string& token = "")
    {
        return post(route, body.dump(), token);
    }

    Player login(const std::string& credential)
    {
        const Answer answer = post(Service::LoginRoute, Json{{"Credential", credential}});
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return {answer.data().value("PlayerId", ""), answer.data().value("SessionToken", "")};
    }

    /// Runs a server-side function; returns the whole data object ({FunctionResult} or {Error}).
    Json function(const Player& player, const std::string& name, const Json& argument = nullptr)
    {
        Json body = {{"FunctionName", name}, {"RecordEvent", true}};
        if (!argument.is_null()) {
            body["FunctionParameter"] = argument;
        }
        const Answer answer = post("/Client/ExecuteFunction", body, player.token);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.data();
    }

    Json save(const Player& player, int dataType, const Json& data)
    {
        return function(player, "Set_UserInfo", {{"DataType", dataType}, {"Data", data}});
    }

    /// The player's document as Get_UserInfo returns it, or null when it has none.
    Json document(const Player& player)
    {
        const Json result = function(player, "Get_UserInfo")["FunctionResult"];
        const Json& entries = result["GetUserReadOnlyData"];
        if (!entries.contains("UserInfo")) {
            return nullptr;
        }
        return Json::parse(entries["UserInfo"]["Value"].get<std::string>());
    }

    OperatorResult command(const std::vector<std::string>& words)
    {
        Operator op(*storage_, config_);
        return op.run(words, now_.load());
    }

    /// Every row of every table, in a fixed order: equal texts mean an unchanged database.
    std::string fingerprint()
    {
        if (database_) {
            return database_->rows({"meta", "players", "sessions", "members", "title_data", "stats", "stat_boards",
                                    "mail", "coupons", "coupon_uses", "push_tokens", "counters"});
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder_.path() / "server.sqlite3").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        for (const char* table : {"meta", "players", "sessions", "members", "title_data", "stats", "mail", "coupons",
                                  "coupon_uses", "coupon_grants", "push_tokens", "stat_totals",
                                  "stat_values"}) {
            const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
            out += table;
            out += ":";
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const auto* text = sqlite3_column_text(statement, c);
                    out += text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
                    out += "|";
                }
                out += "\n";
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return out;
    }

    engine::testing::TempFolder folder_;
    ServiceConfig config_;
    std::atomic<std::int64_t> now_{StartMillis};
    /// The test's own PostgreSQL database (PostgreSQL run only); outlives the storage on it.
    std::unique_ptr<PgTestDatabase> database_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = -1;
};

}  // namespace server::testing
