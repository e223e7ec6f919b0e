/*
 * Saves and loads records in a test folder and compares both the record that returns and the bytes
 * on disk. Save only queues its write, so tests that read the file drain the writer or load first;
 * Load does its own waiting. A gate job that blocks the writer makes the queued state visible, and
 * a slow job checks that Load really waits. The rest covers the key word, missing or unreadable
 * files and failed writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/FileDataHandler.h"

using namespace DataPersistance;
using engine::LogCapture;
using engine::ScopedDataFolder;
using engine::LogLevel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Fills fields of several kinds so that a round trip covers more than one. Only the stops differ
// between calls, which lets a test tell which save it got back.
GameData Record(int stops) {
    GameData d;
    d.TrackedStats["StopsVisited"] = stops;
    d.RoutesNotes[4] = 'C';
    d.PuttablesPositions["pillar"] = engine::Vector3(1, 2, 3);
    d.HighscoreEndlessData.TimeSpent = 12.5f;
    return d;
}

// Holds the background writer until released, so that writes queue up behind it.
struct WriterGate {
    // Shared with the queued job, which may still read the flag after the gate object is
    // destroyed.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
    WriterGate() {
        engine::BackgroundWriter::Enqueue("gate", [open = open] {
            while (!*open) std::this_thread::sleep_for(1ms);
        });
    }
    // Opens on each way out of the scope, a failed ASSERT included; otherwise the job would loop
    // forever and a later drain would never return.
    ~WriterGate() { Open(); }
    void Open() { *open = true; }
};

struct FileDataHandlerTest : testing::Test {
    engine::ScopedDataFolder folder;
    engine::World world;
    std::string dir = folder.path().string();
    fs::path file = folder.path() / "save.game";
};

TEST_F(FileDataHandlerTest, EncryptDecryptIsItsOwnInverse) {
    FileDataHandler h(dir, "save.game", true);
    const std::string_view key = FileDataHandler::kDefaultEncryptKey;
    // The lengths 44 and 45 used below rest on this, so a default key of another length stops the
    // test here.
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(h.EncryptDecrypt(""), "");
    // 45 characters: the last one is scrambled with the key's first unit again.
    const std::string text(45, 'a');
    const std::string scrambled = h.EncryptDecrypt(text);
    ASSERT_EQ(scrambled.size(), 45u);
    for (std::size_t i = 0; i < 45; ++i) EXPECT_EQ(scrambled[i], static_cast<char>('a' ^ key[i % 44])) << i;
    EXPECT_EQ(scrambled[44], scrambled[0]);
    EXPECT_EQ(h.EncryptDecrypt(scrambled), text);
    // Outside ASCII the XOR runs over UTF-16 units, and still comes back.
    const std::string samples[] = {"Zoë — ✓", "\xF0\x9F\x9A\x8C bus", std::string("\0\r\n", 3)};
    // The samples hold two-byte and three-byte characters, a surrogate pair, and control
    // characters led by a zero byte; that one needs its explicit length of 3, as a C string would
    // end at once.
    for (const std::string& s : samples) {
        const std::string once = h.EncryptDecrypt(s);
        EXPECT_NE(once, s);
        EXPECT_EQ(h.EncryptDecrypt(once), s);
    }
}

TEST_F(FileDataHandlerTest, SaveThenLoadGivesTheSameRecordPlainAndScrambled) {
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        FileDataHandler h(dir, "save.game", scrambled);
        h.Save(Record(7));
        // No drain is needed before this, because Load waits for the pending write to the same
        // path.
        auto loaded = h.Load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, Record(7));
        const std::string onDisk = ScopedDataFolder::ReadFile(file);
        // Both passes save the same record to the same file, so this is what shows that the
        // setting changed the bytes: only the plain text parses as JSON.
        EXPECT_EQ(engine::ParseJson(onDisk).has_value(), !scrambled);
        if (scrambled) {
            EXPECT_EQ(h.EncryptDecrypt(onDisk), ToJson(Record(7)).dump(4));
        } else {
            EXPECT_EQ(onDisk, ToJson(Record(7)).dump(4));
        }
    }
}

TEST_F(FileDataHandlerTest, TheKeyWordIsASetting) {
    FileDataHandler mine(dir, "save.game", true, "abc");
    mine.Save(Record(3));
    EXPECT_TRUE(FileDataHandler(dir, "save.game", true, "abc").Load());
    LogCapture log;
    FileDataHandler other(dir, "save.game", true);  // the default key cannot read it
    EXPECT_FALSE(other.Load());
    EXPECT_TRUE(log.Contains("Error loading data from file: ", LogLevel::Error));

    LogCapture keyLog;
    FileDataHandler empty(dir, "save.game", true, "");
    EXPECT_EQ(keyLog.Count(LogLevel::Error), 1);
    // The constructor has put the default key in place of the empty one, so both handlers scramble
    // alike. The file name plays no part, since EncryptDecrypt touches no file.
    EXPECT_EQ(empty.EncryptDecrypt("x"), FileDataHandler(dir, "x", true).EncryptDecrypt("x"));
}

TEST_F(FileDataHandlerTest, NoFileGivesNothingAndNoMessage) {
    LogCapture log;
    EXPECT_FALSE(FileDataHandler(dir, "save.game", false).Load());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FileDataHandlerTest, FileOfTheOtherSettingFailsAndIsKeptAside) {
    for (bool writeScrambled : {false, true}) {
        SCOPED_TRACE(writeScrambled ? "scrambled read plain" : "plain read scrambled");
        fs::remove(file);
        // Puts an older copy in the way, so the test also covers setting a file aside when the
        // name is already taken.
        std::ofstream(file.string() + ".unreadable") << "an older unreadable file";
        FileDataHandler(dir, "save.game", writeScrambled).Save(Record(5));
        engine::BackgroundWriter::Drain();
        const std::string written = ScopedDataFolder::ReadFile(file);
        LogCapture log;
        EXPECT_FALSE(FileDataHandler(dir, "save.game", !writeScrambled).Load());
        // Only the failed load counts as an error; the notice that the file was kept is a warning.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix and leaves the reason after it open.
        EXPECT_EQ(log.entries()[0].message.rfind("Error loading data from file: ", 0), 0u);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ScopedDataFolder::ReadFile(file.string() + ".unreadable"), written)
            << "the progress is kept, replacing the older copy";
    }
}

TEST_F(FileDataHandlerTest, FirstSaveCreatesTheFolder) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const std::string nested = (folder.path() / "a" / "b").string();
    FileDataHandler h(nested, "save.game", false);
    h.Save(Record(1));
    engine::BackgroundWriter::Drain();
    EXPECT_TRUE(fs::exists(fs::path(nested) / "save.game"));
}

TEST_F(FileDataHandlerTest, SaveReturnsAtOnceAndTakesASnapshot) {
    FileDataHandler h(dir, "save.game", false);
    WriterGate gate;
    GameData d = Record(1);
    h.Save(d);
    d.TrackedStats["StopsVisited"] = 99;  // changes after the call do not reach the file
    EXPECT_FALSE(fs::exists(file)) << "the write waits on the background writer";
    // Must come before Load, which waits for this file's write and would otherwise hang behind the
    // closed gate.
    gate.Open();
    auto loaded = h.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Record(1));
}

// Saves that queue up behind a busy writer become one write of the newest record, made where
// the first one stood in the queue.
TEST_F(FileDataHandlerTest, SavesQueuedInARowAreOneWriteOfTheNewest) {
    FileDataHandler h(dir, "save.game", true);
    std::string seenAfter;
    {
        // The block ends before the drain below, which would never finish while the gate is
        // closed.
        WriterGate gate;
        h.Save(Record(1));
        // The job uses locals by reference, so the drain must finish before seenAfter is read.
        engine::BackgroundWriter::Enqueue("observer",
                                          [&] { seenAfter = h.EncryptDecrypt(ScopedDataFolder::ReadFile(file)); });
        h.Save(Record(2));
        // The gate, one write and the observer make three; a fourth would mean that the second
        // save was queued on its own.
        EXPECT_EQ(engine::BackgroundWriter::Pending(), 3u);
    }
    engine::BackgroundWriter::Drain();
    EXPECT_EQ(seenAfter, ToJson(Record(2)).dump(4));
    auto loaded = h.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Record(2)) << "the later save is the one left on disk";
    EXPECT_FALSE(fs::exists(engine::AtomicFile::TempPathFor(file)));
}

TEST_F(FileDataHandlerTest, LoadAfterSaveSeesNewText) {
    FileDataHandler h(dir, "save.game", false);
    h.Save(Record(1));
    // Puts Record(1) on disk, the stale text that a load without waiting would return.
    engine::BackgroundWriter::Drain();
    engine::BackgroundWriter::Enqueue("slow", [] { std::this_thread::sleep_for(200ms); });
    h.Save(Record(8));
    auto loaded = FileDataHandler(dir, "save.game", false).Load();  // at once, as the next scene does
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Record(8));
}

TEST_F(FileDataHandlerTest, FailedWriteIsLoggedAndTheOldFileStays) {
    FileDataHandler h(dir, "save.game", false);
    h.Save(Record(1));
    engine::BackgroundWriter::Drain();
    // A folder at the temp path blocks the write before the good file is touched, so Record(1) can
    // still be loaded at the end.
    fs::create_directory(engine::AtomicFile::TempPathFor(file));  // the temp file cannot be made
    LogCapture log;
    h.Save(Record(2));
    engine::BackgroundWriter::Drain();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.entries()[0].message.rfind("Error saving data to file: ", 0), 0u);
    auto loaded = h.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Record(1));
}

}  // namespace
