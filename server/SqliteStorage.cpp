/*
 * Runs callers' work against one SQLite connection, gathering calls that arrive together into one
 * transaction. A call enters queue_, one thread at a time leads by taking the whole queue through
 * runBatch(), and the results then go back through each call's Pending record. queueMutex_ guards
 * the queue and its flags, while mutex_ guards the connection, so new calls can queue up during a
 * commit. The rank index and the known names and values mirror the database in memory and must be
 * undone or forgotten with every rollback.
 */
#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "server/SqliteSchema.h"
#include "server/SqliteTransaction.h"

namespace server {

SqliteStorage::SqliteStorage(const std::filesystem::path& file) : file_(file)
{
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::error_code ec;
    // When the check itself fails, nothing is built, and opening the file below reports the
    // trouble.
    if (!std::filesystem::exists(file, ec) && !ec) {
        createFresh();
    }
    openConnection(file);
    try {
        // Set first, so that the statements after it wait up to five seconds for another process's
        // lock instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL sync: a killed process loses nothing committed; only a power cut can.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
        migrate();
        rebuildIndex();
        // Started last: setup uses the connection without a group to protect it, and a failure
        // after this point would leave a running thread to join.
        leader_ = std::thread([this] { runWaiting(); });
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        closeConnection();
        throw;
    }
}

void SqliteStorage::openConnection(const std::filesystem::path& file)
{
    // One connection, used only under mutex_: SQLite's own locking of every call would be a second one.
    const int rc = sqlite3_open_v2(file.string().c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the reason and
        // still has to be closed.
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database " + file.string() + ": " + reason);
    }
}

void SqliteStorage::closeConnection()
{
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Clearing the cache also keeps createFresh()'s statements from being used on the
    // connection opened after it.
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

// A new database is built under a name of its own without syncs and synced once before it takes its
// name, so that the name only ever holds a whole database. Built in place, its journal switch and
// schema steps would each wait for the disk several times, on the way to the first answer.
void SqliteStorage::createFresh()
{
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep builders apart, in one process or several: "game.db" is built
    // as, say, "game.db.new-4711-0".
    const std::filesystem::path building =
        file_.string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const auto discard = [&building] {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(building.string() + suffix, ignored);
        }
    };
    try {
        openConnection(building);
        exec("PRAGMA synchronous=OFF");
        exec("PRAGMA journal_mode=WAL");
        migrate();
        // Closing folds the log into the file, which then holds the schema and the journal mode.
        closeConnection();
        // Opened only after SQLite has closed the file, since closing any descriptor of a file
        // drops the process's POSIX locks on it.
        const int fd = ::open(building.c_str(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        // Another process that created the database meanwhile keeps its own; this one is dropped.
        if (!synced || ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, file_.c_str(), RENAME_NOREPLACE) != 0) {
            // Whatever the cause, dropping the build is no failure: the constructor then opens the
            // file that is there or makes one in place.
            discard();
        }
    } catch (...) {
        // The database is then made in place, slowly, where a failure reports itself.
        closeConnection();
        discard();
    }
}

SqliteStorage::~SqliteStorage()
{
    {
        const std::lock_guard lock(queueMutex_);
        closing_ = true;
    }
    waiting_.notify_all();
    leader_.join();
    closeConnection();
}

void SqliteStorage::exec(std::string_view sql)
{
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error("storage: " + reason);
    }
}

// Takes mutex_, so work running inside transact() must not call it: the leading thread already
// holds that mutex.
int SqliteStorage::schemaVersion()
{
    const std::lock_guard connection(mutex_);
    SqliteStatement statement = prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.int64(0)) : 0;
}

