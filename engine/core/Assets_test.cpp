#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"

namespace {

using engine::Assets;
using engine::LogCapture;
using engine::LogLevel;

struct Lamp {
    int watts = 40;
    template <class F>
    void Fields(F& f) {
        f("watts", watts);
    }
};

// Points the asset root at a temp folder while it lives.
struct TempAssets {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "busfare_assets_test";
    TempAssets() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::ofstream(root / "data" / "broken.json") << R"({"watts": )";
        std::ofstream(root / "data" / "lamp.json") << R"({"watts": 60})";
        Assets::SetRoot(root);
    }
    ~TempAssets() {
        Assets::SetRoot({});
        std::filesystem::remove_all(root);
    }
};

// A file that does not load is told of once; asked for again (at every spawn, say), it gives
// nothing at once, without reading or telling again.
TEST(AssetsTest, AFailedLoadIsRememberedAndToldOnce) {
    TempAssets assets;
    engine::World world;
    LogCapture log;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Assets::Load<Lamp>("broken"), nullptr);
        EXPECT_EQ(Assets::Load<Lamp>("missing"), nullptr);
    }
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("broken.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains("missing.json", LogLevel::Error));
    auto lamp = Assets::Load<Lamp>("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->watts, 60);
    EXPECT_EQ(Assets::Load<Lamp>("lamp"), lamp);

    // Once mended and the cache cleared, the file loads.
    std::ofstream(assets.root / "data" / "broken.json") << R"({"watts": 25})";
    Assets::ClearCache();
    auto mended = Assets::Load<Lamp>("broken");
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->watts, 25);
}

}  // namespace
