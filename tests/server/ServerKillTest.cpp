// A server process killed in the middle of a burst of saves leaves a database in which every
// document is whole and every acknowledged save is kept.

#include <signal.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "server/Documents.h"
#include "server/Secrets.h"

namespace server::testing {
namespace {

TEST(ServerKillTest, AKilledServerLeavesEveryDocumentWhole)
{
    engine::testing::TempFolder folder;
    const auto database = folder.path() / "killed.sqlite3";
    int port = -1;
    const pid_t child = startChild(database.string(), port);
    ASSERT_GT(child, 0);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    std::vector<std::string> tokens;
    for (int i = 0; i < 4; ++i) {
        const Json login = {{"Credential", "install-secret-kill-" + std::to_string(1000 + i)}};
        const auto answer = client.Post(Service::LoginRoute, login.dump(), "application/json");
        ASSERT_TRUE(answer);
        tokens.push_back(Json::parse(answer->body)["data"]["SessionToken"]);
    }

    std::mutex mutex;
    std::condition_variable progress;
    int acknowledged = 0;
    std::vector<std::int64_t> lastAck(tokens.size(), -1);
    const auto burst = [&](size_t who) {
        httplib::Client own("127.0.0.1", port);
        own.set_keep_alive(true);
        own.set_tcp_nodelay(true);
        const std::string padding(4000, static_cast<char>('a' + who));
        for (std::int64_t i = 0;; ++i) {
            const int dataType = 1 + static_cast<int>(i % 12);
            const Json data = dataType == 2 || dataType == 7 || dataType == 11
                                  ? Json::array({i, padding})
                                  : Json{{"i", i}, {"pad", padding}};
            const Json body = {{"FunctionName", "Set_UserInfo"},
                               {"FunctionParameter", {{"DataType", dataType}, {"Data", data}, {"Revision", i}}}};
            const auto answer = own.Post("/Client/ExecuteFunction", {{HttpServer::TokenHeader, tokens[who]}},
                                         body.dump(), "application/json");
            if (!answer || answer->status != 200) {
                return;
            }
            const std::lock_guard lock(mutex);
            lastAck[who] = i;
            ++acknowledged;
            progress.notify_all();
        }
    };
    std::vector<std::thread> savers;
    for (size_t who = 0; who < tokens.size(); ++who) {
        savers.emplace_back(burst, who);
    }
    {
        std::unique_lock lock(mutex);
        progress.wait_for(lock, std::chrono::seconds(60), [&] { return acknowledged >= 400; });
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (std::thread& saver : savers) {
        saver.join();
    }
    ASSERT_GE(acknowledged, 400);

    SqliteStorage storage(database);
    int documents = 0;
    storage.transact([&](StorageTransaction& tx) {
        for (size_t who = 0; who < tokens.size(); ++who) {
            const auto session = tx.sessionPlayer(Secrets::sha256Hex(tokens[who]), 0);
            ASSERT_TRUE(session.has_value());
            const std::vector<MemberRecord> members = tx.members(*session);
            const auto text = Documents::assemble(members, false);
            ASSERT_TRUE(text.has_value());
            const Json document = Json::parse(*text, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << "document of saver " << who << " does not parse";
            ++documents;
            std::int64_t newest = -1;
            for (const MemberRecord& member : members) {
                ASSERT_FALSE(Json::parse(member.value, nullptr, false).is_discarded());
                newest = std::max(newest, member.revision.value_or(-1));
            }
            EXPECT_GE(newest, lastAck[who]) << "an acknowledged save of saver " << who << " was lost";
        }
    });
    EXPECT_EQ(documents, static_cast<int>(tokens.size()));
}

}  // namespace
}  // namespace server::testing