void SqliteStorage::migrate()
{
    const int current = schemaVersion();
    const int latest = SqliteSchema::latestVersion();
    if (current > latest) {
        throw std::runtime_error("database " + file_.string() + " has schema version " + std::to_string(current) +
                                 ", newer than this server's " + std::to_string(latest));
    }
    // A database at version 3 runs steps 4 and 5 when 5 is the latest; a new one starts from 0 and
    // runs them all. The version is raised in the step's own transaction, so an interrupted
    // upgrade resumes at the step that did not commit.
    for (int version = current + 1; version <= latest; ++version) {
        exec("BEGIN IMMEDIATE");
        try {
            for (const std::string_view step : SqliteSchema::migration(version)) {
                exec(step);
            }
            // The version is a number of this program, never outside input.
            exec("PRAGMA user_version=" + std::to_string(version));
            exec("COMMIT");
        } catch (...) {
            // Called directly because exec() would throw if the rollback failed, hiding the error
            // that caused it.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void SqliteStorage::rebuildIndex()
{
    index_.clear();
    std::vector<std::pair<std::string, std::int64_t>> versions;
    {
        SqliteStatement statement =
            prepare("SELECT board, version FROM stat_totals WHERE entries > 0 ORDER BY board, version");
        while (statement.step()) {
            versions.emplace_back(statement.text(0), statement.int64(1));
        }
    }
    // Older versions stay out of memory until rankBoard() is asked for one.
    for (const auto& [board, version] : RankIndex::newestTwo(versions)) {
        rankBoard(board, version);
    }
}

RankBoard& SqliteStorage::rankBoard(const std::string& board, std::int64_t version)
{
    if (RankBoard* held = index_.board(board, version)) {
        return *held;
    }
    RankBoard& made = index_.make(board, version);
    SqliteStatement statement = prepare("SELECT player_id, value, seq FROM stats WHERE board = ?1 AND version = ?2");
    statement.bind(1, board).bind(2, version);
    while (statement.step()) {
        made.put(statement.text(0), static_cast<std::int32_t>(statement.int64(1)), statement.int64(2));
    }
    return made;
}

// The same text yields the same sqlite3_stmt, so two live SqliteStatement objects for one text
// would disturb each other: the first to go resets the other's rows and bindings. Let one end
// before preparing its text again.
SqliteStatement SqliteStorage::prepare(std::string_view sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        const std::string key(sql);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db_));
        }
        it = statements_.emplace(key, statement).first;
    }
    return SqliteStatement(db_, it->second);
}

// Work must not call transact() itself: leading_ is still set, so the inner call would wait for a
// group that cannot start before the outer one ends.
void SqliteStorage::transact(const std::function<void(StorageTransaction&)>& work)
{
    Pending mine;
    mine.work = &work;
    mine.low = onLowPriorityThread();
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    // A low-priority thread does not lead, as it would then run other callers' work too; it leaves
    // its call to the writer thread.
    if (!leading_ && !mine.low) {
        lead(lock);
    } else if (!leading_) {
        waiting_.notify_one();
    }
    while (!mine.done) {
        mine.wake.wait(lock);
    }
    lock.unlock();
    if (mine.error) {
        std::rethrow_exception(mine.error);
    }
}

void SqliteStorage::transactThen(std::function<void(StorageTransaction&)> work,
                                 std::function<void(std::exception_ptr)> done)
{
    auto mine = std::make_unique<Pending>();
    mine->ownedWork = std::move(work);
    mine->work = &mine->ownedWork;
    mine->then = std::move(done);
    mine->low = onLowPriorityThread();
    // Copied because release() below empties `mine`. From there the queue holds a bare pointer,
    // which lead() takes back into a unique_ptr before the completion runs.
    const bool low = mine->low;
    std::unique_lock lock(queueMutex_);
    queue_.push_back(mine.release());
    if (!leading_ && !low) {
        lead(lock);
    } else if (!leading_) {
        waiting_.notify_one();
    }
}

