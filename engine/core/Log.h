#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/ListenerCalls.h"

namespace engine {

/// The kind of a log line, as listeners of the log-message event see it.
enum class LogKind { Error, Assert, Warning, Log, Exception };

/// One captured line.
struct LogLine {
    LogKind kind = LogKind::Log;
    std::string text;
};

/// The engine log: lines go to stderr (prefixed with their kind), to a log file when one is set,
/// to the capture list when capturing, all at once on the thread that logged, and then to the
/// log-message listeners. Thread-safe; listeners run outside the log's lock, on the main thread once
/// deliverOnMainThread was called (the world does), else on the thread that logged.
class Log {
public:
    using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogKind kind)>;
    /// Queues work for the main thread; safe from any thread.
    using Poster = std::function<void(std::function<void()> work)>;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Logs an error line.
    void error(std::string_view text);
    /// Logs a warning line.
    void warning(std::string_view text);
    /// Logs an information line (kind Log).
    void info(std::string_view text);
    /// Logs a line of any kind; a non-empty `stackTrace` is written on the lines after it.
    void write(LogKind kind, std::string_view text, std::string_view stackTrace = {});

    /// Appends lines to `file` from now on, creating its parent folders; an empty path stops
    /// file logging. A file that cannot be opened or written is reported once on stderr and
    /// logging goes on without it.
    void setFile(const std::filesystem::path& file);

    /// From now on lines logged on a thread other than `mainThread` reach the listeners through
    /// `post` (which runs the delivery on the main thread, at the start of the next frame for the
    /// world); lines logged on `mainThread` are delivered at once.
    void deliverOnMainThread(std::thread::id mainThread, Poster post);

    /// Adds a log-message listener; returns its id [> 0]. Listeners may subscribe, unsubscribe and
    /// log from inside a callback; a line logged from a callback is written but not delivered again.
    int subscribe(Listener listener);
    /// Removes a listener; it is not called for any line that starts delivery afterwards, and when
    /// another thread is calling it right now, this waits until that call has returned.
    /// Unknown ids are ignored.
    void unsubscribe(int id);

    /// Starts or stops keeping lines for lines() (off by default).
    void setCapture(bool capture);
    /// The lines kept since the last clearCaptured().
    std::vector<LogLine> lines() const;
    /// Forgets the kept lines.
    void clearCaptured();
    /// Whether lines are written to stderr (on by default).
    void setEchoToStderr(bool echo);

private:
    struct Subscription {
        int id = 0;
        std::shared_ptr<const Listener> listener;
    };

    void deliver(LogKind kind, const std::string& text, const std::string& stackTrace);
    bool isSubscribedLocked(int id) const;
    void endDelivery(std::thread::id thread);
    void writeFileLocked(const std::string& line);

    mutable std::mutex mutex_;
    bool echo_ = true;
    bool capture_ = false;
    std::vector<LogLine> captured_;
    std::filesystem::path filePath_;
    std::ofstream file_;
    bool fileFailed_ = false;
    std::vector<Subscription> listeners_;
    int nextId_ = 1;
    ListenerCalls calls_;
    std::thread::id mainThread_;
    Poster post_;
    // Threads that are delivering a line right now; a line they log is not delivered again.
    std::vector<std::thread::id> delivering_;
};

} // namespace engine
