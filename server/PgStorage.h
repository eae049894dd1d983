#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "server/PgConnection.h"
#include "server/RankIndex.h"
#include "server/Storage.h"

namespace server {

/// The storage in a PostgreSQL database, which several service processes may share. Each transact()
/// is one SERIALIZABLE transaction: a call that conflicts with another process's runs again from the
/// start, so every read-then-write of the service (a save's revision check, the weekly roll-over, a
/// coupon's uses, a mail's Seq) acts as if the calls of all processes ran one after another. One
/// connection per process; its transactions take turns, as with SqliteStorage.
///
/// The leaderboards are answered from a rank index in this process's memory. Every stats row carries
/// the commit-ordered number of its last write ("stat_change" counter); the first leaderboard access
/// of a transaction reads the rows written since the newest number it has seen and applies them, so
/// a post made through any process is in the index of every later call (one indexed query that is
/// empty while nobody posted).
class PgStorage : public Storage {
public:
    /// Connects to `target` (a postgresql:// URI or key=value text; a password belongs in a password
    /// file, not here) and migrates the schema. Throws with a readable reason (never the target)
    /// when the server cannot be reached or its schema is newer than this server's.
    explicit PgStorage(const std::string& target);
    ~PgStorage() override;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    void transact(const std::function<void(StorageTransaction&)>& work) override;
    std::int64_t sizeBytes() const override;

    /// The schema version of the database.
    int schemaVersion();
    /// Transactions run again after a conflict with a concurrent one, since start.
    std::int64_t retries() const { return retries_.load(); }

    /// The connection. Only inside transact().
    PgConnection& connection() { return *db_; }
    /// The rank board of a board version, caught up with the posts of every process. Only inside
    /// transact(); changes go through RankIndex::put so that a rollback undoes them.
    RankBoard& rankBoard(const std::string& board, std::int64_t version);
    RankIndex& rankIndex() { return index_; }
    /// The next number of a counter ("mail", "stat_change"), rising in commit order. Only inside transact().
    std::int64_t nextNumber(const char* counter);

private:
    void migrate();
    /// Loads the two newest versions of every board into the rank index.
    void rebuildIndex();
    /// Applies the stats rows written since the newest change seen (once per transaction).
    void catchUp();
    /// Rolls the open transaction back, keeping the connection usable.
    void abandon();

    std::unique_ptr<PgConnection> db_;
    mutable std::recursive_mutex mutex_;
    RankIndex index_;
    std::int64_t seenChange_ = 0;
    bool caughtUp_ = false;
    std::atomic<std::int64_t> retries_{0};
};

}  // namespace server
