#pragma once
// A game_server in a child process on a given database, for tests that kill it or run several.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/HttpServer.h"
#include "server/OpenStorage.h"
#include "server/Service.h"

namespace server::testing {

// The server program beside this test's build folder (build/tests/test_server -> build/app/game_server).
inline std::filesystem::path serverProgram()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const auto program = self.parent_path().parent_path() / "app" / "game_server";
    return std::filesystem::exists(program) ? program : std::filesystem::path();
}

// Reads the child's first line ("listening on HOST:PORT", 30 s at most) from `fd`, closes it and returns
// the port; -1 when no such line came.
inline int readListeningPort(int fd)
{
    std::string text;
    pollfd poller{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&poller, 1, 30'000) > 0) {
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    const size_t colon = text.rfind(':');
    return colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
}

// Starts the server on `database` in a child process: the program when it is built, else the
// server library in a forked child. Returns the child's id and sets `port`. The program's stderr goes
// to `errorLog` when one is named, and `extra` follows its other arguments.
inline pid_t startChild(const std::string& database, int& port, const std::filesystem::path& errorLog = {},
                        const std::vector<std::string>& extra = {})
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const std::filesystem::path program = serverProgram();
    // Made before the fork: a child of a process with threads must not allocate.
    std::vector<std::string> words = {program.string(), "--db", database, "--port", "0"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> args;
    for (std::string& word : words) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!program.empty()) {
            dup2(fds[1], STDOUT_FILENO);
            if (!errorLog.empty()) {
                const int fd = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
                    _exit(126);
                }
            }
            // The test's own sockets stay the test's: a child holding one would keep it open.
            close_range(3, ~0U, 0);
            execv(program.c_str(), args.data());
            _exit(127);
        }
        const std::unique_ptr<Storage> storage = openStorage(database);
        Service service(*storage, ServiceConfig{});
        HttpServer http(service, "127.0.0.1", 4);
        const std::string line = "listening on 127.0.0.1:" + std::to_string(http.bind(0)) + "\n";
        if (write(fds[1], line.data(), line.size()) < 0) {
            _exit(1);
        }
        http.serve();
        _exit(0);
    }
    close(fds[1]);
    port = readListeningPort(fds[0]);
    return pid;
}

}  // namespace server::testing
