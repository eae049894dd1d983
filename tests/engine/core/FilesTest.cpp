/*
 * Exercises the Files helpers on a real temporary folder: two ways of replacing a file, reading it
 * back, the containment check for paths and the choice of the data folder. Write tests follow one
 * pattern: save, read the content back, then count the folder's entries to catch leftovers.
 * Failure tests put a folder, file or link in the way and check that the earlier content survives
 * and an error text is set where one is requested. The data folder test needs no disk, but it
 * changes process-wide environment variables and restores them through ScopedEnvironment.
 */
#include "engine/core/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with its own empty folder and
// removes it at the end, also after a failed ASSERT.
class FilesTest : public testing::Test {
protected:
    // The process id and test name keep test processes running at the same time out of each
    // other's folders. Removing the folder first matters because ids get reused and a killed run
    // may have left files under the same name.
    FilesTest()
        : folder(fs::temp_directory_path() / ("engine-files-test-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FilesTest() override { fs::remove_all(folder); }

    // Counts direct entries only, without descending into subfolders. The folder must exist, or
    // the iterator throws.
    std::size_t entryCount(const fs::path& dir) const {
        std::size_t count = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            ++count;
        }
        return count;
    }

    fs::path folder;
};

TEST_F(FilesTest, WriteAtomicReplacesTheContentAndLeavesNoTemporaryFile) {
    // Neither parent folder exists yet, so the first write has to create both.
    const fs::path file = folder / "new" / "folder" / "data.json";
    std::string error;
    ASSERT_TRUE(Files::writeAtomic(file, "first version, longer", &error)) << error;
    // Shorter than the first text, so a write that did not cut the file would leave a visible
    // tail.
    ASSERT_TRUE(Files::writeAtomic(file, "second", &error)) << error;
    EXPECT_EQ(Files::readAll(file), "second");
    EXPECT_EQ(entryCount(file.parent_path()), 1u);

    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "a".
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(Files::writeAtomic(file, binary));
    EXPECT_EQ(Files::readAll(file), binary);
    ASSERT_TRUE(Files::writeAtomic(file, ""));
    // An empty file reads as an empty string, which differs from the nullopt of a missing one.
    EXPECT_EQ(Files::readAll(file), "");
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    const fs::path file = folder / "data.json";
    ASSERT_TRUE(Files::writeAtomic(file, "kept"));
    // A folder in the way of the rename: the write must fail without touching anything else.
    const fs::path blocked = folder / "blocked";
    // The inner folder makes the obstacle non-empty and gives the test something to look for if
    // the write had cleared the way.
    fs::create_directories(blocked / "inside");
    std::string error;
    EXPECT_FALSE(Files::writeAtomic(blocked, "lost", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // A file where a parent folder should be.
    error.clear();
    EXPECT_FALSE(Files::writeAtomic(file / "child.json", "lost", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::readAll(file), "kept");
    // Just data.json and blocked: neither failed write left a temporary file here.
    EXPECT_EQ(entryCount(folder), 2u);
}

TEST_F(FilesTest, ReplaceThroughSpareSwapsWithOneKeptSpareFile) {
    const fs::path file = folder / "new" / "data.json";
    const fs::path spare = folder / "new" / "data.json.spare";
    using D = Files::Durability;
    // Each step: the bytes written, how; the spare then holds the content before (no file: none).
    struct Step {
        std::string bytes;
        D durability;
    };
    const Step steps[] = {
        {"first version, longer", D::ProcessSafe}, // no file yet: the spare is renamed into place
        {"second", D::ProcessSafe},               // shorter than the spare's old content
        {"third, longer than the second", D::Flushed},
        {std::string("a\0b\xff", 4), D::ProcessSafe},
        {"", D::Flushed},
    };
    // Starts as nullopt because the first save has no earlier content to keep and its spare
    // becomes the file itself.
    std::optional<std::string> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bytes);
        std::string error;
        ASSERT_TRUE(Files::replaceThroughSpare(file, step.bytes, step.durability, &error)) << error;
        EXPECT_EQ(Files::readAll(file), step.bytes);
        // After "second" is saved, the spare holds "first version, longer"; the next save
        // overwrites that and leaves "second" in it. The spare is always one save behind.
        EXPECT_EQ(Files::readAll(spare), before);
        before = step.bytes;
    }
    // File and spare trade places, so the count stays at two however many saves were made.
    EXPECT_EQ(entryCount(file.parent_path()), 2u);

    // A spare left half written by a killed save, or longer than the next content, is overwritten whole.
    std::ofstream(spare, std::ios::binary | std::ios::trunc) << "left over from a killed save, long";
    ASSERT_TRUE(Files::replaceThroughSpare(file, "{}", D::ProcessSafe));
    EXPECT_EQ(Files::readAll(file), "{}");
    // The last step of the loop saved an empty text, and that is what moved into the spare here.
    EXPECT_EQ(Files::readAll(spare), "");
}

TEST_F(FilesTest, AFailedReplaceThroughSpareKeepsTheFileAndSaysWhy) {
    const fs::path file = folder / "data.json";
    // A first save leaves no spare behind, so its name is still free for the folder created below.
    ASSERT_TRUE(Files::replaceThroughSpare(file, "kept", Files::Durability::Flushed));
    std::string error;
    // A folder where the spare goes; a file where a parent folder should be; a folder in place of the file.
    fs::create_directories(folder / "data.json.spare" / "inside");
    EXPECT_FALSE(Files::replaceThroughSpare(file, "lost", Files::Durability::ProcessSafe, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(folder / "data.json.spare" / "inside"));
    error.clear();
    EXPECT_FALSE(Files::replaceThroughSpare(file / "child.json", "lost", Files::Durability::ProcessSafe, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::readAll(file), "kept");
    // A spare that is a link to elsewhere is not followed.
    const fs::path other = folder / "other";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is used.
    std::ofstream(other) << "untouched";
    const fs::path linked = folder / "linked.json";
    fs::create_symlink(other, folder / "linked.json.spare");
    EXPECT_FALSE(Files::replaceThroughSpare(linked, "lost", Files::Durability::ProcessSafe));
    EXPECT_EQ(Files::readAll(other), "untouched");
    // exists follows links, so this would also be true if the link itself had been renamed into
    // place.
    EXPECT_FALSE(fs::exists(linked));
}

TEST_F(FilesTest, ReadAllOfMissingFilesAndFoldersIsNothing) {
    EXPECT_EQ(Files::readAll(folder / "missing"), std::nullopt);
    EXPECT_EQ(Files::readAll(folder), std::nullopt);
}

TEST_F(FilesTest, IsInsideResolvesDotDotAndSymbolicLinks) {
    const fs::path root = folder / "root";
    fs::create_directories(root / "a");
    fs::create_directories(folder / "outside");
    fs::create_directories(folder / "root2");
    fs::create_symlink(folder / "outside", root / "leave");
    fs::create_symlink(root / "a", root / "stay");

    struct Case {
        fs::path candidate;
        bool inside;
    };
    // Relative candidates start at the root, absolute ones stand on their own, and parts that do
    // not exist yet are allowed. For "leave/../outside", the link leads to folder/outside, ".."
    // goes up to folder, and the result is folder/outside. Plain text cleanup would cancel
    // "leave/.." and wrongly arrive at root/outside.
    const Case cases[] = {
        {"a/b.txt", true},
        {"a/../b.txt", true},
        {"not/yet/there.txt", true},
        {".", true},
        {"", true},
        {"../x", false},
        {"a/../../x", false},
        {"new/../../x", false},
        {root / "a" / "c.txt", true},
        {root, true},
        {folder / "root2" / "x", false}, // shares the root's name as a text prefix
        {folder / "root" / ".." / "outside", false},
        {"/etc/passwd", false},
        {"leave/file.txt", false},
        {"leave/../outside", false}, // ".." after a link goes up from where the link points
        {"stay/file.txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::isInside(root, c.candidate), c.inside) << c.candidate;
    }
    EXPECT_TRUE(Files::isInside(root.string() + "/", "a"));
    // The root here is itself a link to root/a, so both sides must be resolved before they are
    // compared.
    EXPECT_TRUE(Files::isInside(root / "stay", root / "a" / "x"));
}

// Remembers one environment variable and puts it back on destruction, so a test can change it
// without affecting later tests in the process.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name) : name_(name) {
        const char* const value = std::getenv(name);
        if (value != nullptr) {
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            saved_ = value;
        }
    }
    ~ScopedEnvironment() {
        // An unset variable is removed again rather than set to an empty text, since programs can
        // tell the two apart.
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Null removes the variable, while an empty string sets it to empty. The table below uses
    // both.
    void set(const char* value) const {
        if (value == nullptr) {
            ::unsetenv(name_);
        } else {
            ::setenv(name_, value, 1);
        }
    }

private:
    // The pointer is kept, not the characters, so the name must outlive this object; string
    // literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(FilesDataFolderTest, DefaultDataFolderFollowsTheEnvironment) {
    const ScopedEnvironment gameData("GAME_DATA_DIR");
    const ScopedEnvironment xdg("XDG_DATA_HOME");
    const ScopedEnvironment home("HOME");
    // A fixed home makes the expected fallback the same on every machine.
    home.set("/home/player");

    struct Case {
        const char* gameData;
        const char* xdg;
        fs::path expected;
    };
    // GAME_DATA_DIR wins and is used as it is, without the application name. Next comes
    // XDG_DATA_HOME with the name appended, but only if it is an absolute path. Otherwise the
    // folder under HOME is used. An empty GAME_DATA_DIR counts as unset.
    const Case cases[] = {
        {"/data/game", "/xdg", "/data/game"},
        {nullptr, "/xdg", "/xdg/com.example.game"},
        {"", "/xdg", "/xdg/com.example.game"},
        {nullptr, "relative/xdg", "/home/player/.local/share/com.example.game"},
        {nullptr, nullptr, "/home/player/.local/share/com.example.game"},
    };
    for (const Case& c : cases) {
        gameData.set(c.gameData);
        xdg.set(c.xdg);
        EXPECT_EQ(Files::defaultDataFolder("com.example.game"), c.expected)
            << (c.gameData ? c.gameData : "(unset)") << " " << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace engine
