#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/RankIndex.h"
#include "server/SqliteStatement.h"
#include "server/Storage.h"

namespace server {

/// The storage in one SQLite file: WAL journal, foreign keys on, schema brought to the latest
/// version on open, every statement prepared once and reused with bound values. One connection.
/// Calls that arrive while another transaction runs are committed together (group commit): each in
/// a savepoint of one shared transaction, so that one that fails rolls back alone, and each returns
/// (or has its completion called) only after the shared commit. A killed process leaves the last
/// committed state. A call that finds the storage idle runs on its caller's thread at once; the
/// calls that arrive meanwhile are run by the storage's own writer thread, group after group
/// without waiting for a caller to wake, while the callers of transactThen() go on with other work.
/// The leaderboards are answered from a rank index in memory, rebuilt from the stats table on open.
class SqliteStorage : public Storage {
public:
    /// Opens (creating when missing, with its folder) and migrates the database `file`. Throws with
    /// a readable reason when the file cannot be opened or its schema is newer than this server's.
    explicit SqliteStorage(const std::filesystem::path& file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    void transact(const std::function<void(StorageTransaction&)>& work) override;
    void transactThen(std::function<void(StorageTransaction&)> work,
                      std::function<void(std::exception_ptr)> done) override;
    std::int64_t sizeBytes() const override;

    /// The schema version of the open database.
    int schemaVersion();
    /// The database file.
    const std::filesystem::path& file() const { return file_; }

    /// A cached statement of `sql` ready for binding. Only inside transact() (or while holding the
    /// connection otherwise exclusively).
    SqliteStatement prepare(std::string_view sql);
    /// The in-memory rank board of a board version, read from the stats table when not held. Only
    /// inside transact(); changes go through RankIndex::put so that a rollback undoes them.
    RankBoard& rankBoard(const std::string& board, std::int64_t version);
    RankIndex& rankIndex() { return index_; }
    /// Display names read before, by player id, for the boards' pages (a page names up to a hundred
    /// players spread over the whole table). Only inside transact(); a rename forgets its entry and
    /// a rollback forgets them all, so that no name of an undone change stays.
    std::unordered_map<std::string, std::string>& knownNames() { return names_; }
    /// Values of the service's state read or written before (none: known to be absent), by key: most
    /// calls read the same few. Only inside transact(); forgotten on a rollback and whenever another
    /// connection (an operator's process) committed.
    std::unordered_map<std::string, std::optional<std::string>>& knownMeta() { return meta_; }

private:
    // One waiting call of transact() or transactThen().
    struct Pending {
        const std::function<void(StorageTransaction&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;
        bool low = false;
        // Woken alone, when its group committed (transact() only).
        std::condition_variable wake;
        // A call of transactThen(): its work and completion, owned by the queue until it completed.
        std::function<void(StorageTransaction&)> ownedWork;
        std::function<void(std::exception_ptr)> then;
    };

    /// Runs `batch` in one transaction (under mutex_), each call in its own savepoint when several.
    void runBatch(const std::vector<Pending*>& batch);
    /// Takes every waiting call, runs them as one group and completes them; wakes the writer thread
    /// when more wait. `lock` holds queueMutex_ on entry and exit.
    void lead(std::unique_lock<std::mutex>& lock);
    /// The writer thread's loop: leads a group whenever calls wait and nobody leads.
    void runWaiting();
    /// Runs a cached statement without rows (transaction control).
    void control(std::string_view sql);
    void exec(std::string_view sql);
    void migrate();
    void openConnection(const std::filesystem::path& file);
    void closeConnection();
    void createFresh();
    /// Loads the two newest versions of every board into the rank index.
    void rebuildIndex();
    /// Forgets what is known of values that a rollback may have undone.
    void forgetUndone();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    // The calls waiting for the next shared transaction, and whether one is running.
    std::mutex queueMutex_;
    std::vector<Pending*> queue_;
    bool leading_ = false;
    // Wakes the writer thread, which leads the groups that gather while another one runs.
    std::condition_variable waiting_;
    bool closing_ = false;
    std::thread leader_;
    // Looked up by the text itself, without making a string of it on every call.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
    RankIndex index_;
    std::unordered_map<std::string, std::string> names_;
    std::unordered_map<std::string, std::optional<std::string>> meta_;
    // The database's data version when meta_ was last known right: it changes on others' commits.
    std::int64_t dataVersion_ = -1;
};

}  // namespace server
