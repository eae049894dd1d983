#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/SqliteSchema.h"
#include "server/SqliteTransaction.h"

namespace server {

SqliteStorage::SqliteStorage(const std::filesystem::path& file) : file_(file)
{
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const int rc = sqlite3_open_v2(file.string().c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database " + file.string() + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL sync: a killed process loses nothing committed; only a power cut can.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
        migrate();
    } catch (...) {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStorage::~SqliteStorage()
{
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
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

int SqliteStorage::schemaVersion()
{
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
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

SqliteStatement SqliteStorage::prepare(std::string_view sql)
{
    const std::string key(sql);
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db_));
        }
        it = statements_.emplace(key, statement).first;
    }
    return SqliteStatement(db_, it->second);
}

void SqliteStorage::transact(const std::function<void(StorageTransaction&)>& work)
{
    const std::lock_guard lock(mutex_);
    exec("BEGIN IMMEDIATE");
    try {
        SqliteTransaction transaction(*this);
        work(transaction);
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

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
