/*
 * Runs the preferences store against real files in a folder set up per test. Reload stands in for
 * a restart: it drops the values in memory, so what the getters return next must come from the
 * file. Since reading is lazy, a log capture has to exist before the first access after a Reload
 * to see the messages of that read. Tests that look at the file directly first wait for the
 * background writer, while those that read through Prefs need not, because loading waits for
 * queued writes by itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// folder must stay declared before file, whose initialiser uses it; members are initialised in
// order of declaration.
struct PrefsTest : testing::Test {
    ScopedDataFolder folder;
    fs::path file = folder.path() / "prefs.json";
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        World world;
        Prefs::SetInt("Day", 3);
        Prefs::SetInt("TotalMoney", -25);
        Prefs::SetFloat("fov", 60.f);  // whole, yet a float
        Prefs::SetFloat("lookSensitivity", 0.1f);
        Prefs::SetString("name", "Zoë \"the conductor\"");
        ASSERT_TRUE(Prefs::Save());
        Prefs::SetInt("Day", 4);  // never saved: lost with the process
    }
    BackgroundWriter::Drain();  // as the program does before it exits
    EXPECT_TRUE(fs::exists(file));
    // The temp file of the atomic write must be gone once the write is done.
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file)));
    Prefs::Reload();  // the program starts again
    World world;
    EXPECT_EQ(Prefs::GetInt("Day"), 3);
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), -25);
    EXPECT_EQ(Prefs::GetFloat("fov"), 60.f);
    EXPECT_EQ(Prefs::GetFloat("lookSensitivity"), 0.1f);
    EXPECT_EQ(Prefs::GetString("name"), "Zoë \"the conductor\"");
    // Each value keeps its kind: asking for another kind gives the default.
    EXPECT_EQ(Prefs::GetInt("fov", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("Day", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("Day", "none"), "none");
}

TEST_F(PrefsTest, DefaultsAndKeys) {
    EXPECT_FALSE(Prefs::HasKey("Day"));
    EXPECT_EQ(Prefs::GetInt("Day", 1), 1);
    EXPECT_EQ(Prefs::GetInt("Day"), 0);
    EXPECT_EQ(Prefs::GetFloat("fov"), 0.f);
    EXPECT_EQ(Prefs::GetString("x"), "");
    Prefs::SetInt("Day", 2);
    Prefs::SetString("Day", "two");  // a key holds one value, of the last kind set
    EXPECT_TRUE(Prefs::HasKey("Day"));
    // The int 2 was replaced by a text, so asking for an int gives the default.
    EXPECT_EQ(Prefs::GetInt("Day", -1), -1);
    EXPECT_EQ(Prefs::GetString("Day"), "two");
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    // No Drain is needed: the next access waits for the queued write of this file before it reads.
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    // An emptied store must still be saved; if that write were skipped, b would come back from the
    // old file.
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("Day"));
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Text cut off in the middle, valid JSON of the wrong kind, and a file with no text at all.
    const Case cases[] = {
        {"torn", "{\"Day\": 3, \"TotalMo"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy from an earlier failure is already there, so the check below also shows that it
        // is replaced.
        ScopedDataFolder::WriteFile(file.string() + ".unreadable", "an older broken file");
        ScopedDataFolder::WriteFile(file, c.text);
        Prefs::Reload();
        // Made after Reload but before HasKey, which is the call that reads the file and logs.
        LogCapture log;
        EXPECT_FALSE(Prefs::HasKey("Day"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ScopedDataFolder::ReadFile(file.string() + ".unreadable"), c.text);
        Prefs::SetInt("Day", 5);
        ASSERT_TRUE(Prefs::Save());
        // Also keeps this save from landing on top of the next case's text.
        BackgroundWriter::Drain();
        EXPECT_EQ(ScopedDataFolder::ReadFile(file.string() + ".unreadable"), c.text)
            << "saving must not touch the kept copy";
    }
}

TEST_F(PrefsTest, ValuesOfOtherKindsAreDroppedOneByOne) {
    // big is an integer beyond the range of int and huge a number beyond that of float: the right
    // kind, but out of range, and so dropped like the list or the null.
    ScopedDataFolder::WriteFile(file, R"({"Day": 4, "list": [1], "flag": true, "big": 9999999999, "none": null,
                   "fov": 72.5, "huge": 1e300, "locale": "en", "obj": {"a": 1}})");
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("Day"), 4);
    EXPECT_EQ(Prefs::GetFloat("fov"), 72.5f);
    EXPECT_EQ(Prefs::GetString("locale"), "en");
    for (const char* dropped : {"list", "flag", "big", "none", "huge", "obj"}) {
        EXPECT_FALSE(Prefs::HasKey(dropped)) << dropped;
        // The quotes around the name match the form in which the warning prints the key.
        EXPECT_TRUE(log.Contains(std::string("\"") + dropped + "\"", LogLevel::Warning)) << dropped;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(fs::exists(file)) << "a readable file stays where it is";
}

TEST_F(PrefsTest, NonFiniteFloatIsWrittenAsZero) {
    // Setting NaN is accepted and kept in memory; it becomes 0 when Save makes the text, which is
    // where the one error comes from.
    Prefs::SetFloat("fov", std::numeric_limits<float>::quiet_NaN());
    LogCapture log;
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("fov"));
    // The default 9 tells a stored 0 from an absent key.
    EXPECT_EQ(Prefs::GetFloat("fov", 9.f), 0.f);
}

TEST_F(PrefsTest, FailedSaveIsReportedAndKeepsTheValues) {
    // The data folder's place is taken by a file, so nothing can be written there.
    const fs::path blocked = folder.path() / "blocked";
    ScopedDataFolder::WriteFile(blocked, "a file");
    DataPath::Set(blocked);
    Prefs::Reload();
    LogCapture log;
    Prefs::SetInt("Day", 9);
    // The result is not checked: the write is only queued here, so its failure is not known yet.
    Prefs::Save();
    // Lets the failed job set its flag before the next Save looks at it.
    BackgroundWriter::Drain();
    // At least one and not exactly one, as the creation of the folder and the write can each log
    // an error.
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Prefs::GetInt("Day"), 9);
    // No Reload after this, as it would drop the value that still has to be saved.
    DataPath::Set(folder.path());
    // The first Save cleared dirty, so only the failure flag makes this one write.
    EXPECT_TRUE(Prefs::Save()) << "still unsaved, so the next save writes it";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Day"), 9);
}

// Save leaves the disk write (and its syncs) to the background writer; saves queued behind
// one another become one write of the newest values, still a whole file.
TEST_F(PrefsTest, SaveQueuesOneWriteOfTheNewestValues) {
    Prefs::SetInt("Day", 1);
    std::atomic<bool> release{false};
    // Occupies the worker, so the saves below pile up in the queue and the file cannot appear
    // before release.
    BackgroundWriter::Enqueue("busy", [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int day = 2; day <= 6; ++day) {
        Prefs::SetInt("Day", day);
        ASSERT_TRUE(Prefs::Save());
    }
    EXPECT_FALSE(fs::exists(file)) << "written on the main thread";
    // The busy job and one write: each later save took the place of the one still waiting.
    EXPECT_EQ(BackgroundWriter::Pending(), 2u) << "the five saves of one file are one write";
    release = true;
    // Must come after release, or the busy job would block the write forever.
    BackgroundWriter::WaitFor(file.string());
    // Day 6 is the last of the five values; the text is indented by four spaces.
    EXPECT_EQ(ScopedDataFolder::ReadFile(file), "{\n    \"Day\": 6\n}");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file)));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Day"), 6);
}

}  // namespace
