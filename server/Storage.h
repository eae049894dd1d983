#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "server/StorageTransaction.h"

namespace server {

/// Where the service keeps its data. Each call of the service runs in one transact(); another
/// implementation (a database server) plugs in here without touching the service logic.
class Storage {
public:
    virtual ~Storage() = default;

    /// Runs `work` in one transaction: committed when it returns, rolled back (and the exception passed
    /// on) when it throws. Transactions of several threads run one after another.
    virtual void transact(const std::function<void(StorageTransaction&)>& work) = 0;
    /// Runs `work` as transact() does, then calls `done` with the failure (null once committed). A
    /// storage that commits on a thread of its own returns at once and calls `done` on that thread,
    /// so `done` must be short (hand the rest to the caller's own thread); this one runs both here.
    virtual void transactThen(std::function<void(StorageTransaction&)> work,
                              std::function<void(std::exception_ptr)> done);
    /// Bytes the stored data takes (files included).
    virtual std::int64_t sizeBytes() const = 0;

    /// Marks the calling thread as one of lowered CPU priority (such as the log-ins' hash threads).
    /// Its transactions then never run other threads' calls on it: a low thread preempted while
    /// committing a group would hold up every call of that group.
    static void markLowPriorityThread();
    static bool onLowPriorityThread();
};

}  // namespace server
