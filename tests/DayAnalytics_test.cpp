// A whole Suburbs day, its day shift and its night shift, played by the scripted conductor with
// the platform's input and the services layer up; the analytics it sent are read back from the
// recorder file and held as a table against the game's table of events.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/sdk/AnalyticsService.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;
using engine::sdk::AnalyticsValue;

enum class Kind { Text, Double, Integer };

// The events the game sends, with their parameters in order and the kind of each value.
const std::map<std::string, std::vector<std::pair<std::string, Kind>>>& EventTable() {
    static const std::map<std::string, std::vector<std::pair<std::string, Kind>>> table{
        {"ads_status",
         {{"position_ads", Kind::Text}, {"ads_type", Kind::Text}, {"ads_status", Kind::Text}, {"internet", Kind::Text}}},
        {"spend_virtual_currency", {{"position_currency", Kind::Text}, {"spend_total", Kind::Double}}},
        {"Earn_virtual_currency", {{"position_currency", Kind::Text}, {"earn_total", Kind::Double}}},
        {"Start_game", {{"level", Kind::Text}}},
        {"Button_click", {{"button", Kind::Text}}},
        {"ad_impression",
         {{"ad_platform", Kind::Text}, {"ad_unit_name", Kind::Text}, {"ad_format", Kind::Text}, {"value", Kind::Double},
          {"currency", Kind::Text}, {"ad_source", Kind::Text}}},
        {"super_impression_ads",
         {{"ad_platform", Kind::Text}, {"ad_unit_name", Kind::Text}, {"ad_format", Kind::Text}, {"value", Kind::Double},
          {"currency", Kind::Text}, {"ad_source", Kind::Text}}},
    };
    return table;
}

Kind KindOf(const AnalyticsValue& v) {
    if (std::holds_alternative<std::string>(v)) return Kind::Text;
    return std::holds_alternative<double>(v) ? Kind::Double : Kind::Integer;
}

std::string Row(const AnalyticsEvent& e) {
    std::ostringstream s;
    s << e.name << " |";
    for (const auto& p : e.parameters) {
        s << " " << p.name << "=";
        std::visit([&](const auto& v) { s << v; }, p.value);
    }
    return s.str();
}

struct DayAnalytics : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    DayAnalytics() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
    }
    ~DayAnalytics() override {
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }
    Scenes::ShiftResult Play(int scene) {
        testing_support::RouteHarness h(world, scene);
        EXPECT_TRUE(h.loaded());
        // The inspectors find everyone paid, so the shift is the conductor's to win.
        testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
        testing_support::KeepTheCrowdFromEndingTheShift(h);
        testing_support::InputPlayer input(testing_support::PlayDevice::KeyboardMouse);
        testing_support::ScriptedConductor conductor(h, input);
        h.SetConductor(&conductor);
        return h.RunShift(500.0);
    }
};

TEST_F(DayAnalytics, AWholeDayOnTheSuburbsRouteSendsTheEventsOfItsTable) {
    engine::Prefs::SetInt("Day", 3);
    engine::Prefs::SetInt("TotalMoney", 300);  // change to count out
    Scenes::BuildLaunchObjects();

    // Played to their ends, won or lost (the last stop's inspector may catch the conductor for a
    // rider it could not serve): each shift starts once either way.
    ASSERT_NE(Play(Scenes::kSuburbsDayScene), Scenes::ShiftResult::Going);
    const Scenes::ShiftResult night = Play(Scenes::kSuburbsNightScene);
    ASSERT_NE(night, Scenes::ShiftResult::Going);

    AnalyticsService::Get().Flush();
    const auto sent = AnalyticsService::ReadBack(data.path() / "analytics.jsonl");
    std::string table;
    for (const AnalyticsEvent& e : sent) table += Row(e) + "\n";
    SCOPED_TRACE("sent:\n" + table);

    // Every row is an event of the table, with its parameters in order and of their kinds.
    for (const AnalyticsEvent& e : sent) {
        SCOPED_TRACE(Row(e));
        auto it = EventTable().find(e.name);
        ASSERT_NE(it, EventTable().end()) << "an event the game does not send";
        ASSERT_EQ(e.parameters.size(), it->second.size());
        for (std::size_t i = 0; i < e.parameters.size(); ++i) {
            EXPECT_EQ(e.parameters[i].name, it->second[i].first);
            EXPECT_EQ(KindOf(e.parameters[i].value), it->second[i].second);
        }
    }
    // The route driver's start of each shift of day 3: level 2 x day - 1 by day, 2 x day by
    // night; a won night's day report then tells what it banked. The shop and the menus (which
    // send the rest of the table) and the interstitials (with their "ads_status") are not in a
    // route's day; the banner's paid impressions are, each as the two revenue events.
    std::vector<AnalyticsEvent> game;
    int impressions = 0, superImpressions = 0;
    for (const AnalyticsEvent& e : sent) {
        if (e.name == "ad_impression") ++impressions;
        else if (e.name == "super_impression_ads") ++superImpressions;
        else game.push_back(e);
    }
    EXPECT_EQ(impressions, superImpressions);
    const std::vector<AnalyticsEvent> expected{
        {"Start_game", {{"level", std::string("5")}}},
        {"Start_game", {{"level", std::string("6")}}},
    };
    ASSERT_EQ(game.size(), expected.size() + (night == Scenes::ShiftResult::Won ? 1 : 0));
    EXPECT_EQ(std::vector<AnalyticsEvent>(game.begin(), game.begin() + 2), expected);
    if (night == Scenes::ShiftResult::Won) {
        EXPECT_EQ(game[2].name, "Earn_virtual_currency");
        EXPECT_EQ(Row(game[2]).rfind("Earn_virtual_currency | position_currency=ingame", 0), 0u) << Row(game[2]);
    }
}

}  // namespace
