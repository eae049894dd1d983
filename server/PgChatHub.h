#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ChatHub.h"

namespace server {

class PgConnection;

/// The hub of a relay whose database is PostgreSQL, shared with the relays of other processes. A
/// published frame (or a mute) is stored as a row of chat_lines numbered in commit order ("chat"
/// counter), and a notification "kind:number" goes out on one channel; every relay listening reads
/// the rows past the newest number it has applied and hands them to its own connections. A
/// notification missed (the listener reconnecting) loses no line: the next read takes every row it
/// has not seen, and every relay delivers in the same order, its own lines included.
///
/// A relay starts at the newest stored number: its connections see the lines relayed while they are
/// joined, as with one process. The table keeps the newest KeptLines rows for listeners that fell
/// behind; a gap beyond that is logged. Lines whose store failed with a lost connection are stored
/// again on a new one: should the server have taken the commit just before the loss, that line comes
/// twice (never not at all).
class PgChatHub final : public ChatHub {
public:
    using LogSink = std::function<void(const std::string&)>;

    /// The notification channel.
    static constexpr const char* Channel = "chat_lines";
    /// Rows kept for listeners that fell behind.
    static constexpr std::int64_t KeptLines = 20'000;
    /// Lines waiting for the database before new ones are dropped.
    static constexpr std::size_t MaxWaitingLines = 65'536;
    /// What the listening and the writing connection call themselves to the server.
    static constexpr const char* ListenerName = "game_server chat listener";
    static constexpr const char* WriterName = "game_server chat writer";

    /// Connects to `target` (a postgresql:// URI) twice, one connection listening, one writing, and
    /// starts their threads. Throws PgError when the server cannot be reached. `log` takes lost
    /// connections, gaps and dropped lines.
    explicit PgChatHub(const std::string& target, LogSink log = nullptr);
    ~PgChatHub() override;
    PgChatHub(const PgChatHub&) = delete;
    PgChatHub& operator=(const PgChatHub&) = delete;

    void join(const std::shared_ptr<ChatPeer>& peer) override;
    void leave(const ChatPeer* peer) override;
    /// Stores the frame; it reaches this process's connections when the listener reads it back.
    void publish(const std::shared_ptr<const std::string>& frame) override;
    /// Mutes here at once and stores the mute for the other processes.
    void mute(const std::string& playerId) override;
    std::size_t size() const override;

    /// The newest line number handed to this process's connections.
    std::int64_t applied() const { return applied_.load(); }

private:
    struct Line {
        std::string kind;
        std::string body;
    };

    void store(Line line);
    void log(const std::string& line) const;
    std::unique_ptr<PgConnection> openListener();
    std::unique_ptr<PgConnection> openWriter();
    void listen(std::unique_ptr<PgConnection> db);
    void write(std::unique_ptr<PgConnection> db);
    void insert(PgConnection& db, const std::deque<Line>& lines);
    /// Applies the rows past applied_ to this process's connections.
    void readPast(PgConnection& db);
    /// Waits `seconds` unless the hub stops first; whether it goes on.
    bool pause(double seconds);

    const std::string target_;
    const LogSink log_;
    LocalChatHub local_;
    std::atomic<std::int64_t> applied_{0};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Line> waiting_;
    bool dropping_ = false;
    bool stopping_ = false;
    /// Written once to wake the listener's wait on stop.
    int stopPipe_[2] = {-1, -1};
    std::thread listener_;
    std::thread writer_;
};

}  // namespace server
