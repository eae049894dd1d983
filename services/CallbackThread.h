#pragma once
// The worker thread on which the stand-ins deliver the callbacks that real services deliver off the
// main thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {
class Log;
}

namespace services {

/// One worker thread that runs posted work in order. Started on the first post; joined on
/// destruction, when work not yet started is dropped.
class CallbackThread {
public:
    /// `log` (kept) receives a line for work that throws. [Limit: must outlive this]
    explicit CallbackThread(engine::Log& log);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Queues `work` for the worker; safe from any thread, the worker included.
    void post(std::function<void()> work);
    /// Blocks until every queued work has run, work queued meanwhile included. Returns at once on
    /// the worker itself (it cannot wait for itself).
    void waitIdle();
    /// True on the worker thread.
    bool onWorker() const;
    /// True once the thread has been started.
    bool started() const;

private:
    void run();
    /// onWorker with mutex_ held.
    bool onWorkerLocked() const { return thread_.joinable() && thread_.get_id() == std::this_thread::get_id(); }

    engine::Log& log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace services
