/*
 * Runs AtomicFile and DataPath against real files in scratch folders supplied by ScopedDataFolder.
 * The AtomicFile tests set up files, make one call and then look at both the result and what is
 * left on disk. The DataPath tests cover when a data folder is created and cleared of orphans, and
 * how the default folder follows the environment.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct AtomicFileTest : testing::Test {
    ScopedDataFolder folder;
    // Declared after folder because it is initialised from it.
    fs::path dir = folder.path();
};

TEST_F(AtomicFileTest, WriteReplacesTheFileAndLeavesNoTempFile) {
    const fs::path target = dir / "save.json";
    // The old text is longer than the new, so a write that failed to cut the file would leave a
    // visible tail.
    ScopedDataFolder::WriteFile(target, "old contents, longer than the new ones");
    std::string error;
    // Binary-safe: NUL, CR and LF go through untranslated.
    const std::string bytes("new\0\r\nend", 9);
    // The length 9 given above is needed because a string built from the bare literal would stop
    // at the NUL after "new".
    ASSERT_TRUE(AtomicFile::Write(target, bytes, &error)) << error;
    EXPECT_EQ(ScopedDataFolder::ReadFile(target), bytes);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
    auto read = AtomicFile::Read(target, &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes);
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    const fs::path target = dir / "save.json";
    // The old contents are checked again after the failed write, to show that the target was never
    // opened for writing.
    ScopedDataFolder::WriteFile(target, "old");
    // The temp file cannot be made where a folder of that name stands.
    fs::create_directory(AtomicFile::TempPathFor(target));
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target, "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(ScopedDataFolder::ReadFile(target), "old");

    // A target inside a missing folder fails too, with a message, and writes nothing.
    error.clear();
    EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "save.json", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(AtomicFileTest, ReadReportsMissingFoldersAndOversizedFiles) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(dir / "none.json", &error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
    error.clear();
    // Opening a folder for reading can succeed, so this covers the failure of the read that
    // follows.
    EXPECT_FALSE(AtomicFile::Read(dir, &error)) << "a folder is not a file";
    EXPECT_FALSE(error.empty());
    ScopedDataFolder::WriteFile(dir / "big.json", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are too many for 99 and just fit 100.
    EXPECT_FALSE(AtomicFile::Read(dir / "big.json", &error, 99));
    EXPECT_TRUE(AtomicFile::Read(dir / "big.json", &error, 100));
}

TEST_F(AtomicFileTest, MoveAsideReplacesAnOlderCopy) {
    const fs::path target = dir / "save.json";
    // An older copy is already in the way, so the rename has to replace it and not fail.
    ScopedDataFolder::WriteFile(target.string() + ".unreadable", "older broken file");
    ScopedDataFolder::WriteFile(target, "broken file");
    ASSERT_TRUE(AtomicFile::MoveAside(target, ".unreadable"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ScopedDataFolder::ReadFile(target.string() + ".unreadable"), "broken file");
}

TEST(DataPathTest, OrphanedTempFilesAreRemovedWhenTheFolderIsFirstUsed) {
    ScopedDataFolder scope;  // keeps the real data folder out of it
    const fs::path dir = scope.path() / "other";
    fs::create_directories(dir);
    ScopedDataFolder::WriteFile(dir / "save.json", "good");
    // The suffix is spelled out instead of taken from TempPathFor, so changing it would fail here;
    // files already on disk carry the old name.
    ScopedDataFolder::WriteFile(dir / "save.json.busfare-tmp", "half a sa");
    // Ends in .tmp but not in the full suffix, so it has to survive.
    ScopedDataFolder::WriteFile(dir / "notes.tmp", "not ours");
    LogCapture log;
    DataPath::Set(dir);
    EXPECT_EQ(DataPath::Get(), dir);
    EXPECT_FALSE(fs::exists(dir / "save.json.busfare-tmp"));
    EXPECT_EQ(ScopedDataFolder::ReadFile(dir / "save.json"), "good");
    EXPECT_TRUE(fs::exists(dir / "notes.tmp"));
    // One warning for the one orphan removed; the two files that stay cause none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(DataPathTest, FolderIsCreatedOnDemand) {
    ScopedDataFolder scope;
    // Two missing levels, so the parent has to be created as well.
    const fs::path dir = scope.path() / "a" / "b";
    DataPath::Set(dir);
    EXPECT_FALSE(fs::exists(dir)) << "nothing is made before the folder is asked for";
    EXPECT_EQ(DataPath::Get(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(DataPathTest, DefaultFollowsXdgDataHome) {
    // Remembers a variable's value and restores it on leaving the test, even after a failed
    // assertion. A variable that was unset is unset again, which differs from being set to an
    // empty string.
    struct Env {
        std::string name;
        std::optional<std::string> old;
        explicit Env(std::string n) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) old = v;
        }
        ~Env() {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    } xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("HOME", "/home/tester", 1);
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    // The variable wins over HOME while it holds an absolute path; the two cases below fall back
    // to a folder under HOME.
    EXPECT_EQ(DataPath::Default(), fs::path("/srv/data/busfare"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored, as the XDG rules say
    EXPECT_EQ(DataPath::Default(), fs::path("/home/tester/.local/share/busfare"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataPath::Default(), fs::path("/home/tester/.local/share/busfare"));
}

}  // namespace
