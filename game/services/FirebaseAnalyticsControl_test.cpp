/*
 * Checks the analytics by what lands in the services' files rather than by watching calls. The
 * fixture sets up a data folder, a world, the analytics object and a GameManager; a test then
 * triggers events and reads back everything written so far with Sent. As that list keeps growing,
 * tests that send in several rounds remember how many events they have seen and look only at the
 * new ones. The three tests cover the parameters of the single events, the ad revenue report with
 * its remote multipliers, and the timing of the play-time milestones.
 */
#include "game/services/FirebaseAnalyticsControl.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AnalyticsService.h"
#include "game/frame/GameManager.h"
#include "game/services/FirebaseEvent.h"
#include "game/services/RemoteConfigController.h"

namespace {

using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;
using engine::sdk::AttributionService;
using namespace Services;

struct ServiceAnalytics : testing::Test {
    // Declared first, so it is destroyed last and the folder outlives the world.
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    FirebaseAnalyticsControl* fa = nullptr;
    Frame::GameManager* gm = nullptr;
    ServiceAnalytics() {
        engine::Prefs::SetInt("firstAddMoney", 1);
        fa = engine::GameObject::Create("Analytics")->AddComponent<FirebaseAnalyticsControl>();
        gm = engine::GameObject::Create("GameManager")->AddComponent<Frame::GameManager>();
        world->Step(1 / 60.f);
    }
    ~ServiceAnalytics() override {
        // The world goes first, while the application state its objects may use is still in place;
        // the reset then undoes the reachability a test has set.
        world.reset();
        engine::Application::Reset();
    }
    // Flushes before reading, since the events are taken from the file. The result holds all
    // events in that file, not just those since the last call.
    std::vector<AnalyticsEvent> Sent() {
        AnalyticsService::Get().Flush();
        return AnalyticsService::ReadBack(AnalyticsService::Get().file());
    }
};

TEST_F(ServiceAnalytics, EveryGameEventGoesOutWithItsParameters) {
    using P = std::vector<engine::sdk::AnalyticsParameter>;
    struct Case {
        const char* name;
        std::function<void(FirebaseAnalyticsControl&, Frame::GameManager&)> call;
        std::vector<AnalyticsEvent> sent;
    };
    // The rows run in order on one fixture, and changes made by a row last. The offline ad row
    // relies on no earlier row having switched the network on.
    const Case cases[] = {
        {"day shift of day 3", [](auto& f, auto& g) {
             g.currentDay = 3;
             f.LogStartSession(false);
         },
         {{"Start_game", P{{"level", std::string("5")}}}}},
        {"night shift of day 3", [](auto& f, auto& g) {
             g.currentDay = 3;
             f.LogStartSession(true);
         },
         {{"Start_game", P{{"level", std::string("6")}}}}},
        {"spending nothing", [](auto& f, auto&) { f.LogEventSpendVirtualCurrency(position_currency::buy_ticket, 0.0); }, {}},
        {"spending", [](auto& f, auto&) { f.LogEventSpendVirtualCurrency(position_currency::upgrade_luck, 12.5); },
         {{"spend_virtual_currency", P{{"position_currency", std::string("upgrade_luck")}, {"spend_total", 12.5}}}}},
        {"earning below 0", [](auto& f, auto&) { f.LogEventEarn_virtual_currency(position_currency::ingame, -20.f); },
         {{"Earn_virtual_currency", P{{"position_currency", std::string("ingame")}, {"earn_total", 0.0}}}}},
        {"earning", [](auto& f, auto&) { f.LogEventEarn_virtual_currency(position_currency::x2_coins, 40.f); },
         {{"Earn_virtual_currency", P{{"position_currency", std::string("x2_coins")}, {"earn_total", 40.0}}}}},
        {"ad at no position, offline", [](auto& f, auto&) { f.LogEventAds(ads_Type::ads_type_inter, "", true); },
         {{"ads_status", P{{"position_ads", std::string("unknown")}, {"ads_type", std::string("ads_type_inter")},
                           {"ads_status", std::string("success")}, {"internet", std::string("offline")}}}}},
        {"reward, online",
         [](auto& f, auto&) {
             // Stays in force for the rows below, none of which sends the network state.
             engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
             f.LogEventAds(ads_Type::ads_type_rew, "revive", false);
         },
         {{"ads_status", P{{"position_ads", std::string("revive")}, {"ads_type", std::string("ads_type_rew")},
                           {"ads_status", std::string("fail")}, {"internet", std::string("online")}}}}},
        {"button", [](auto& f, auto&) { f.LogEventButton_click(ButtonType::x_button); },
         {{"Button_click", P{{"button", std::string("x_button")}}}}},
        {"play-time milestone", [](auto& f, auto&) { f.LogEventTime(TE_status::Played_45s); },
         {{"TE_status", P{{"Played_45s", std::int64_t{1}}}}}},
        {"order", [](auto& f, auto&) { f.LogEventOrder(Order_status::claim, "x"); },
         {{"Order_status", P{{"claim", std::string("x")}}}}},
        {"bike", [](auto& f, auto&) { f.LogEventBike(Bike_status::buy_bike, "y"); },
         {{"Bike_status", P{{"buy_bike", std::string("y")}}}}},
        {"tutorial", [](auto& f, auto&) { f.LogEventTut(Tutorials::tutNight, "z"); },
         {{"Tutorials", P{{"tutNight", std::string("z")}}}}},
        {"named", [](auto& f, auto&) { f.LogEventName(FireBaseEventName::Screen_Lobby); },
         {{"Screen_Lobby", P{{"Screen_Lobby", std::string("Screen_Lobby")}}}}},
        {"teleport", [](auto& f, auto&) { f.LogRw_Telepot(); }, {{"Rw_Telepot", P{{"Rw_Telepot", std::int64_t{1}}}}}},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*fa, *gm);
        const auto all = Sent();
        // Guards the iterator arithmetic below: with fewer events than already seen, begin plus
        // seen would run past the end.
        ASSERT_GE(all.size(), seen);
        // Compares only the tail this row added. For the row that spends nothing the tail must be
        // empty, which proves that no event was sent.
        EXPECT_EQ(std::vector<AnalyticsEvent>(all.begin() + static_cast<long>(seen), all.end()), c.sent);
        seen = all.size();
    }
}

