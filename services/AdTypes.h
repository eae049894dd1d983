#pragma once
// Plain data shared by the three rewarded-advert networks and their stand-ins.

#include <string>

namespace services {

/// Why an advert could not load or show.
struct AdError {
    int code = 0;
    std::string message;
};

/// What a scripted stand-in advert does once shown.
enum class AdOutcome {
    Watched,  ///< played to its end; the network reports the reward
    Skipped,  ///< closed by the player before its end; no reward
    Failed,   ///< could not be played; no reward
};

/// On which thread a stand-in network calls back.
enum class CallbackDelivery {
    MainThread,    ///< inline, at the start of a frame
    WorkerThread,  ///< on the services' worker thread (as the real networks may); the frame waits for it, so a callback must never wait for the main thread
};

/// How long a stand-in advert takes, in seconds of the world's monotonic clock.
struct AdTimings {
    /// From a load request to its loaded or failed event. [Limit: >= 0]
    double loadSeconds = 1.0;
    /// Length of a watched advert, from its start to its reward. [Limit: >= 0]
    double advertSeconds = 5.0;
    /// When a skipped advert is closed, after its start. [Limit: >= 0]
    double skipSeconds = 2.0;
    /// When a failing advert reports its failure, after the show request. [Limit: >= 0]
    double failSeconds = 0.5;
    /// Network C: wait before loading a placement again after a failed load. [Limit: >= 0]
    double retrySeconds = 10.0;
};

}  // namespace services
