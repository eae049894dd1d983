#pragma once
// Starts helper programs (the desktop's opener) without a shell and reaps them later.

#include <string>
#include <vector>

#include <sys/types.h>

namespace services {

/// Starts programs with an argument vector (never through a shell), standard input from /dev/null,
/// and collects their exit without blocking the frame.
class ProcessLauncher {
public:
    ProcessLauncher() = default;
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    /// Starts argv[0] (looked up on PATH) with the other elements as its arguments, each passed as it
    /// is. False when it could not be started. [Limit: argv not empty]
    bool start(const std::vector<std::string>& argv);
    /// Collects the programs that have ended; never blocks.
    void reap();
    /// Waits until every started program has ended (tests, shutdown).
    void waitAll();
    /// Number of started programs not yet collected.
    int running() const { return static_cast<int>(children_.size()); }

private:
    std::vector<pid_t> children_;
};

}  // namespace services
