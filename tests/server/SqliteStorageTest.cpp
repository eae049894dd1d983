/*
 * Checks the SQLite storage on real files in temporary folders: migration, rollback, visibility
 * between connections, and the grouping of concurrent calls into shared commits. Work reaches the
 * storage as callbacks, either through transact(), which returns or throws that call's own
 * outcome, or through transactThen(), which reports it to a completion later. The threaded tests
 * give each call a predictable outcome from its indexes, count deviations, and compare the totals
 * after all calls have ended. Several tests open the same file a second time, to see only what was
 * really committed.
 */
#include "server/SqliteStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "server/SqliteSchema.h"

namespace server {
namespace {

// Runs one statement on a connection of its own and returns the first column of the first row, or
// an empty string if there is no row. It also serves for plain queries, and being a separate
// connection it sees committed data only.
std::string pragma(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string out;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // Copied into out here because the text belongs to the statement and is gone after
        // sqlite3_finalize.
        out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

TEST(SqliteStorageTest, ANewDatabaseIsMigratedToTheLatestSchemaInWalModeAndKeepsItsData)
{
    engine::testing::TempFolder folder;
    // The test does not create "sub", so the storage has to make the missing folder itself.
    const auto file = folder.path() / "sub" / "db.sqlite3";
    {
        SqliteStorage storage(file);
        EXPECT_EQ(storage.schemaVersion(), SqliteSchema::latestVersion());
        storage.transact([](StorageTransaction& tx) { tx.setMeta("k", "v"); });
    }
    // The database was built aside and took its name; nothing of the building is left.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        // rfind with position 0 tests for a prefix, so companions such as db.sqlite3-wal are
        // accepted too.
        EXPECT_EQ(entry.path().filename().string().rfind("db.sqlite3", 0), 0u) << entry.path();
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
    // WAL mode is recorded in the database file, so a fresh connection reports it although the
    // storage is closed.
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
    // The exception must both undo the write and reach the caller of transact() with its type
    // intact.
    EXPECT_THROW(storage.transact([](StorageTransaction& tx) {
        tx.setMeta("half", "written");
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    std::optional<std::string> value;
    storage.transact([&](StorageTransaction& tx) { value = tx.meta("half"); });
    EXPECT_FALSE(value.has_value());
}

// The service state is kept in memory between calls, but what another process (an operator's
// command) committed meanwhile is read again.
TEST(SqliteStorageTest, StateCommittedByAnotherProcessIsSeen)
{
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "db.sqlite3";
    SqliteStorage storage(file);
    const auto read = [&storage](const char* key) {
        std::optional<std::string> value;
        storage.transact([&](StorageTransaction& tx) { value = tx.meta(key); });
        return value;
    };
    storage.transact([](StorageTransaction& tx) { tx.setMeta("week", "1"); });
    EXPECT_EQ(read("week"), "1");
    // Asked before the key exists, so that a remembered "not there" would be caught below as well
    // as a remembered old value.
    EXPECT_EQ(read("absent"), std::nullopt);
    {
        // A second storage on the same file plays the other process; the block closes it before
        // the first storage reads again.
        SqliteStorage other(file);
        other.transact([](StorageTransaction& tx) {
            tx.setMeta("week", "2");
            tx.setMeta("absent", "now");
        });
    }
    EXPECT_EQ(read("week"), "2");
    EXPECT_EQ(read("absent"), "now");
}

// Calls of several threads share commits; each keeps its own outcome, in the table and in the rank
// index, and a reopened storage (index rebuilt from the table) agrees.
TEST(SqliteStorageTest, CallsCommittedTogetherKeepTheirOwnOutcome)
{
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "db.sqlite3";
    constexpr int Threads = 8;
    constexpr int Rounds = 30;
    // In 30 rounds every thread has 10 refused calls, so 80 of the 240 fail and kept ends at 160.
    const auto fails = [](int t, int r) { return (t + r) % 3 == 0; };
    const auto id = [](int t, int r) { return "P" + std::to_string(t) + "-" + std::to_string(r); };
    int kept = 0;
    for (int t = 0; t < Threads; ++t) {
        for (int r = 0; r < Rounds; ++r) {
            kept += fails(t, r) ? 0 : 1;
        }
    }
    {
        SqliteStorage storage(file);
        std::atomic<int> started{0};
        std::atomic<int> wrongOutcomes{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                for (int r = 0; r < Rounds; ++r) {
                    // Counted before transact(), not inside it: the first call keeps its
                    // transaction open until the count is reached, and a count taken inside the
                    // queued callbacks would never get there.
                    ++started;
                    try {
                        storage.transact([&](StorageTransaction& tx) {
                            // The first call holds its transaction until every thread has called, so
                            // that the next ones queue up and commit together.
                            while (t == 0 && r == 0 && started.load() < Threads) {
                                std::this_thread::yield();
                            }
                            PlayerRecord player;
                            player.id = id(t, r);
                            player.credentialLookup = player.id;
                            tx.insertPlayer(player);
                            tx.putStat("Board", 1, player.id, t * 100 + r, t * 1000 + r + 1);
                            if (fails(t, r)) {
                                // Thrown after both writes, so a refused call has a player row and
                                // a board entry to take back while other calls of the same commit
                                // keep theirs.
                                throw std::runtime_error("refused");
                            }
                        });
                        // Reached only if transact() returned normally, which is wrong for a call
                        // that should fail; the handler below counts the opposite case.
                        wrongOutcomes += fails(t, r) ? 1 : 0;
                    } catch (const std::runtime_error&) {
                        wrongOutcomes += fails(t, r) ? 0 : 1;
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(wrongOutcomes.load(), 0);
        storage.transact([&](StorageTransaction& tx) {
            // The board count and the player count must both be 160; an index that kept a refused
            // entry would differ from the table.
            EXPECT_EQ(tx.statCount("Board", 1), kept);
            EXPECT_EQ(tx.playerCount(), kept);
            for (int t = 0; t < Threads; ++t) {
                for (int r = 0; r < Rounds; ++r) {
                    EXPECT_EQ(tx.stat("Board", 1, id(t, r)).has_value(), !fails(t, r)) << id(t, r);
                }
            }
        });
    }
    SqliteStorage reopened(file);
    reopened.transact([&](StorageTransaction& tx) { EXPECT_EQ(tx.statCount("Board", 1), kept); });
}

// A low-priority thread (a log-in's hash thread) never runs a group of calls: its own calls and those
// it would have led run on a thread of normal priority, with their own outcomes, also when only
// low-priority callers wait.
TEST(SqliteStorageTest, NoCallRunsOnALowPriorityThread)
{
    engine::testing::TempFolder folder;
    SqliteStorage storage(folder.path() / "db.sqlite3");
    std::atomic<int> ranOnLowThread{0};
    std::atomic<int> wrongOutcomes{0};
    const auto call = [&](const std::string& id, bool fail) {
        try {
            storage.transact([&](StorageTransaction& tx) {
                // Asked inside the callback, so it tells about the thread that runs the call, not
                // the thread that made it.
                ranOnLowThread += Storage::onLowPriorityThread() ? 1 : 0;
                PlayerRecord player;
                player.id = id;
                player.credentialLookup = id;
                tx.insertPlayer(player);
                if (fail) {
                    throw std::runtime_error("refused");
                }
            });
            wrongOutcomes += fail ? 1 : 0;
        } catch (const std::runtime_error&) {
            wrongOutcomes += fail ? 0 : 1;
        }
    };
    // Low-priority callers alone first, then beside normal ones.
    std::thread([&] {
        Storage::markLowPriorityThread();
        call("alone", false);
        call("alone-refused", true);
    }).join();
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            // Threads 0, 2 and 4 are marked and 1, 3 and 5 are not, so both kinds wait in the same
            // queue.
            if (t % 2 == 0) {
                Storage::markLowPriorityThread();
            }
            for (int r = 0; r < 20; ++r) {
                call("P" + std::to_string(t) + "-" + std::to_string(r), r % 5 == 0);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(ranOnLowThread.load(), 0);
    EXPECT_EQ(wrongOutcomes.load(), 0);
    // "alone" is 1. Each of the 6 threads is refused in rounds 0, 5, 10 and 15 and keeps 16 of its
    // 20 rows, so 97 players remain.
    storage.transact([](StorageTransaction& tx) { EXPECT_EQ(tx.playerCount(), 1 + 6 * 16); });
}

// Calls handed over while another runs are committed together by the storage's own thread, and each
// completion runs once, only after its commit (a second connection sees the row then), with its
// own outcome; the caller's thread is not held meanwhile.
TEST(SqliteStorageTest, HandedOverCallsCompleteOnlyAfterTheirCommit)
{
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "db.sqlite3";
    SqliteStorage storage(file);
    constexpr int Calls = 12;
    // Calls 1, 5 and 9 are refused, the other nine are committed.
    const auto fails = [](int i) { return i % 4 == 1; };
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    // Keeps a transaction open so that everything handed over below has to queue behind it.
    std::thread holder([&] {
        storage.transact([&](StorageTransaction&) {
            holding = true;
            while (!release.load()) {
                std::this_thread::yield();
            }
        });
    });
    // Without this wait the calls below could run before the holder is inside its transaction, and
    // done might no longer be 0 at the check.
    while (!holding.load()) {
        std::this_thread::yield();
    }
    std::mutex mutex;
    std::condition_variable completed;
    std::vector<int> outcomes(Calls, 0);  // 0: not completed; 1: committed and seen; 2: refused
    int done = 0;
    int wrong = 0;
    for (int i = 0; i < Calls; ++i) {
        const std::string id = "P" + std::to_string(i);
        // Must return at once: release is set only after this loop, so a call that waited for its
        // commit would hang the test. i and id are captured by value because they change or end
        // with each round.
        storage.transactThen(
            [&, i, id](StorageTransaction& tx) {
                PlayerRecord player;
                player.id = id;
                player.credentialLookup = id;
                tx.insertPlayer(player);
                if (fails(i)) {
                    throw std::runtime_error("refused");
                }
            },
            [&, i, id](std::exception_ptr error) {
                const bool seen =
                    pragma(file, ("SELECT count(*) FROM players WHERE id = '" + id + "'").c_str()) == "1";
                const std::lock_guard lock(mutex);
                // The whole chain of || is the condition of the ?:. A completion is wrong if it
                // ran before, if its error does not match the plan, or if the row's visibility
                // does not: for call 4 the row must be seen, for call 5 it must not.
                wrong += outcomes[i] != 0 || (error != nullptr) != fails(i) || seen == fails(i) ? 1 : 0;
                outcomes[i] = error ? 2 : 1;
                ++done;
                // Notified under the mutex, so the waiting test cannot go on, and end the life of
                // these locals, before this completion has let go.
                completed.notify_all();
            });
    }
    {
        // Taken because completions run on another thread. The holder's transaction is still open
        // here, so none of them may have run.
        const std::lock_guard lock(mutex);
        EXPECT_EQ(done, 0);
    }
    release = true;
    holder.join();
    std::unique_lock lock(mutex);
    // Waits for all twelve completions, which refer to the locals above; leaving earlier would let
    // them write to destroyed variables.
    completed.wait(lock, [&] { return done == Calls; });
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < Calls; ++i) {
        EXPECT_EQ(outcomes[i], fails(i) ? 2 : 1) << i;
    }
}

// Board pages name their players from names read before; a rename shows at once, and a rename that
// rolled back never shows.
TEST(SqliteStorageTest, BoardPagesShowTheCommittedDisplayName)
{
    engine::testing::TempFolder folder;
    SqliteStorage storage(folder.path() / "db.sqlite3");
    // Reads a page of one entry from the top of the board; at(0) throws if the page is empty, so a
    // missing entry fails the test too.
    const auto pageName = [](StorageTransaction& tx) { return tx.statPage("Board", 1, 0, 1).at(0).displayName; };
    storage.transact([&](StorageTransaction& tx) {
        PlayerRecord player;
        player.id = "P1";
        player.credentialLookup = "P1";
        player.displayName = "Old";
        tx.insertPlayer(player);
        tx.putStat("Board", 1, "P1", 5, 1);
        // Reading the name here gives the storage a chance to remember "Old", which the later
        // steps then have to replace or restore.
        EXPECT_EQ(pageName(tx), "Old");
    });
    EXPECT_THROW(storage.transact([&](StorageTransaction& tx) {
        tx.setDisplayName("P1", "Undone");
        // The transaction sees its own rename. This read may also put "Undone" among the
        // remembered names, so the rollback has to drop it there and not just in the table.
        EXPECT_EQ(pageName(tx), "Undone");
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    storage.transact([&](StorageTransaction& tx) { EXPECT_EQ(pageName(tx), "Old"); });
    storage.transact([&](StorageTransaction& tx) { tx.setDisplayName("P1", "New"); });
    storage.transact([&](StorageTransaction& tx) { EXPECT_EQ(pageName(tx), "New"); });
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
    // The braces matter: SqliteStorage(file) as a statement would declare a new variable named
    // file instead of opening the database.
    EXPECT_THROW(SqliteStorage{file}, std::runtime_error);
}

}  // namespace
}  // namespace server
