/*
 * Passes chat lines between processes through a PostgreSQL table, with one thread writing and one
 * listening. Publishing only queues a line; the writer takes lines in batches, numbers and inserts
 * them and notifies the channel, and the listener then reads the rows past applied_ and hands them
 * to the local hub. A published frame therefore reaches this process's own connections by way of
 * the database, while a mute also acts locally at once. Each thread owns its connection and
 * replaces it after a loss, with growing waits. The queue and the stop flag are shared under
 * mutex_.
 */
#include "server/PgChatHub.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "server/PgConnection.h"

namespace server {

namespace {

// Rows of one insert, and of one read.
constexpr std::size_t MaxBatch = 256;
constexpr int ReadRows = 512;
// Waits between attempts to reach a lost server.
constexpr double FirstRetrySeconds = 0.05;
constexpr double LongestRetrySeconds = 2.0;

// Whether a failure means the connection is gone: lost, or ended by the server (shut down, or
// the backend terminated by an operator).
bool gone(const PgConnection* db, const PgError& error)
{
    // A null db means that opening it failed. Class 08 holds the connection errors and 57P the
    // server's shutdown states, such as 57P01; a cancelled query (57014) does not match and leaves
    // the connection in use.
    return db == nullptr || db->broken() || error.connectionLost() || error.sqlState().starts_with("08") ||
           error.sqlState().starts_with("57P");
}

}  // namespace

PgChatHub::PgChatHub(const std::string& target, LogSink log) : target_(target), log_(std::move(log))
{
    // The listener sleeps in poll(), which cannot watch a condition variable, so stopping it needs
    // a descriptor.
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
        throw std::runtime_error("chat: cannot make the listener's wake-up pipe");
    }
    std::unique_ptr<PgConnection> listening;
    std::unique_ptr<PgConnection> writing;
    try {
        listening = openListener();
        // Listening already: a line committed after this number comes with a notification.
        applied_ = listening->run("SELECT value FROM counters WHERE name = 'chat'").int64(0, 0);
        writing = openWriter();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the pipe is closed by hand;
        // the connections free themselves.
        close(stopPipe_[0]);
        close(stopPipe_[1]);
        throw;
    }
    // The threads start after both connections are open, so a failed connection leaves no thread
    // to join.
    listener_ = std::thread([this, db = std::move(listening)]() mutable { listen(std::move(db)); });
    writer_ = std::thread([this, db = std::move(writing)]() mutable { write(std::move(db)); });
}

