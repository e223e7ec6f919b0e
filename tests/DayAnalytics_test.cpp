// A whole Suburbs day, its day shift and its night shift, played by the scripted conductor with
// the services layer up, and the analytics it sent read back from the recorder file.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AnalyticsService.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;

struct DayAnalytics : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    DayAnalytics() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~DayAnalytics() override {
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Application::Reset();
    }
    Scenes::ShiftResult Play(int scene) {
        testing_support::RouteHarness h(world, scene);
        EXPECT_TRUE(h.loaded());
        testing_support::ScriptedConductor conductor(h);
        h.SetConductor(&conductor);
        return h.RunShift(400.0);
    }
};

TEST_F(DayAnalytics, AWholeDayOnTheSuburbsRouteSendsTheShiftStartsOfItsTable) {
    engine::Prefs::SetInt("Day", 3);
    engine::Prefs::SetInt("TotalMoney", 300);  // change to count out
    Scenes::BuildLaunchObjects();

    // Played to their ends, won or lost (the last stop's inspector may catch the conductor for a
    // rider it could not serve): each shift starts once either way.
    ASSERT_NE(Play(Scenes::kSuburbsDayScene), Scenes::ShiftResult::Going);
    ASSERT_NE(Play(Scenes::kSuburbsNightScene), Scenes::ShiftResult::Going);

    AnalyticsService::Get().Flush();
    const auto sent = AnalyticsService::ReadBack(data.path() / "analytics.jsonl");
    // The route driver's start of each shift: level 2 x day - 1 by day, 2 x day by night. The
    // ads (and their "ads_status"), the day report and the menus send the rest of the table.
    const std::vector<AnalyticsEvent> expected{
        {"Start_game", {{"level", std::string("5")}}},
        {"Start_game", {{"level", std::string("6")}}},
    };
    EXPECT_EQ(sent, expected);
}

}  // namespace
