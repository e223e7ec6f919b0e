// Broken data files met in play are each told once, naming the file, however often the game
// asks for what they hold: a passenger type at every spawn, an animator every frame, the sound
// list at every sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

TEST(BrokenDataFiles, EachIsToldOnceOverAMinuteOfPlay) {
    engine::ScopedDataFolder data;
    const std::filesystem::path root = data.path() / "assets";
    std::filesystem::copy(engine::Assets::root(), root, std::filesystem::copy_options::recursive);
    const char* const broken[] = {"data/passengers/man.json", "data/animators/passenger.json", "data/audio/clips.json"};
    for (const char* file : broken) engine::ScopedDataFolder::WriteFile(root / file, "{\"cut off\": ");
    engine::Assets::SetRoot(root);
    engine::LogCapture log;
    {
        engine::World world;
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        EXPECT_TRUE(h.loaded());
        testing_support::ScriptedConductor conductor(h);
        h.SetConductor(&conductor);
        h.RunUntil([] { return false; }, 60.0);
        EXPECT_GT(h.report().passengersSpawned, 3) << "the other passenger types still come";
    }
    engine::Assets::SetRoot({});
    GameEnd::GameEndManager::IsGameEnd = false;

    std::map<std::string, int> times;
    for (const engine::LogEntry& e : log.entries())
        if (e.level != engine::LogLevel::Info) ++times[e.message];
    for (const char* file : broken) {
        int naming = 0;
        for (const auto& [message, n] : times)
            if (message.find(file) != std::string::npos) naming += n;
        EXPECT_EQ(naming, 1) << file;
    }
    for (const auto& [message, n] : times) EXPECT_EQ(n, 1) << "told " << n << " times: " << message;
}

}  // namespace
