/*
 * Logs events and revenue through a world's services and reads the files back, checking that
 * names, value types and order survive a second run and several threads, and that unreadable lines
 * are passed over. A ScopedDataFolder comes before any World, because a service takes its file
 * path from the data folder when it is constructed. Logged lines are flushed before they are read,
 * since the writing happens in the background.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/sdk/AnalyticsService.h"

using namespace engine;
using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;
using engine::sdk::AttributionService;

namespace {

TEST(AnalyticsService, EventsAreReadBackFromTheDataFolderWithTheirTypesAndOrder) {
    ScopedDataFolder data;
    // Together these four cover a text, a floating-point and an integer value, and an event with
    // no parameters.
    const AnalyticsEvent start{"Start_game", {{"level", std::string("5")}}};
    const AnalyticsEvent spend{"spend_virtual_currency",
                               {{"position_currency", std::string("buy_ticket")}, {"spend_total", 12.5}}};
    const AnalyticsEvent whole{"Rw_Telepot", {{"Rw_Telepot", std::int64_t{1}}}};
    const AnalyticsEvent bare{"Screen_Lobby", {}};
    {
        World world;
        auto& a = AnalyticsService::Get();
        EXPECT_EQ(a.file(), data.path() / "analytics.jsonl");
        for (const auto* e : {&start, &spend, &whole, &bare}) a.LogEvent(e->name, e->parameters);
        a.Flush();
    }
    {
        // A later run appends to the same record.
        World world;
        AnalyticsService::Get().LogEvent(start.name, start.parameters);
        AnalyticsService::Get().Flush();
    }
    const auto events = AnalyticsService::ReadBack(data.path() / "analytics.jsonl");
    // The comparison includes each value's type: an integer 1 would not equal a double 1.0. The
    // final start comes from the second world.
    EXPECT_EQ(events, (std::vector<AnalyticsEvent>{start, spend, whole, bare, start}));
    // A double that happens to be whole stays a double.
    {
        World world;
        AnalyticsService::Get().LogEvent("x", {{"earn_total", 40.0}});
        AnalyticsService::Get().Flush();
    }
    const auto again = AnalyticsService::ReadBack(data.path() / "analytics.jsonl");
    // back() on an empty vector is undefined, so the test must stop here if nothing was read.
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(std::holds_alternative<double>(again.back().parameters.at(0).value));
}

TEST(AnalyticsService, EventsFromManyThreadsAreEachWrittenWholeInTheirThreadsOrder) {
    ScopedDataFolder data;
    World world;
    auto& a = AnalyticsService::Get();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&a, t] {
            // t is captured by value because the outer loop changes it while the threads run; a
            // outlives them, as they are joined below.
            for (int i = 0; i < 50; ++i)
                a.LogEvent("ads_status", {{"thread", std::int64_t{t}}, {"i", std::int64_t{i}}});
        });
    for (auto& th : threads) th.join();
    // Flush covers the events logged so far, so it has to come after the joins.
    a.Flush();
    const auto events = AnalyticsService::ReadBack(a.file());
    // 4 threads × 50 events. Lines mixed into each other would fail to parse and lower the count.
    ASSERT_EQ(events.size(), 200u);
    std::vector<std::int64_t> next(4, 0);
    for (const auto& e : events) {
        ASSERT_EQ(e.parameters.size(), 2u);
        const auto t = std::get<std::int64_t>(e.parameters[0].value);
        // next[t] is the i expected next from thread t. Threads may interleave freely: (0,0),
        // (2,0), (0,1) passes, but (0,1) before (0,0) fails.
        EXPECT_EQ(std::get<std::int64_t>(e.parameters[1].value), next[static_cast<std::size_t>(t)]++);
    }
}

TEST(AnalyticsService, LinesThatDoNotReadAreSkipped) {
    ScopedDataFolder data;
    // The second line is not JSON, the third has a number for its name, and the forty brackets
    // exceed the depth limit of 8. Event b stays but loses its array parameter.
    ScopedDataFolder::WriteFile(data.path() / "analytics.jsonl",
                                "{\"event\":\"a\",\"parameters\":{}}\nnot json\n{\"event\":3}\n" + std::string(40, '[') +
                                    "\n{\"event\":\"b\",\"parameters\":{\"p\":[1]}}\n");
    const auto events = AnalyticsService::ReadBack(data.path() / "analytics.jsonl");
    EXPECT_EQ(events, (std::vector<AnalyticsEvent>{{"a", {}}, {"b", {}}}));
}

TEST(AttributionService, RevenueRecordsAreReadBack) {
    ScopedDataFolder data;
    World world;
    auto& t = AttributionService::Get();
    t.TrackAdRevenue({"applovin_max_sdk", 0.002, "USD"});
    // An empty source must survive the round trip, not be taken for a missing one.
    t.TrackAdRevenue({"", 0.5, "USD"});
    t.Flush();
    EXPECT_EQ(AttributionService::ReadBack(data.path() / "attribution.jsonl"),
              (std::vector<AttributionService::AdRevenue>{{"applovin_max_sdk", 0.002, "USD"}, {"", 0.5, "USD"}}));
}

}  // namespace
