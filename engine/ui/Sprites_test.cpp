/*
 * Checks that loading a sprite table skips and reports a malformed size while its neighbours load,
 * and that a table which is not an object loads nothing. Each case writes a real file, points the
 * asset root at its directory, loads it under a log capture and then checks the count and the
 * logged error.
 */
#include "engine/ui/Sprites.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A bad size is named with the file and the sprite; the other sprites of the table are read.
TEST(SpritesTest, BadSizeNamesFileAndSpriteAndTheRestLoad) {
    struct Case {
        const char* size;
        const char* why;
    };
    const Case cases[] = {
        {R"("big")", "is not of the field's kind"},
        {R"([1e99, 4])", "is not of the field's kind"},
        {R"([-1, 4])", "is not of the field's kind"},
        {R"([4])", "is not of the field's kind"},
        {R"([4, 5, 6])", "is not of the field's kind"},
    };
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("busfare_sprites_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ui");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A new world for each case, so that sprites stored by the case before cannot satisfy the
        // checks.
        World world;
        // The stream is a temporary, so the file is flushed and closed before LoadTable opens it.
        std::ofstream(dir / "ui/sprites.json") << std::string(R"({"coin": [32, 32], "bad": )") + c.size +
                                                       R"(, "ticket": [64.5, 20]})";
        Assets::SetRoot(dir);
        LogCapture log;
        EXPECT_EQ(Sprites::LoadTable("ui/sprites.json"), 2);
        Assets::SetRoot({});
        EXPECT_TRUE(log.Contains(std::string("ui/sprites.json: field \"bad\" ") + c.why, LogLevel::Error));
        EXPECT_EQ(Sprites::Size("coin"), Vector2(32, 32));
        EXPECT_EQ(Sprites::Size("ticket"), Vector2(64.5f, 20));
        EXPECT_FALSE(Sprites::Size("bad"));
    }
    {
        World world;
        std::ofstream(dir / "ui/sprites.json") << R"([[32, 32]])";
        Assets::SetRoot(dir);
        LogCapture log;
        EXPECT_EQ(Sprites::LoadTable("ui/sprites.json"), 0);
        Assets::SetRoot({});
        EXPECT_TRUE(log.Contains("ui/sprites.json", LogLevel::Error));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
