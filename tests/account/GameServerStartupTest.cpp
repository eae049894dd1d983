// The whole start-up against a separately started game_server on a free loopback port.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AccountTestSupport.h"
#include "account/MainToSplash.h"
#include "engine/core/Resources.h"
#include "tests/server/ServerProcess.h"
#include "tests/services/BackendFrames.h"

namespace {

/// A game_server child process on port 0 (the system picks a free one); stopped when this goes.
class ServerProcess {
public:
    // Starts the child with its standard output on a pipe and learns the chosen port from that
    // output. If the pipe cannot be made, both members stay at -1 and the test stops at its check
    // of the port.
    ServerProcess(const std::filesystem::path& program, const std::filesystem::path& database,
                  const std::filesystem::path& settings)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            dup2(fds[1], STDOUT_FILENO);
            execl(program.c_str(), program.c_str(), "--db", database.c_str(), "--settings", settings.c_str(), "--port",
                  "0", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves the forked copy at once, without running
            // the exit handlers or flushing the buffers it shares with the test program.
            _exit(127);
        }
        // The parent has to give up its copy of the write end. Otherwise the pipe would never
        // report its end if the child died before printing a port.
        close(fds[1]);
        // It says "listening on 127.0.0.1:PORT" once it is bound.
        port_ = server::testing::readListeningPort(fds[0]);
    }
    ~ServerProcess()
    {
        // The check matters because kill with -1 would signal every process this user may signal.
        // waitpid then collects the child so that no zombie remains.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

class GameServerStartupTest : public accounttest::AccountTest {};

TEST_F(GameServerStartupTest, TheGameReachesTouchToStartOverHttp)
{
    const std::filesystem::path program = server::testing::serverProgram();
    if (program.empty()) {
        GTEST_SKIP() << "game_server is not built";
    }
    // Declared before the server, so it is destroyed after it: the child is gone before the folder
    // with its database is removed.
    engine::testing::TempFolder folder;
    const ServerProcess server(program, folder.path() / "backend.sqlite3",
                               world().resources().assetsFolder() / "server" / "settings.json");
    ASSERT_GT(server.port(), 0);
    // The transport is chosen before this test first asks for the back-end or loads the splash.
    world().settings().set("BackendTransport", "http");
    world().settings().set("BackendUrl", "http://127.0.0.1:" + std::to_string(server.port()));

    MainToSplash::RegisterScene(world());
    world().loadScene(MainToSplash::SceneName);
    services::Backend& backend = services::Services::of(world()).backend();
    int frames = 0;
    while (frames < 2000 && !MainToSplash::Instance()->TouchToStartShown()) {
        services::testing::AnswerFrames(world());
        ++frames;
    }
    // Without this check a run on the embedded transport, which the splash uses by default, could
    // pass unnoticed.
    EXPECT_EQ(backend.transportName(), "http");
    EXPECT_TRUE(MainToSplash::Instance()->TouchToStartShown()) << (errorLines().empty() ? "" : errorLines().back());
    EXPECT_TRUE(backend.isLoggedIn());
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
