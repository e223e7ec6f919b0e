/*
 * Checks TextResources::Load against a real file written below a temp folder that stands in as the
 * assets root, both for the exact bytes returned and for refused names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/io/TextResources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TextResourcesTest : testing::Test {
    ScopedDataFolder scratch;  // a temp folder to play the assets folder
    TextResourcesTest() {
        fs::create_directories(scratch.path() / "text" / "names");
        std::ofstream(scratch.path() / "text" / "names" / "male.txt", std::ios::binary) << "Ivan\r\nPetro\r\n  \r\n";
        Assets::SetRoot(scratch.path());
    }
    // Runs before scratch is destroyed, so the root stops pointing at the folder before it is
    // removed.
    ~TextResourcesTest() override { Assets::SetRoot({}); }
};

TEST_F(TextResourcesTest, LoadsTheWholeTextByName) {
    auto text = TextResources::Load("names/male");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Ivan\r\nPetro\r\n  \r\n");
}

TEST_F(TextResourcesTest, MissingOrOddNamesGiveNothingAndAnError) {
    // The first name is well formed but has no file; the others fail the name check. Each must log
    // exactly one error.
    for (const char* name : {"names/female", "", "../text/names/male", "/etc/hostname", "names/./male"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(TextResources::Load(name));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

}  // namespace
