/*
 * Runs posted functions one after another on a single thread that the first post starts. One mutex
 * guards the queue and the busy and stopping flags. wake_ tells the worker about new work or the
 * stop, and idle_ tells waitIdle() that the queue has run dry.
 */
#include "services/CallbackThread.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace services {

CallbackThread::CallbackThread(engine::Log& log) : log_(log)
{
}

CallbackThread::~CallbackThread()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // No lock is needed here: once stopping_ is set, post() can no longer start a thread.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CallbackThread::post(std::function<void()> work)
{
    if (!work) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(work));
        // Started under the mutex, so two first posts cannot both create a thread. The new worker
        // waits for the lock and then finds the work already queued.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void CallbackThread::waitIdle()
{
    std::unique_lock lock(mutex_);
    if (onWorkerLocked()) {
        return;  // the worker cannot wait for itself
    }
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
}

bool CallbackThread::onWorker() const
{
    const std::lock_guard lock(mutex_);
    return onWorkerLocked();
}

bool CallbackThread::started() const
{
    const std::lock_guard lock(mutex_);
    return thread_.joinable();
}

void CallbackThread::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            break;
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            log_.error(std::string("Service callback failed: ") + e.what());
        } catch (...) {
            log_.error("Service callback failed");
        }
        // Destroys the captures while the mutex is free, so their destructors may post, and before
        // busy_ falls, so waitIdle() returns only after they are gone.
        work = nullptr;
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace services
