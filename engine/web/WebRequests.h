#pragma once
// The worker threads behind web requests; joined when the world ends.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class WebRequest;

/// Runs web requests off the main thread and hands their replies back through World::post.
class WebRequests : public WorldSystem {
public:
    explicit WebRequests(World& world) : WorldSystem(world) {}
    ~WebRequests() override;

    /// Starts the request's work on a thread of its own.
    void start(const std::shared_ptr<WebRequest>& request);
    /// Joins threads whose work has finished.
    void onEndOfFrame() override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    std::vector<Worker> workers_;
};

}  // namespace engine
