/*
 * Writes log lines to stderr, a file and a capture list, as far as these are switched on, and then
 * hands the text to the subscribed listeners. write() does the first part under mutex_ and then
 * either calls deliver() itself or, on another thread than the main one with a poster set, posts
 * that call. Listeners run with mutex_ released, so they may log or change subscriptions
 * themselves. ListenerCalls makes unsubscribe() wait for a call still running on another thread.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {

const char* kindName(LogKind kind) {
    switch (kind) {
    case LogKind::Error:
        return "error";
    case LogKind::Assert:
        return "assert";
    case LogKind::Warning:
        return "warning";
    case LogKind::Log:
        return "info";
    case LogKind::Exception:
        return "exception";
    }
    // Reached only by a value outside the enumerators, which is then labelled like a plain
    // message.
    return "info";
}

} // namespace

void Log::error(std::string_view text) { write(LogKind::Error, text); }

void Log::warning(std::string_view text) { write(LogKind::Warning, text); }

void Log::info(std::string_view text) { write(LogKind::Log, text); }

void Log::write(LogKind kind, std::string_view text, std::string_view stackTrace) {
    std::string line = std::string("[") + kindName(kind) + "] ";
    line.append(text);
    if (!stackTrace.empty()) {
        line += '\n';
        line.append(stackTrace);
        // Drops one newline at the end of the trace, so that the one added below does not leave a
        // blank line.
        if (line.back() == '\n') {
            line.pop_back();
        }
    }
    line += '\n';

    Poster post;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (echo_) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        }
        writeFileLocked(line);
        if (capture_) {
            captured_.push_back(LogLine{kind, std::string(text)});
        }
        if (listeners_.empty()) {
            return;
        }
        if (post_ && std::this_thread::get_id() != mainThread_) {
            // Copied so that the poster can be called after mutex_ is released.
            post = post_;
        }
    }
    if (post) {
        // Listeners hold handles that only the main thread may read.
        post([this, kind, textCopy = std::string(text), traceCopy = std::string(stackTrace)] {
            deliver(kind, textCopy, traceCopy);
        });
        return;
    }
    deliver(kind, std::string(text), std::string(stackTrace));
}

void Log::deliver(LogKind kind, const std::string& text, const std::string& stackTrace) {
    std::vector<Subscription> listeners;
    const std::thread::id self = std::this_thread::get_id();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A listener that logs would otherwise be called again by its own message without end. The
        // inner message has already gone to stderr, file and capture in write(); only its delivery
        // is dropped.
        const bool nested = std::find(delivering_.begin(), delivering_.end(), self) != delivering_.end();
        if (nested || listeners_.empty()) {
            return;
        }
        // The copy allows listeners_ to change during the round, and its shared pointers keep a
        // listener alive through its call even when it is unsubscribed meanwhile. Listeners added
        // during the round miss this message.
        listeners = listeners_;
        delivering_.push_back(self);
    }

    // Ends this thread's delivery even when a listener throws.
    struct DeliveryEnd {
        Log& log;
        std::thread::id thread;
        ~DeliveryEnd() { log.endDelivery(thread); }
    };
    // Created after the block above has released mutex_, because its destructor locks that mutex
    // again.
    const DeliveryEnd end{*this, self};

    for (const Subscription& subscription : listeners) {
        // A listener removed by an earlier one in this round is not called.
        calls_.call(
            mutex_, subscription.listener.get(), [&] { return isSubscribedLocked(subscription.id); },
            [&] { (*subscription.listener)(text, stackTrace, kind); });
    }
}

void Log::endDelivery(std::thread::id thread) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto mine = std::find(delivering_.begin(), delivering_.end(), thread);
    if (mine != delivering_.end()) {
        delivering_.erase(mine);
    }
}

void Log::writeFileLocked(const std::string& line) {
    if (!file_.is_open()) {
        return;
    }
    file_ << line;
    file_.flush();
    if (!file_ && !fileFailed_) {
        fileFailed_ = true;
        const std::string report = "[error] cannot write log file " + filePath_.string() + "\n";
        // Goes straight to stderr, because error() would lock mutex_, which the caller already
        // holds.
        std::fwrite(report.data(), 1, report.size(), stderr);
        // Once closed, later lines return at the top, so a full disk gives one report and not one
        // per line.
        file_.close();
    }
}

void Log::setFile(const std::filesystem::path& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (file_.is_open()) {
        file_.close();
    }
    filePath_ = file;
    fileFailed_ = false;
    // An empty path turns file logging off; the previous file is closed by now.
    if (file.empty()) {
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Removes error flags left by a failed write to the previous file.
    file_.clear();
    file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) {
        fileFailed_ = true;
        const std::string report = "[error] cannot open log file " + file.string() +
                                   (ec ? " (" + ec.message() + ")" : std::string()) + "\n";
        std::fwrite(report.data(), 1, report.size(), stderr);
    }
}

int Log::subscribe(Listener listener) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const int id = nextId_++;
    listeners_.push_back(Subscription{id, std::make_shared<const Listener>(std::move(listener))});
    return id;
}

void Log::deliverOnMainThread(std::thread::id mainThread, Poster post) {
    const std::lock_guard<std::mutex> lock(mutex_);
    mainThread_ = mainThread;
    // With an empty poster, listeners run on whichever thread logs.
    post_ = std::move(post);
}

void Log::unsubscribe(int id) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                    [id](const Subscription& subscription) { return subscription.id == id; });
    if (found == listeners_.end()) {
        return;
    }
    // Serves only as an identity to compare with the running marks, since the listener may be
    // destroyed by the erase below.
    const void* key = found->listener.get();
    listeners_.erase(found);
    // Comes after the erase, so no new call can start while this waits. When it returns, the
    // caller may destroy what the listener uses, unless it is itself inside that listener's call.
    calls_.waitForCalls(lock, key);
}

bool Log::isSubscribedLocked(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [id](const Subscription& subscription) { return subscription.id == id; });
}

void Log::setCapture(bool capture) {
    const std::lock_guard<std::mutex> lock(mutex_);
    capture_ = capture;
}

std::vector<LogLine> Log::lines() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return captured_;
}

void Log::clearCaptured() {
    const std::lock_guard<std::mutex> lock(mutex_);
    captured_.clear();
}

void Log::setEchoToStderr(bool echo) {
    const std::lock_guard<std::mutex> lock(mutex_);
    echo_ = echo;
}

} // namespace engine
