#include "server/SqliteStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/testing/WorldTest.h"
#include "server/SqliteSchema.h"

namespace server {
namespace {

std::string pragma(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string out;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

TEST(SqliteStorageTest, ANewDatabaseIsMigratedToTheLatestSchemaInWalModeAndKeepsItsData)
{
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "sub" / "db.sqlite3";
    {
        SqliteStorage storage(file);
        EXPECT_EQ(storage.schemaVersion(), SqliteSchema::latestVersion());
        storage.transact([](StorageTransaction& tx) { tx.setMeta("k", "v"); });
    }
    EXPECT_EQ(pragma(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(pragma(file, "PRAGMA user_version"), std::to_string(SqliteSchema::latestVersion()));
    SqliteStorage again(file);
    std::optional<std::string> value;
    again.transact([&](StorageTransaction& tx) { value = tx.meta("k"); });
    EXPECT_EQ(value, "v");
}

TEST(SqliteStorageTest, AFailedTransactionLeavesNothingBehind)
{
    engine::testing::TempFolder folder;
    SqliteStorage storage(folder.path() / "db.sqlite3");
    EXPECT_THROW(storage.transact([](StorageTransaction& tx) {
        tx.setMeta("half", "written");
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    std::optional<std::string> value;
    storage.transact([&](StorageTransaction& tx) { value = tx.meta("half"); });
    EXPECT_FALSE(value.has_value());
}

TEST(SqliteStorageTest, ADatabaseOfANewerSchemaIsRefused)
{
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "db.sqlite3";
    { SqliteStorage storage(file); }
    const std::string bump = "PRAGMA user_version=" + std::to_string(SqliteSchema::latestVersion() + 1);
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(SqliteStorage{file}, std::runtime_error);
}

}  // namespace
}  // namespace server
