/*
 * Tests a standalone Log through its four outputs: listeners, captured lines, stderr and a file.
 * Log calls feed these outputs, and the tests watch one or several of them, mainly to see who is
 * called when the listener list changes during delivery. Unlike a world's log, this one delivers
 * on the calling thread before the log call returns, so results can be checked right afterwards.
 * The threaded tests synchronise through atomics and joins.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Received {
    std::string text;
    std::string stackTrace;
    LogKind kind;
};

// Echo is off to keep test output quiet, and capture is on so tests can read lines back. The log
// belongs to the fixture, so listeners and captured lines do not carry over between tests.
class LogTest : public testing::Test {
protected:
    LogTest() {
        log.setEchoToStderr(false);
        log.setCapture(true);
    }

    Log log;
};

TEST_F(LogTest, ListenersReceiveKindTextAndStackTrace) {
    std::vector<Received> received;
    log.subscribe([&](const std::string& text, const std::string& trace, LogKind kind) {
        received.push_back({text, trace, kind});
    });
    log.error("e");
    log.warning("w");
    log.info("i");
    // Only write takes a stack trace; the shorter calls above deliver an empty one.
    log.write(LogKind::Exception, "boom", "at f()\nat g()");
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].kind, LogKind::Error);
    EXPECT_EQ(received[0].text, "e");
    EXPECT_EQ(received[1].kind, LogKind::Warning);
    EXPECT_EQ(received[2].kind, LogKind::Log);
    EXPECT_EQ(received[2].text, "i");
    EXPECT_EQ(received[3].kind, LogKind::Exception);
    EXPECT_EQ(received[3].stackTrace, "at f()\nat g()");
    EXPECT_EQ(received[0].stackTrace, "");
}

TEST_F(LogTest, CaptureKeepsLinesUntilCleared) {
    log.error("one");
    log.info("two");
    std::vector<LogLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, LogKind::Error);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[1].kind, LogKind::Log);
    log.clearCaptured();
    EXPECT_TRUE(log.lines().empty());
    // Switching capture off stops the recording of later lines while logging itself goes on.
    log.setCapture(false);
    log.error("three");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LogTest, UnsubscribingInsideACallbackIsSafe) {
    int selfCalls = 0;
    int otherCalls = 0;
    // Declared ahead of the lambda, which captures it by reference. The id is filled in when
    // subscribe returns, before any line can trigger the callback.
    int selfId = 0;
    selfId = log.subscribe([&](const std::string&, const std::string&, LogKind) {
        ++selfCalls;
        // Unsubscribing waits for calls running on other threads, but it must not wait for the
        // call it is made from, or this line would hang.
        log.unsubscribe(selfId);
    });
    log.subscribe([&](const std::string&, const std::string&, LogKind) { ++otherCalls; });
    log.info("first");
    log.info("second");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

TEST_F(LogTest, AListenerRemovedEarlierInTheSameLineIsNotCalled) {
    int laterId = 0;
    int laterCalls = 0;
    // Listeners run in the order they subscribed, so this one removes the second before its turn
    // in the same line. Delivery must therefore look at the current state and not just at a list
    // copied at the start.
    log.subscribe([&](const std::string&, const std::string&, LogKind) { log.unsubscribe(laterId); });
    laterId = log.subscribe([&](const std::string&, const std::string&, LogKind) { ++laterCalls; });
    log.info("line");
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(LogTest, SubscribingInsideACallbackTakesEffectFromTheNextLine) {
    int newCalls = 0;
    bool added = false;
    log.subscribe([&](const std::string&, const std::string&, LogKind) {
        // Without this guard each line would add one more listener and the count would no longer
        // show when the first one took effect.
        if (!added) {
            added = true;
            log.subscribe([&](const std::string&, const std::string&, LogKind) { ++newCalls; });
        }
    });
    log.info("first");
    EXPECT_EQ(newCalls, 0);
    log.info("second");
    EXPECT_EQ(newCalls, 1);
}

TEST_F(LogTest, LoggingFromACallbackIsWrittenButNotDeliveredAgain) {
    int calls = 0;
    log.subscribe([&](const std::string& text, const std::string&, LogKind) {
        ++calls;
        // Delivering this line to listeners would call this callback again without end. It is
        // captured only: "outer" gives one call and two lines.
        log.error("listener saw: " + text);
    });
    log.warning("outer");
    EXPECT_EQ(calls, 1);
    const std::vector<LogLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "listener saw: outer");
    log.info("again");
    // The block on nested delivery ends with the outer line, so the next one reaches the listener
    // as usual.
    EXPECT_EQ(calls, 2);
}

TEST_F(LogTest, LinesFromManyThreadsAllArrive) {
    // Atomic because the callback runs on whichever worker logged the line.
    std::atomic<int> delivered{0};
    log.subscribe([&](const std::string&, const std::string&, LogKind) { ++delivered; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 250; ++i) {
                log.info("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads with 250 lines each. Nothing else has to run after the joins for the deliveries
    // to be complete.
    EXPECT_EQ(delivered.load(), 1000);
    EXPECT_EQ(log.lines().size(), 1000u);
}

TEST_F(LogTest, UnsubscribeWaitsForACallRunningOnAnotherThread) {
    std::atomic<bool> entered{false};
    std::atomic<bool> unsubscribing{false};
    std::atomic<bool> returned{false};
    // The callback uses locals of this test by reference. If unsubscribe returned while it was
    // still running, such locals could be gone before it finished.
    const int id = log.subscribe([&](const std::string&, const std::string&, LogKind) {
        entered = true;
        // Holds the call open until the main thread is about to unsubscribe, so the two really
        // overlap.
        while (!unsubscribing) {
            std::this_thread::yield();
        }
        // Still inside the call while unsubscribe runs on the main thread.
        for (int i = 0; i < 1000; ++i) {
            std::this_thread::yield();
        }
        returned = true;
    });
    std::thread worker([this] { log.info("slow delivery"); });
    while (!entered) {
        std::this_thread::yield();
    }
    // Has to be set before unsubscribe: the callback waits for this flag and unsubscribe waits for
    // the callback, so the reverse order would deadlock.
    unsubscribing = true;
    log.unsubscribe(id);
    // Checked before the join, since after it the flag would be true whether or not unsubscribe
    // had waited.
    EXPECT_TRUE(returned);
    worker.join();
}

TEST_F(LogTest, StderrLinesArePrefixedWithTheKind) {
    log.setEchoToStderr(true);
    testing::internal::CaptureStderr();
    log.warning("careful");
    log.write(LogKind::Exception, "thrown", "at f()");
    const std::string err = testing::internal::GetCapturedStderr();
    // The stack trace follows on its own line without a prefix.
    EXPECT_EQ(err, "[warning] careful\n[exception] thrown\nat f()\n");
}

class LogFileTest : public LogTest {
protected:
    LogFileTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("engine-log-test-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The folder is removed but not created, which leaves creating it to the log.
        std::filesystem::remove_all(folder);
    }
    ~LogFileTest() override {
        // The log is a base class member and outlives this body, so its file is dropped before the
        // folder is deleted.
        log.setFile({});
        std::filesystem::remove_all(folder);
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::filesystem::path folder;
};

TEST_F(LogFileTest, LinesAreAppendedToTheFileInNewFolders) {
    const std::filesystem::path file = folder / "deep" / "er" / "game.log";
    log.setFile(file);
    log.error("first");
    // Setting the same file again must continue it; truncating would lose "first".
    log.setFile(file);
    log.info("second");
    // The log still has the file open, so lines must be flushed by the time a log call returns.
    EXPECT_EQ(read(file), "[error] first\n[info] second\n");
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedOnceAndLoggingGoesOn) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    int calls = 0;
    log.subscribe([&](const std::string&, const std::string&, LogKind) { ++calls; });

    testing::internal::CaptureStderr();
    // The parent is a regular file, so neither the folder nor the log file can be created.
    log.setFile(folder / "blocker" / "game.log");
    log.error("one");
    log.error("two");
    const std::string err = testing::internal::GetCapturedStderr();

    std::size_t reports = 0;
    for (std::size_t at = err.find("cannot open log file"); at != std::string::npos;
         at = err.find("cannot open log file", at + 1)) {
        ++reports;
    }
    // Two lines were logged after the failure, but repeating the report for each would flood
    // stderr.
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
} // namespace engine
