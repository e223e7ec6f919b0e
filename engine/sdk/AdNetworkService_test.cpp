/*
 * Drives the simulated ad network through its public calls and checks when its callbacks run, on
 * which thread, in what order and with what values. A test calls Load or Show, lets the worker
 * finish with WaitIdle and then steps a world; what the callbacks store may be read only after
 * that step. The last test leaves the network out and checks how a settings object is turned into
 * a behaviour.
 */
#include "engine/sdk/AdNetworkService.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"

using namespace engine;
using engine::sdk::AdFormat;
using engine::sdk::AdLoadScript;
using engine::sdk::AdNetworkService;
using engine::sdk::AdShowOutcome;
using engine::sdk::FirstAdNetwork;

namespace {

struct AdNetwork : testing::Test {
    World world;
    // Declared after world because members are initialised in order, so a world exists when Get()
    // runs.
    FirstAdNetwork& net = FirstAdNetwork::Get();
    AdNetwork() {
        sdk::AdNetworkBehaviour b;
        b.name = "First";
        b.latencySeconds = 0.0;
        b.revenue = 0.004;
        net.SetBehaviour(b);
    }
    // WaitIdle only brings the answers as far as the main-thread queue; the step runs them. Both
    // are needed, in this order.
    void Deliver() {
        net.WaitIdle();
        world.Step(1 / 60.f);
    }
};

TEST_F(AdNetwork, EveryAnswerComesOnTheMainThreadInALaterFrameNeverInsideTheCall) {
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> where;
    AdNetworkService::LoadResult loaded;
    net.Start([&](bool ok) {
        EXPECT_TRUE(ok);
        where.push_back(std::this_thread::get_id());
    });
    net.Load(AdFormat::Rewarded, "unit", [&](const AdNetworkService::LoadResult& r) {
        loaded = r;
        where.push_back(std::this_thread::get_id());
    });
    // The answers are ready now but have not run, so where must still be empty; the step below is
    // what runs them.
    net.WaitIdle();
    EXPECT_TRUE(where.empty());
    world.Step(1 / 60.f);
    // These are ASSERTs because the rest of the test shows loaded.ad, which needs a load that
    // succeeded.
    ASSERT_EQ(where.size(), 2u);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.revenue, 0.004);
    EXPECT_EQ(loaded.format, "REWARDED");
    EXPECT_EQ(loaded.network, "First");

    std::vector<std::string> events;
    AdNetworkService::ShowEvents e;
    e.displayed = [&] { events.push_back("displayed"); };
    e.paid = [&](const AdNetworkService::Paid& p) {
        // Micros are millionths: the revenue of 0.004 set in the fixture arrives as 0.004 ×
        // 1,000,000 = 4000.
        events.push_back("paid " + std::to_string(p.micros));
        where.push_back(std::this_thread::get_id());
    };
    e.rewarded = [&] { events.push_back("rewarded"); };
    e.hidden = [&] { events.push_back("hidden"); };
    net.Show(loaded.ad, e);
    EXPECT_TRUE(events.empty());
    // Show itself uses the ad up, before any of its events has been delivered.
    EXPECT_FALSE(net.IsReady(loaded.ad)) << "an ad shows once";
    Deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid 4000", "rewarded", "hidden"}));
    for (auto id : where) EXPECT_EQ(id, main);
    // Shown again, it fails to display.
    std::vector<int> failed;
    e.displayFailed = [&](int code, const std::string&) { failed.push_back(code); };
    net.Show(loaded.ad, e);
    Deliver();
    EXPECT_EQ(failed.size(), 1u);
}

TEST_F(AdNetwork, AFillShareSpreadsItsFillsEvenlyAndScriptsComeFirst) {
    struct Case {
        double fill;
        const char* pattern;
    };
    for (const Case& c : {Case{1.0, "1111"}, Case{0.0, "0000"}, Case{0.5, "1010"}, Case{0.25, "1000"}}) {
        SCOPED_TRACE(c.fill);
        World w;
        auto& n = FirstAdNetwork::Get();
        // A copy of the current behaviour, so a case changes only the latency and the fill share.
        auto b = n.behaviour();
        b.latencySeconds = 0.0;
        b.fill = c.fill;
        n.SetBehaviour(b);
        std::string got;
        // Four loads are requested before any answer runs. A share of 0.25 must fill the first and
        // none of the next three, giving "1000"; a random draw could not promise that.
        for (int i = 0; i < 4; ++i) n.Load(AdFormat::Interstitial, "u", [&](const AdNetworkService::LoadResult& r) { got += r.ok ? '1' : '0'; });
        n.WaitIdle();
        w.Step(1 / 60.f);
        EXPECT_EQ(got, c.pattern);
    }
    net.QueueLoad(AdFormat::Interstitial, {AdLoadScript::Kind::Fail, -1.0, 3});
    int code = 0;
    // code starts at 0, so the check for 3 also fails if the callback never comes.
    net.Load(AdFormat::Interstitial, "u", [&](const AdNetworkService::LoadResult& r) { code = r.errorCode; });
    Deliver();
    EXPECT_EQ(code, 3);
}

TEST_F(AdNetwork, TheSettingsFileNamesWhatItCannotUse) {
    const auto r = AdNetworkService::ReadBehaviour(
        Json::parse(R"({"fill": 2, "revenue": "much", "headlessShow": "later", "latencySeconds": 0.5,
                        "unitRevenue": {"a": 0.01, "b": -1}})"),
        "sdk/ad_network_first.json");
    // The four are fill, revenue, headlessShow and the unit "b"; the valid latency and one unit
    // revenue are still taken.
    EXPECT_EQ(r.problems.size(), 4u);
    EXPECT_EQ(r.behaviour.fill, 1.0);
    EXPECT_EQ(r.behaviour.revenue, 0.002);
    EXPECT_EQ(r.behaviour.latencySeconds, 0.5);
    EXPECT_EQ(r.behaviour.unitRevenue.size(), 1u);
    EXPECT_EQ(r.behaviour.headlessShow, AdShowOutcome::Watched);
}

}  // namespace
