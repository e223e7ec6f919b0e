/*
 * Checks route data in three ways: the suburbs route file read into a Route, the same JSON with
 * its payment weight tables swapped for ones with a bad item, and the puttable data a Route
 * derives from a plain field. The first two tests go through engine::ReadFields, while the last
 * sets the field directly and needs no World.
 */
#include "game/bus/Route.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "game/passengers/PaymentTypes.h"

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
    // This is an ASSERT because back() on an empty vector, called just below, is undefined
    // behaviour.
    ASSERT_FALSE(route.BusStopsPercentages().empty());
    EXPECT_EQ(route.BusStopsNames().size(), route.BusStopsPercentages().size());
    EXPECT_GT(route.BusStopsPercentages().back(), 0.f);
    // Neighbours must strictly increase, so two stops at the same place fail too.
    for (std::size_t i = 1; i < route.BusStopsPercentages().size(); ++i)
        EXPECT_LT(route.BusStopsPercentages()[i - 1], route.BusStopsPercentages()[i]);
}

// A payment type the route's tables name by a number that is no payment type (far out of range,
// or in range but naming none) is a bad field of the file and is never drawn.
TEST(RouteData, ATableItemThatNamesNoPaymentTypeIsLeftOutWithItsFileAndField) {
    engine::World world;
    auto json = engine::Assets::ReadJson("data/routes/suburbs.json");
    ASSERT_TRUE(json);
    for (const char* bad : {"3e88", "99", "-1", "2.5"}) {
        SCOPED_TRACE(bad);
        engine::Json route = *json;
        // The bad text is spliced in unquoted so that it parses as a JSON number. Item 2 has the
        // same weight, so a bad entry that stayed in the table would be drawn about half the time.
        const engine::Json table = engine::Json::parse(std::string(R"({"PremadeEntries":[{"weight":1,"item":)") + bad +
                                                       R"(},{"weight":1,"item":2}]})");
        for (const char* name : {"paymentTypeWaitWeights", "paymentTypeAvoidWeights", "paymentTypeImmediateWeights"})
            route[name] = table;
        engine::LogCapture log;
        Routes::Route r;
        engine::ReadFields(route, r, "data/routes/broken.json");
        for (const char* name : {"paymentTypeWaitWeights", "paymentTypeAvoidWeights", "paymentTypeImmediateWeights"})
            EXPECT_TRUE(log.Contains(std::string("data/routes/broken.json: field \"") + name + ".PremadeEntries[0].item\"",
                                     engine::LogLevel::Error))
                << name;
        r.InitializePremadeEntries();
        // The draws are random, so one proves little. With equal weights, a surviving bad entry
        // would escape 20 draws of one getter about once in a million runs.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(r.GetRandomWaitPaymentType(), Passengers::PaymentTypes::Card);
            EXPECT_EQ(r.GetRandomAvoidPaymentType(), Passengers::PaymentTypes::Card);
            EXPECT_EQ(r.GetRandomImmediatePaymentType(), Passengers::PaymentTypes::Card);
        }
    }
}

TEST(RouteData, GradeRewardsHaveNoF) {
    Routes::Route route;
    route.sPuttableData = "devices/radio";
    auto notes = route.NotesPuttableDatas();
    EXPECT_EQ(notes.size(), 6u);
    // count looks the key up without inserting it, which operator[] could do.
    EXPECT_EQ(notes.count("F"), 0u);
    EXPECT_EQ(notes["S"], "devices/radio");
    EXPECT_EQ(route.PuttableDatas().back(), "devices/radio");
}

}  // namespace
