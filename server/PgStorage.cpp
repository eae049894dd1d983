/*
 * Runs service calls as SERIALIZABLE PostgreSQL transactions and keeps an in-memory rank index in
 * step with the stats table. Construction migrates the schema, then loads the index. After that
 * transact() hands a PgTransaction to the caller's work and settles the index to match the
 * outcome. seenChange_ says how far the index has read the table, and caughtUp_ whether the
 * current transaction has looked yet. mutex_ gives the connection and the index to one thread at a
 * time.
 */
#include "server/PgStorage.h"

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "server/PgSchema.h"
#include "server/PgTransaction.h"

namespace server {

namespace {

// Runs of one call after conflicts; each run sees the commits that beat the one before.
constexpr int MaxAttempts = 50;
// Advisory lock key that makes concurrent starts migrate one after another.
constexpr std::int64_t MigrationLock = 0x4741'4d45'5343'4845;

}  // namespace

PgStorage::PgStorage(const std::string& target) : db_(std::make_unique<PgConnection>(target))
{
    migrate();
    // Reads stats and stat_boards, so it must come after the migration that creates them.
    rebuildIndex();
}

PgStorage::~PgStorage() = default;

int PgStorage::schemaVersion()
{
    const std::lock_guard lock(mutex_);
    const PgRows rows = db_->run("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(rows.int64(0, 0));
}

void PgStorage::migrate()
{
    db_->exec("BEGIN");
    try {
        // Taken before the table is created or the version read, so that a second starter waits
        // here first. PostgreSQL frees the lock when the transaction ends, by COMMIT or ROLLBACK.
        db_->run("SELECT pg_advisory_xact_lock($1)", {MigrationLock});
        db_->exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        const PgRows rows = db_->run("SELECT version FROM schema_version");
        int current = 0;
        if (rows.empty()) {
            db_->exec("INSERT INTO schema_version(version) VALUES(0)");
        } else {
            current = static_cast<int>(rows.int64(0, 0));
        }
        const int latest = PgSchema::latestVersion();
        if (current > latest) {
            throw std::runtime_error("the PostgreSQL database has schema version " + std::to_string(current) +
                                     ", newer than this server's " + std::to_string(latest));
        }
        // With current 3 and latest 5 this runs migrations 4 and 5; with both at 5, none. They
        // share one transaction, so a failure in 5 takes 4 back too.
        for (int version = current + 1; version <= latest; ++version) {
            for (const std::string_view step : PgSchema::migration(version)) {
                db_->exec(step);
            }
            db_->run("UPDATE schema_version SET version = $1", {version});
        }
        db_->exec("COMMIT");
    } catch (...) {
        abandon();
        throw;
    }
}

void PgStorage::rebuildIndex()
{
    index_.clear();
    // One snapshot for the boards and the change number they are as of.
    db_->exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        std::vector<std::pair<std::string, std::int64_t>> versions;
        const PgRows boards = db_->run("SELECT board, version FROM stat_boards ORDER BY board, version");
        for (int i = 0; i < boards.size(); ++i) {
            versions.emplace_back(boards.text(i, 0), boards.int64(i, 1));
        }
        // An empty table gives 0; the counter's first number is 1, so the first post still counts
        // as new.
        const PgRows newest = db_->run("SELECT coalesce(max(change), 0) FROM stats");
        seenChange_ = newest.int64(0, 0);
        caughtUp_ = true;
        for (const auto& [board, version] : RankIndex::newestTwo(versions)) {
            rankBoard(board, version);
        }
        db_->exec("COMMIT");
    } catch (...) {
        abandon();
        throw;
    }
}

void PgStorage::catchUp()
{
    if (caughtUp_) {
        return;
    }
    caughtUp_ = true;
    // From seenChange_ 40, rows 41 and 43 move it to 43; the order by change makes the last row
    // the newest. This process's own posts come back here too, since putStat() leaves seenChange_
    // alone.
    const PgRows rows = db_->run(
        "SELECT board, version, player_id, value, seq, change FROM stats WHERE change > $1 ORDER BY change",
        {seenChange_});
    for (int i = 0; i < rows.size(); ++i) {
        // A board not held is read whole from the table when next asked for.
        if (RankBoard* held = index_.board(rows.text(i, 0), rows.int64(i, 1))) {
            held->put(rows.text(i, 2), static_cast<std::int32_t>(rows.int64(i, 3)), rows.int64(i, 4));
        }
        seenChange_ = rows.int64(i, 5);
    }
}

RankBoard& PgStorage::rankBoard(const std::string& board, std::int64_t version)
{
    catchUp();
    if (RankBoard* held = index_.board(board, version)) {
        return *held;
    }
    RankBoard& made = index_.make(board, version);
    const PgRows rows =
        db_->run("SELECT player_id, value, seq FROM stats WHERE board = $1 AND version = $2", {board, version});
    for (int i = 0; i < rows.size(); ++i) {
        made.put(rows.text(i, 0), static_cast<std::int32_t>(rows.int64(i, 1)), rows.int64(i, 2));
    }
    return made;
}

// The UPDATE locks the counter's row until the transaction ends, and a rollback gives the number
// back. A counter at 0 returns 1. The row must exist already; the migrations insert it.
std::int64_t PgStorage::nextNumber(const char* counter)
{
    return db_->run("UPDATE counters SET value = value + 1 WHERE name = $1 RETURNING value", {counter}).int64(0, 0);
}

void PgStorage::abandon()
{
    if (!db_->broken()) {
        try {
            db_->exec("ROLLBACK");
        } catch (const PgError&) {
            // The connection is reset on the next call.
        }
    }
}

// The work may run up to MaxAttempts times, so it must read its data afresh on each run and have
// no outside effect that cannot be repeated.
void PgStorage::transact(const std::function<void(StorageTransaction&)>& work)
{
    const std::lock_guard lock(mutex_);
    thread_local std::minstd_rand jitter(std::random_device{}());
    for (int attempt = 1;; ++attempt) {
        bool committing = false;
        try {
            if (db_->broken()) {
                db_->reconnect();
            }
            db_->clearConflict();
            db_->exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
            caughtUp_ = false;
            PgTransaction transaction(*this);
            work(transaction);
            committing = true;
            db_->exec("COMMIT");
            index_.commit();
            return;
        } catch (...) {
            abandon();
            index_.rollback();
            // A lost connection before COMMIT changed nothing; during it, the outcome is unknown.
            const bool again = db_->conflictSeen() || (db_->broken() && !committing);
            // An error from the work itself, with no conflict seen and the connection intact, is
            // passed on at once. So is a connection lost during COMMIT, since a rerun could apply
            // the call twice; if it did commit, catchUp() later brings its posts into the index.
            if (!again || attempt >= MaxAttempts) {
                throw;
            }
        }
        ++retries_;
        // The first two reruns start at once; after attempt 3 the wait is 0 to 599 microseconds.
        if (attempt >= 3) {
            // Several processes on one hot row: spread the next runs a little.
            std::this_thread::sleep_for(std::chrono::microseconds(jitter() % (200 * attempt)));
        }
    }
}

std::int64_t PgStorage::sizeBytes() const
{
    const std::lock_guard lock(mutex_);
    return db_->run("SELECT pg_database_size(current_database())").int64(0, 0);
}

}  // namespace server