void SqliteStorage::lead(std::unique_lock<std::mutex>& lock)
{
    // Every call waiting now runs in one transaction; later ones wait for the next.
    leading_ = true;
    std::vector<Pending*> batch;
    batch.swap(queue_);
    lock.unlock();
    {
        const std::lock_guard connection(mutex_);
        runBatch(batch);
    }
    lock.lock();
    std::vector<Pending*> completions;
    for (Pending* pending : batch) {
        if (pending->then) {
            completions.push_back(pending);
        } else {
            pending->done = true;
            // Notified under the lock: the Pending lives on the waiting caller's stack and may be
            // gone as soon as that caller can see `done`.
            pending->wake.notify_one();
        }
    }
    leading_ = false;
    // Those that came meanwhile go to the writer thread, which starts on them at once; a caller
    // chosen to lead would first have to wake.
    if (!queue_.empty()) {
        waiting_.notify_one();
    }
    if (completions.empty()) {
        return;
    }
    // Completions run without the lock and after leading_ is cleared, so they may start new calls,
    // and other groups need not wait for them.
    lock.unlock();
    for (Pending* pending : completions) {
        const std::unique_ptr<Pending> owned(pending);
        try {
            pending->then(pending->error);
        } catch (...) {
            // A completion that cannot hand its answer on loses only that answer.
        }
    }
    lock.lock();
}

void SqliteStorage::runWaiting()
{
    std::unique_lock lock(queueMutex_);
    while (true) {
        // Closing alone does not end the loop: calls still queued are led first, and it returns
        // once the queue is empty.
        waiting_.wait(lock, [this] { return !leading_ && (closing_ || !queue_.empty()); });
        if (!queue_.empty()) {
            lead(lock);
        } else if (closing_) {
            return;
        }
    }
}

void SqliteStorage::runBatch(const std::vector<Pending*>& batch)
{
    try {
        // IMMEDIATE takes the write lock up front, so a busy database fails the group before any
        // work has run, not halfway through.
        control("BEGIN IMMEDIATE");
    } catch (...) {
        for (Pending* pending : batch) {
            pending->error = std::current_exception();
        }
        return;
    }
    try {
        // Read inside the transaction, when no other connection can commit any more, so the
        // remembered values stay right for the whole group.
        SqliteStatement version = prepare("PRAGMA data_version");
        const std::int64_t now = version.step() ? version.int64(0) : -1;
        if (now != dataVersion_) {
            meta_.clear();
            dataVersion_ = now;
        }
    } catch (...) {
        meta_.clear();
        dataVersion_ = -1;
    }
    // With calls A, B and C where B throws, B's savepoint is undone, A and C commit, and only B
    // gets an error. A lone call needs no savepoint, as rolling back the transaction undoes just
    // its work.
    const bool shared = batch.size() > 1;
    for (Pending* pending : batch) {
        const size_t mark = index_.mark();
        try {
            if (shared) {
                control("SAVEPOINT call");
            }
            SqliteTransaction transaction(*this);
            (*pending->work)(transaction);
            if (shared) {
                control("RELEASE call");
            }
        } catch (...) {
            pending->error = std::current_exception();
            if (!shared) {
                break;
            }
            // Undo this call's share; the others' stay. Should even that fail, all of them fail.
            try {
                control("ROLLBACK TO call");
                control("RELEASE call");
                index_.rollbackTo(mark);
                forgetUndone();
            } catch (...) {
                // The transaction's state is no longer known here, so calls that had succeeded and
                // calls not yet run fail too, which leads to the full rollback below.
                for (Pending* other : batch) {
                    other->error = std::current_exception();
                }
                break;
            }
        }
    }
    if (std::all_of(batch.begin(), batch.end(), [](const Pending* p) { return p->error != nullptr; })) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        index_.rollback();
        forgetUndone();
        return;
    }
    try {
        control("COMMIT");
        index_.commit();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        index_.rollback();
        forgetUndone();
        // Calls that had succeeded lose their changes with the failed commit and get its error;
        // those that failed earlier keep their own.
        for (Pending* pending : batch) {
            if (!pending->error) {
                pending->error = std::current_exception();
            }
        }
    }
}

// Clears everything instead of tracking which entries the undone call touched; the cost is only
// reading them again.
void SqliteStorage::forgetUndone()
{
    names_.clear();
    meta_.clear();
}

void SqliteStorage::control(std::string_view sql)
{
    prepare(sql).run();
}

// Counts the log as well, since committed pages can still sit there. A file that is absent adds
// nothing.
std::int64_t SqliteStorage::sizeBytes() const
{
    std::int64_t total = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_.string() + suffix, ec);
        if (!ec) {
            total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

}  // namespace server