PgChatHub::~PgChatHub()
{
    {
        // Setting the flag under the mutex keeps a thread that has just tested it from going to
        // sleep and missing the wake-up.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    const char byte = 1;
    if (::write(stopPipe_[1], &byte, 1) < 0) {
        log("chat: the listener could not be woken to stop");
    }
    // The writer first stores what is still queued, unless its connection is lost. Both threads
    // must end before the pipe is closed, as the listener may still be polling it.
    writer_.join();
    listener_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void PgChatHub::join(const std::shared_ptr<ChatPeer>& peer)
{
    local_.join(peer);
}

void PgChatHub::leave(const ChatPeer* peer)
{
    local_.leave(peer);
}

void PgChatHub::publish(const std::shared_ptr<const std::string>& frame)
{
    store({"say", *frame});
}

void PgChatHub::mute(const std::string& playerId)
{
    // The stored row comes back through the listener too, so this process applies the same mute a
    // second time.
    local_.mute(playerId);
    store({"mute", playerId});
}

std::size_t PgChatHub::size() const
{
    return local_.size();
}

void PgChatHub::store(Line line)
{
    // Frames are JSON and never hold one; a mute's player id could, and would fail its whole batch.
    if (line.body.find('\0') != std::string::npos) {
        log("chat: a " + line.kind + " with a NUL character was not passed on");
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (waiting_.size() >= MaxWaitingLines) {
            // The flag limits the log to one line for each run of drops; the next line that fits
            // clears it.
            if (!dropping_) {
                dropping_ = true;
                log("chat: " + std::to_string(MaxWaitingLines) + " lines wait for the database; new lines are dropped");
            }
            return;
        }
        dropping_ = false;
        waiting_.push_back(std::move(line));
    }
    // The writer and a thread in pause() wait on the same condition variable. Waking just one
    // could pick the pausing listener and leave the writer asleep with work queued.
    wake_.notify_all();
}

void PgChatHub::log(const std::string& line) const
{
    if (log_) {
        log_(line);
    }
}

std::unique_ptr<PgConnection> PgChatHub::openListener()
{
    auto db = std::make_unique<PgConnection>(target_);
    db->run("SELECT set_config('application_name', $1, false)", {ListenerName});
    // LISTEN takes no bound parameters, so the constant channel name is joined into the text.
    db->exec(std::string("LISTEN ") + Channel);
    return db;
}

std::unique_ptr<PgConnection> PgChatHub::openWriter()
{
    auto db = std::make_unique<PgConnection>(target_);
    db->run("SELECT set_config('application_name', $1, false)", {WriterName});
    return db;
}

bool PgChatHub::pause(double seconds)
{
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so a time-out gives true and a stop gives false.
    // Wake-ups for new lines do not cut the wait short.
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void PgChatHub::listen(std::unique_ptr<PgConnection> db)
{
    double retry = FirstRetrySeconds;
    bool caughtUp = false;
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        try {
            if (!db) {
                db = openListener();
                log("chat: the listener is back on PostgreSQL");
                retry = FirstRetrySeconds;
                caughtUp = false;
            }
            // After a (re)connection the notifications in between are gone: read what was missed.
            // Notifications that came during a read are already in hand; they need no wait.
            while (!caughtUp || !db->notifications().empty()) {
                // The payloads are not looked at: one read takes every row past applied_, however
                // many notifications announced them. The loop ends once a read is followed by no
                // further notification.
                readPast(*db);
                caughtUp = true;
            }
            // There is no time-out: only the socket, the stop pipe or a signal ends the wait.
            // After a signal both revents are still zero, and the next round looks at the socket
            // again.
            pollfd waits[2] = {{db->socket(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 && errno != EINTR) {
                throw PgError("chat: cannot wait for notifications", "", true);
            }
            if ((waits[1].revents & POLLIN) != 0) {
                return;
            }
        } catch (const PgError& error) {
            // Failed attempts to reopen arrive here with a null db and are not logged, so an
            // outage gives one line and not one per retry. Any error, lost connection or not,
            // leads to a fresh connection.
            if (!gone(db.get(), error)) {
                log(std::string("chat: reading lines failed: ") + error.what());
            } else if (db) {
                log(std::string("chat: the listener lost PostgreSQL, reconnecting: ") + error.what());
            }
            db.reset();
            if (!pause(retry)) {
                return;
            }
            // The waits run 0.05, 0.1, 0.2, 0.4, 0.8, 1.6 and then 2 seconds.
            retry = std::min(retry * 2, LongestRetrySeconds);
        }
    }
}

void PgChatHub::readPast(PgConnection& db)
{
    while (true) {
        const PgRows rows = db.run("SELECT number, kind, body FROM chat_lines WHERE number > $1 ORDER BY number LIMIT $2",
                                   {applied_.load(), ReadRows});
        for (int i = 0; i < rows.size(); ++i) {
            const std::int64_t number = rows.int64(i, 0);
            // Numbers have no holes when stored, so a jump means pruned rows: with 10 applied and
            // 14 next, 14 - 10 - 1 = 3 lines are gone.
            if (number > applied_.load() + 1) {
                log("chat: " + std::to_string(number - applied_.load() - 1) +
                    " lines were gone before this relay read them");
            }
            const std::string kind = rows.text(i, 1);
            if (kind == "say") {
                local_.publish(std::make_shared<const std::string>(rows.text(i, 2)));
            } else if (kind == "mute") {
                local_.mute(rows.text(i, 2));
            }
            // Moved on row by row, after the hand-over, so a later failure does not deliver these
            // rows again. A row of an unknown kind is passed over but counted as well.
            applied_ = number;
        }
        // A short read means the end was reached; exactly 512 rows cost one more query, which may
        // find nothing.
        if (rows.size() < ReadRows) {
            return;
        }
    }
}

void PgChatHub::write(std::unique_ptr<PgConnection> db)
{
    double retry = FirstRetrySeconds;
    std::deque<Line> batch;
    while (true) {
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            // A batch left from a lost connection is tried again as it is before newer lines are
            // taken, which keeps the queue's order.
            if (batch.empty()) {
                wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                const std::size_t count = std::min(waiting_.size(), MaxBatch);
                batch.insert(batch.end(), std::make_move_iterator(waiting_.begin()),
                             std::make_move_iterator(waiting_.begin() + static_cast<std::ptrdiff_t>(count)));
                waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
            }
            stopping = stopping_;
            // The wait ends without lines only on a stop, so the thread leaves when the queue is
            // drained.
            if (batch.empty()) {
                return;
            }
        }
        try {
            if (!db) {
                db = openWriter();
                log("chat: the writer is back on PostgreSQL");
            }
            insert(*db, batch);
            batch.clear();
            // Reset after a successful insert and not on reconnecting, so a server that takes
            // connections but loses them at once still meets growing waits.
            retry = FirstRetrySeconds;
        } catch (const PgError& error) {
            // A batch the server turns down is dropped whole and the connection kept; trying it
            // again could block the queue behind it for good.
            if (!gone(db.get(), error)) {
                log("chat: " + std::to_string(batch.size()) + " lines were not stored: " + error.what());
                batch.clear();
                continue;
            }
            if (db) {
                log(std::string("chat: the writer lost PostgreSQL, reconnecting: ") + error.what());
            }
            db.reset();
            // On the way out, lines that cannot be stored now are given up.
            if (stopping || !pause(retry)) {
                return;
            }
            retry = std::min(retry * 2, LongestRetrySeconds);
        }
    }
}

void PgChatHub::insert(PgConnection& db, const std::deque<Line>& lines)
{
    std::vector<std::string> kinds;
    std::vector<std::string> bodies;
    kinds.reserve(lines.size());
    bodies.reserve(lines.size());
    for (const Line& line : lines) {
        kinds.push_back(line.kind);
        bodies.push_back(line.body);
    }
    // The batch must not be empty, since its last line names the kind in the notification. The
    // counter rises by count and ordinality starts at 1: from 100, three lines make it 103 and get
    // 103 - 3 + 1 = 101 up to 103.
    const auto count = static_cast<std::int64_t>(lines.size());
    // One statement, so one transaction: the counter row's lock orders the commits of every
    // process, and the notification goes out with the commit.
    const PgRows rows = db.run(
        "WITH n AS (UPDATE counters SET value = value + $1::bigint WHERE name = 'chat' RETURNING value),"
        " l AS (INSERT INTO chat_lines(number, kind, body)"
        "  SELECT n.value - $1::bigint + t.i, t.kind, t.body"
        "  FROM n, unnest($2::text[], $3::text[]) WITH ORDINALITY AS t(kind, body, i) RETURNING number)"
        " SELECT max(number), pg_notify($4, $5 || ':' || max(number)) FROM l",
        {count, textArray(kinds), textArray(bodies), Channel, lines.back().kind});
    const std::int64_t newest = rows.int64(0, 0);
    // Old rows are pruned only when a batch crosses a multiple of 1024, not on every insert. Three
    // lines ending at 20481 go from 19 to 20 in the division, and rows up to 481 are deleted.
    if (newest / 1024 != (newest - count) / 1024 && newest > KeptLines) {
        db.run("DELETE FROM chat_lines WHERE number <= $1", {newest - KeptLines});
    }
}

}  // namespace server
