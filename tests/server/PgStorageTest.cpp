// The PostgreSQL storage on its own: schema versions, a conflict with another process run again,
// and the rank index of one process following the posts of another. Runs in the "pg." run only.

#include <gtest/gtest.h>

#include "PgTestSupport.h"
#include "server/PgSchema.h"
#include "server/PgStorage.h"

namespace server::testing {
namespace {

class PgStorageTest : public ::testing::Test {
protected:
    PgStorageTest()
    {
        // Fails without a started cluster: these tests run in ctest's "pg." run.
        database_ = std::make_unique<PgTestDatabase>();
    }

    std::optional<std::string> meta(PgStorage& storage, const std::string& key)
    {
        std::optional<std::string> value;
        storage.transact([&](StorageTransaction& tx) { value = tx.meta(key); });
        return value;
    }

    static void addPlayers(PgStorage& storage, int count)
    {
        storage.transact([&](StorageTransaction& tx) {
            for (int i = 0; i < count; ++i) {
                PlayerRecord player;
                player.id = "P" + std::to_string(i);
                player.credentialLookup = player.id;
                player.credentialSalt = "-";
                player.credentialHash = "-";
                player.displayName = "N" + std::to_string(i);
                tx.insertPlayer(player);
            }
        });
    }

    static std::vector<std::string> order(PgStorage& storage)
    {
        std::vector<std::string> ids;
        storage.transact([&](StorageTransaction& tx) {
            for (const StatRecord& row : tx.statPage("WeeklyPvP", 1, 0, 100)) {
                ids.push_back(row.playerId + "=" + std::to_string(row.value) + ":" + row.displayName);
            }
        });
        return ids;
    }

    std::unique_ptr<PgTestDatabase> database_;
};

TEST_F(PgStorageTest, ANewDatabaseIsMigratedOnceAndANewerSchemaIsRefused)
{
    {
        PgStorage first(database_->uri());
        EXPECT_EQ(first.schemaVersion(), PgSchema::latestVersion());
        first.transact([](StorageTransaction& tx) { tx.setMeta("k", "v"); });
        // A second process on the migrated database changes nothing of it.
        PgStorage second(database_->uri());
        EXPECT_EQ(meta(second, "k"), "v");
        EXPECT_GT(second.sizeBytes(), 0);
    }
    PgConnection(database_->uri()).run("UPDATE schema_version SET version = $1", {PgSchema::latestVersion() + 1});
    try {
        PgStorage newer(database_->uri());
        FAIL() << "a newer schema was opened";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this server's"), std::string::npos) << error.what();
    }
}

TEST_F(PgStorageTest, AnUnreachableServerIsAReadableErrorWithoutThePassword)
{
    try {
        PgStorage storage("postgresql://someone:hunter2-secret@127.0.0.1:1/none?connect_timeout=5");
        FAIL() << "connected to nothing";
    } catch (const PgError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("cannot connect to PostgreSQL"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    }
}

TEST_F(PgStorageTest, ACallThatConflictsWithAnotherProcessRunsAgainOnItsCommit)
{
    PgStorage mine(database_->uri());
    PgStorage other(database_->uri());
    other.transact([](StorageTransaction& tx) { tx.setMeta("count", "0"); });
    int runs = 0;
    mine.transact([&](StorageTransaction& tx) {
        ++runs;
        const int seen = std::stoi(*tx.meta("count"));
        if (runs == 1) {
            // The other process commits between this call's read and its write.
            other.transact([](StorageTransaction& otx) { otx.setMeta("count", "10"); });
        }
        tx.setMeta("count", std::to_string(seen + 1));
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(mine.retries(), 1);
    EXPECT_EQ(meta(other, "count"), "11");

    // A call that fails on its own is not run again, and leaves nothing behind.
    runs = 0;
    EXPECT_THROW(mine.transact([&](StorageTransaction& tx) {
        ++runs;
        tx.setMeta("count", "half");
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(meta(mine, "count"), "11");
}

TEST_F(PgStorageTest, EachProcessesRankIndexFollowsThePostsOfTheOthers)
{
    PgStorage a(database_->uri());
    addPlayers(a, 4);
    PgStorage b(database_->uri());
    const auto post = [](PgStorage& storage, const std::string& id, std::int32_t value, std::int64_t seq) {
        storage.transact([&](StorageTransaction& tx) { tx.putStat("WeeklyPvP", 1, id, value, seq); });
    };
    post(a, "P0", 100, 1);
    EXPECT_EQ(order(b), (std::vector<std::string>{"P0=100:N0"}));
    post(b, "P1", 200, 2);
    post(b, "P2", 50, 3);
    EXPECT_EQ(order(a), (std::vector<std::string>{"P1=200:N1", "P0=100:N0", "P2=50:N2"}));
    // A moved entry moves in the other index too, also when the reading call itself rolls back.
    post(a, "P2", 300, 4);
    EXPECT_THROW(b.transact([](StorageTransaction& tx) {
        EXPECT_EQ(tx.statsAhead("WeeklyPvP", 1, 300, 4), 0);
        tx.putStat("WeeklyPvP", 1, "P3", 999, 5);
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    const std::vector<std::string> expected{"P2=300:N2", "P1=200:N1", "P0=100:N0"};
    EXPECT_EQ(order(b), expected);
    EXPECT_EQ(order(a), expected);
    // A process started later reads the same board from the table.
    PgStorage c(database_->uri());
    EXPECT_EQ(order(c), expected);
}

}  // namespace
}  // namespace server::testing
