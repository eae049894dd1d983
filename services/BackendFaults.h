#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace services {

/// The back-end client's fault switch for tests. Main thread only; a call takes its faults when it
/// is made, and its answer still arrives from the frame loop like any other.
class BackendFaults {
public:
    /// The next `count` calls fail in transport with `report`, without reaching the service. [count >= 0]
    void failNextCalls(int count, std::string report = "simulated transport failure");
    /// The next `count` server-side function calls answer the script error {error, message} without
    /// reaching the service; other calls are not counted. [count >= 0]
    void scriptErrorNextFunctions(int count, std::string error = "SimulatedError",
                                  std::string message = "simulated script error");
    /// From now on each call fails in transport (without reaching the service) with probability `share`,
    /// drawn from a generator started at `seed`, so a run repeats. [share 0 (off) to 1]
    void failShareOfCalls(double share, std::uint32_t seed);
    /// Every answer arrives no earlier than `seconds` after its call, on the world's monotonic clock
    /// (0: as soon as it is ready). [Limit: >= 0]
    void setDelay(double seconds);
    /// Switches every fault off.
    void clear();

    /// The extra delay in seconds.
    double delaySeconds() const { return delaySeconds_; }

    /// What one call gets from the switch.
    struct Taken {
        bool transportFailure = false;
        bool scriptError = false;
        std::string report;
        std::string error;
        std::string message;
    };
    /// Takes the faults for one call (counting it down).
    Taken take(bool isFunction);

private:
    int failCalls_ = 0;
    std::string failReport_;
    int scriptErrors_ = 0;
    std::string scriptError_;
    std::string scriptMessage_;
    double delaySeconds_ = 0.0;
    double failShare_ = 0.0;
    std::mt19937 shareDraws_;
};

}  // namespace services
