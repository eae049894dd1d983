// A server process killed in the middle of a burst of saves leaves a database in which every
// document is whole and every acknowledged save is kept.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ServerTestSupport.h"
#include "server/Documents.h"
#include "server/Secrets.h"

namespace server::testing {
namespace {

// The server program beside this test's build folder (build/tests/test_server -> build/app/game_server).
std::filesystem::path serverProgram()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const auto program = self.parent_path().parent_path() / "app" / "game_server";
    return std::filesystem::exists(program) ? program : std::filesystem::path();
}

// Starts the server on `database` in a child process: the program when it is built, else the
// server library in a forked child. Returns the child's id and sets `port`.
pid_t startChild(const std::filesystem::path& database, int& port)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const std::filesystem::path program = serverProgram();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!program.empty()) {
            dup2(fds[1], STDOUT_FILENO);
            execl(program.c_str(), program.c_str(), "--db", database.c_str(), "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        SqliteStorage storage(database);
        Service service(storage, ServiceConfig{});
        HttpServer http(service, "127.0.0.1", 4);
        const std::string line = "listening on 127.0.0.1:" + std::to_string(http.bind(0)) + "\n";
        if (write(fds[1], line.data(), line.size()) < 0) {
            _exit(1);
        }
        http.serve();
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    pollfd poller{fds[0], POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&poller, 1, 30'000) > 0) {
        char buffer[256];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    const size_t colon = text.rfind(':');
    port = colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
    return pid;
}

TEST(ServerKillTest, AKilledServerLeavesEveryDocumentWhole)
{
    engine::testing::TempFolder folder;
    const auto database = folder.path() / "killed.sqlite3";
    int port = -1;
    const pid_t child = startChild(database, port);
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
