#include "game/bus/Route.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace {

TEST(RouteData, SuburbsReadsCleanAndItsStopsFitTogether) {
    engine::World world;
    auto json = engine::Assets::ReadJson("data/routes/suburbs.json");
    ASSERT_TRUE(json);
    Routes::Route route;
    EXPECT_EQ(engine::ReadFields(*json, route, "routes/suburbs"), 0);
    EXPECT_EQ(route.RouteType(), Routes::RouteType::Suburbs);
    EXPECT_EQ(route.SceneId(), 4);
    EXPECT_EQ(route.NightSceneId(), 5);
    ASSERT_FALSE(route.BusStopsPercentages().empty());
    EXPECT_EQ(route.BusStopsNames().size(), route.BusStopsPercentages().size());
    EXPECT_GT(route.BusStopsPercentages().back(), 0.f);
    for (std::size_t i = 1; i < route.BusStopsPercentages().size(); ++i)
        EXPECT_LT(route.BusStopsPercentages()[i - 1], route.BusStopsPercentages()[i]);
}

TEST(RouteData, GradeRewardsHaveNoF) {
    Routes::Route route;
    route.sPuttableData = "devices/radio";
    auto notes = route.NotesPuttableDatas();
    EXPECT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes.count("F"), 0u);
    EXPECT_EQ(notes["S"], "devices/radio");
    EXPECT_EQ(route.PuttableDatas().back(), "devices/radio");
}

}  // namespace
