/*
 * Starts programs with posix_spawnp and keeps their process ids until waitpid has collected them.
 * start() adds an id, reap() drops those that have ended, and waitAll() blocks for the rest.
 */
#include "services/ProcessLauncher.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace services {

// Collects only what has already ended; a program still running is not waited for, so call
// waitAll() first where that matters.
ProcessLauncher::~ProcessLauncher()
{
    reap();
}

bool ProcessLauncher::start(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv.front().empty()) {
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument array must end with a null pointer; the others point into argv, which outlives
    // the call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return false;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    children_.push_back(pid);
    return true;
}

void ProcessLauncher::reap()
{
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       const pid_t done = ::waitpid(pid, &status, WNOHANG);
                                       // ECHILD means there is no such child left to collect, so
                                       // the id is dropped too; 0 means still running and keeps
                                       // it.
                                       return done == pid || (done < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

void ProcessLauncher::waitAll()
{
    for (const pid_t pid : children_) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace services
