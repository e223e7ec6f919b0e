// The lucky-charm level list as the content check loads it: bad entries are reported with the
// file and the field, and the good ones still load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "game/frame/UpgradeLevelStrategy.h"
#include "game/scenes/GameContent.h"

namespace {

// Points the asset loader at a temporary folder with one good level in it. The tests then write a
// list of their own and run the content check's loader for that list.
class LuckyCharmLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: tests of this suite run side by side in separate processes,
        // where one address can name two fixtures.
        std::string pattern = (std::filesystem::temp_directory_path() / "busfare-lucky-XXXXXX").string();
        // mkdtemp fills in the six X in place, so the path is copied to root_ after the call. If
        // it fails, the fatal assertion in SetUp keeps the test body from running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "data/goods");
        engine::Assets::SetRoot(root_);
        // The good level that the cases refer to. It has to exist, because a list that names a
        // level without a file is refused.
        Write("goods/level_1", R"({"price": 10, "levelNumber": 1, "valuablePickupableChanceIncrease": 0.1,
                                   "valuablePickupableCostMultiplier": 1.5})");
    }
    // The loader goes back to its default root before the folder is deleted, so it is not left
    // pointing at a path that is gone.
    void TearDown() override {
        engine::Assets::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    // Takes the path in the form of the asset names, without the data folder and the extension:
    // "goods/level_1" becomes data/goods/level_1.json.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / "data" / (path + ".json")) << text;
    }
    // Writes the list and returns what the loader registered for that name says. A missing loader
    // fails the test and returns false instead of being called.
    bool Load(const std::string& text) {
        Write("goods/lucky_charm_levels", text);
        const auto* kind = Scenes::DataAssetKinds().Find("goods/lucky_charm_levels");
        EXPECT_NE(kind, nullptr);
        return kind && kind->loader("goods/lucky_charm_levels");
    }

    engine::World world_;
    std::filesystem::path root_;
};

TEST_F(LuckyCharmLevels, ShippedListAndItsLevelsLoadQuietly) {
    // Undoes the root from SetUp so that the shipped list is read, not the temporary folder.
    engine::Assets::SetRoot({});
    engine::LogCapture log;
    const auto* kind = Scenes::DataAssetKinds().Find("goods/lucky_charm_levels");
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->loader("goods/lucky_charm_levels"));
    // No entries of any level are accepted, so even a warning fails.
    EXPECT_EQ(log.entries().size(), 0u);
    auto list = engine::Assets::Load<Utils::LuckyCharmLevelList>("goods/lucky_charm_levels");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->luckyCharmLevelStrategies.size(), 4u);
}

TEST_F(LuckyCharmLevels, BadFieldNamesFileAndFieldAndTheRestLoads) {
    struct Case {
        const char* text;
        const char* message;
        // A missing field is logged as a warning, the other faults as errors.
        engine::LogLevel level;
        // Whether a list comes out at all: a bad entry is skipped as long as a good one remains,
        // but a list with no level left is refused.
        bool loads;
    };
    // Each message follows "data/goods/lucky_charm_levels.json: field ".
    const Case cases[] = {
        {R"({"luckyCharmLevelStrategies": ["goods/level_1", 7]})", "\"luckyCharmLevelStrategies[1]\" is not a string",
         engine::LogLevel::Error, true},
        {R"({"luckyCharmLevelStrategies": ["goods/level_1", 1e99]})", "\"luckyCharmLevelStrategies[1]\"",
         engine::LogLevel::Error, true},
        {R"({"luckyCharmLevelStrategies": "goods/level_1"})", "\"luckyCharmLevelStrategies\" is not a list",
         engine::LogLevel::Error, false},
        {R"({"levels": ["goods/level_1"]})", "\"luckyCharmLevelStrategies\" is missing", engine::LogLevel::Warning,
         false},
        {R"({"luckyCharmLevelStrategies": []})", "\"luckyCharmLevelStrategies\" names no level", engine::LogLevel::Error,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a list or level cached by the previous case could answer for the text just
        // written.
        engine::Assets::ClearCache();
        engine::LogCapture log;
        EXPECT_EQ(Load(c.text), c.loads);
        const std::string message = std::string("data/goods/lucky_charm_levels.json: field ") + c.message;
        EXPECT_TRUE(log.Contains(message, c.level)) << message;
        // The level itself loads in each case, also where its list is refused.
        EXPECT_TRUE(engine::Assets::Load<Utils::LuckyCharmLevelStrategy>("goods/level_1"));
        if (c.loads) {
            auto list = engine::Assets::Load<Utils::LuckyCharmLevelList>("goods/lucky_charm_levels");
            ASSERT_TRUE(list);
            // Just the good name is left; the bad entry leaves no gap or empty string behind.
            EXPECT_EQ(list->luckyCharmLevelStrategies, std::vector<std::string>{"goods/level_1"});
        }
    }

    // A level that does not load fails the list, and is named by its own file.
    engine::Assets::ClearCache();
    engine::LogCapture log;
    // Unlike an entry of the wrong type, which is skipped, a well-formed name without a file makes
    // the whole list fail.
    EXPECT_FALSE(Load(R"({"luckyCharmLevelStrategies": ["goods/level_1", "goods/none"]})"));
    EXPECT_TRUE(log.Contains("data/goods/none.json", engine::LogLevel::Error));
}

}  // namespace