TEST_F(ServiceAnalytics, AdRevenueIsReportedWithTheRemoteMultipliersUnlessTheFirstFetchIsRunning) {
    auto* rc = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigController>();
    ASSERT_TRUE(rc->isFetching) << "fetching from the start";
    // While isFetching is true the report must reach neither service, so both files are checked
    // for being empty.
    FirebaseEvent::LogEventAdsImpresstion("applovin_max_sdk", "unit", "placement", "INTER", 0.002, "AppLovin");
    EXPECT_TRUE(Sent().empty());
    AttributionService::Get().Flush();
    EXPECT_TRUE(AttributionService::ReadBack(AttributionService::Get().file()).empty());

    // The end of the fetch and its values are set by hand, so the test does not depend on a real
    // fetch. The multipliers 3 and 0 differ, which shows which event uses which.
    rc->isFetching = false;
    rc->value_impress_ads = 3;
    rc->value_super_impression_ads = 0;
    FirebaseEvent::LogEventAdsImpresstion("applovin_max_sdk", "unit", "placement", "INTER", 0.002, "AppLovin");
    // Builds the six parameters both events share; only the value differs between them.
    auto six = [](double value) {
        return std::vector<engine::sdk::AnalyticsParameter>{{"ad_platform", std::string("applovin_max_sdk")},
                                                            {"ad_unit_name", std::string("unit")},
                                                            {"ad_format", std::string("INTER")},
                                                            {"value", value},
                                                            {"currency", std::string("USD")},
                                                            {"ad_source", std::string("AppLovin")}};
    };
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "ad_impression");
    EXPECT_EQ(sent[1].name, "super_impression_ads");
    ASSERT_EQ(sent[0].parameters.size(), 6u);
    // 0.002 times 3 need not equal the literal 0.006 to the last bit, so the value is first
    // compared with a tolerance. It is then overwritten with the literal in a copy, which lets the
    // whole list be compared exactly.
    EXPECT_NEAR(std::get<double>(sent[0].parameters[3].value), 0.006, 1e-12);
    auto first = sent[0].parameters;
    first[3].value = 0.006;
    EXPECT_EQ(first, six(0.006));
    // A multiplier of 0 does not hold the event back; it goes out with the value 0.
    EXPECT_EQ(sent[1].parameters, six(0.0));
    AttributionService::Get().Flush();
    // The attribution service gets the plain revenue, 0.002, without either multiplier, and only
    // once: the call made during the fetch left nothing behind.
    EXPECT_EQ(AttributionService::ReadBack(AttributionService::Get().file()),
              (std::vector<AttributionService::AdRevenue>{{"applovin_max_sdk", 0.002, "USD"}}));
}

TEST_F(ServiceAnalytics, PlayTimeMilestonesRunOncePerInstallOnGameTime) {
    fa->LogTimePlay();
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_PLAY", 0), 1);
    fa->LogTimePlay();  // a second start of them does nothing
    const double start = engine::Time::time;
    std::vector<double> at;
    std::size_t seen = 0;
    // Runs one second past the last milestone at 600 s, in steps of a quarter second.
    while (engine::Time::time - start < 601.0) {
        world->Step(0.25f);
        const auto sent = Sent();
        // Stamps each event that is new since the last step with the game time passed, so a stamp
        // can lag its milestone by up to about one step. The tolerance of 0.3 below leaves room
        // for that 0.25.
        for (; seen < sent.size(); ++seen) at.push_back(engine::Time::time - start);
    }
    const double expected[] = {10, 20, 30, 45, 60, 90, 120, 180, 300, 600};
    // Ten events in all also proves that the second LogTimePlay started no second routine, which
    // would have doubled them. The assertion further keeps the loop below within expected.
    ASSERT_EQ(at.size(), std::size(expected));
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], 0.3) << i;
}

}  // namespace
