/*
 * Drives the mediation layer end to end against scripted ad networks and checks what was loaded,
 * shown, reported and handed back to the game. Each test builds an AdsRig, scripts the networks,
 * starts a mode from a JSON set-up and then steps frames by hand. The networks answer on their own
 * threads, so every frame first waits for them to go idle; that makes the order of calls
 * repeatable. The networks record their calls with a time and a unit, and the analytics and
 * attribution services are read back from their files.
 */
#include "game/services/AdsControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdNetworkService.h"
#include "engine/sdk/AnalyticsService.h"
#include "game/frame/GameManager.h"
#include "game/services/AdmobBanner.h"
#include "game/services/AdmobFloorManagers.h"
#include "game/services/AdmobVsMaxMediationManager.h"
#include "game/services/AdsManager.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "game/services/MaxMediation.h"
#include "game/services/RemoteConfigController.h"

namespace {

using engine::Json;
using engine::sdk::AdFormat;
using engine::sdk::AdLoadScript;
using engine::sdk::AdNetworkBehaviour;
using engine::sdk::AdShowOutcome;
using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;
using engine::sdk::AttributionService;
using engine::sdk::FirstAdNetwork;
using engine::sdk::SecondAdNetwork;
using namespace Services;

// Behaviour of a network that answers without delay. A fill of 1 lets every load succeed and 0
// lets every load fail; the revenue is per impression, so 0.006 means 6 per thousand. A show ends
// by itself as watched, which grants a reward for a rewarded ad.
AdNetworkBehaviour Quick(const char* name, double revenue, double fill = 1.0) {
    AdNetworkBehaviour b;
    b.name = name;
    b.latencySeconds = 0.0;
    b.fill = fill;
    b.revenue = revenue;
    b.headlessShow = AdShowOutcome::Watched;
    return b;
}

// Builds the Id from the value cut to a whole number, so 5 gives "fa-5". A fraction would be lost
// (2.5 gives "fa-2"), which is why the test with 2.5 writes its list by hand.
Json Units(const char* prefix, std::initializer_list<float> values) {
    Json list = Json::array();
    for (float v : values) list.push_back({{"Id", std::string(prefix) + std::to_string(static_cast<int>(v))}, {"Value", v}});
    return list;
}

// A set-up of `mode` with the second network's units and the first network's floors 5, 10, 20
// (mode 0 and 1) or a ladder 1, 3, 5, "hi", "me" (mode 2).
Json Mediation(int mode) {
    Json j = {{"TypeMediation", mode},
              {"TypeOpenAds", 0},
              {"MaxSDKKey", "key"},
              {"IdFA", "s-fa"},
              {"IdRW", "s-rw"},
              {"IdBN", "s-bn"},
              {"IdOpenAds", "s-open"},
              {"IdBNAdmob", "f-bn"},
              {"IdOpenAdsAdmob", "f-open"},
              {"TimeDelayLoad", 2},
              {"TimeDelayReload", 4},
              {"ValueAdd", 0}};
    // These lists and the ladder's are out of order on purpose: the expected units only come out
    // right if the managers sort the floors themselves.
    j["ListIDAddValueFA"] = Units("fa-", {20, 5, 10});
    j["ListIDAddValueRW"] = Units("rw-", {20, 5, 10});
    j["ListManualIDFA"] = Units("fa-", {5, 10, 20});
    j["ListManualIDRW"] = Units("rw-", {5, 10, 20});
    j["DataAdmobAutoFloorFA"] = {{"ListManualID", Units("fa-", {1, 5, 3})}, {"IdHi", "fa-hi"}, {"IdMe", "fa-me"}};
    j["DataAdmobAutoFloorRW"] = {{"ListManualID", Units("rw-", {1, 5, 3})}, {"IdHi", "rw-hi"}, {"IdMe", "rw-me"}};
    return j;
}

// The mediation with remote configuration, analytics and the facade, over quick stand-in
// networks (no latency, every load fills).
struct AdsRig {
    // Declared first so that it is destroyed last: the world and all its components live and end
    // inside the temporary folder.
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    RemoteConfigController* remote = nullptr;
    AdsControl* control = nullptr;
    AdsManager* facade = nullptr;
    engine::GameObject* overlay = nullptr;
    FirstAdNetwork& first = FirstAdNetwork::Get();
    SecondAdNetwork& second = SecondAdNetwork::Get();

    explicit AdsRig(int bannerType = 0, double firstRevenue = 0.012, double secondRevenue = 0.006) {
        // The behaviours have to be in place before Init, because starting a mode makes the
        // networks load at once.
        first.SetBehaviour(Quick("First", firstRevenue));
        second.SetBehaviour(Quick("Second", secondRevenue));
        engine::BuildScope scope;
        remote = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigController>();
        remote->isFetching = false;
        // ReadSetUp copies banner_type from the remote controller, so it has to be set there
        // before Init; a value written to the control would be overwritten.
        remote->banner_type = bannerType;
        engine::GameObject::Create("Analytics")->AddComponent<FirebaseAnalyticsControl>();
        control = AdsControl::Build(*engine::GameObject::Create("AdsControl"));
        overlay = engine::GameObject::Create("Block");
        overlay->SetActive(false);
        // Build leaves the overlay unset, so the rig supplies one, hidden at first, to let tests
        // see when the game is covered.
        control->objBlockShowAds = overlay;
        facade = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        facade->adsControl = control;
    }
    ~AdsRig() {
        // The world goes first, while the services its components use are still up. The time scale
        // is global and some tests pause the game, so it is put back to 1 for the next rig.
        world.reset();
        engine::Application::Reset();
        engine::Time::timeScale = 1.f;
    }
    void Init(const Json& setUp) { control->Init(setUp.dump()); }
    // One frame after every answer the networks have given is in the queue.
    void Frame(float dt = 1 / 60.f) {
        // Without the two waits an answer could land before or after the step depending on thread
        // timing, and tests that count frames would fail at random.
        first.WaitIdle();
        second.WaitIdle();
        world->Step(dt);
    }
    // One answer often leads to the next request (start, then load, then answer), and each link
    // needs a frame. Eight frames at 1/60 s cover such chains while moving the clock only about
    // 0.13 s, well below the retry delays.
    void Settle(int frames = 8) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Long waits are stepped in quarter seconds by default, so a timer may fire up to one step
    // late; ExpectGaps allows for that.
    void Run(double seconds, float dt = 0.25f) {
        for (double t = 0; t < seconds; t += dt) Frame(dt);
    }
    std::vector<AnalyticsEvent> Sent(const std::string& name) {
        // The events are read from the service's file, so anything still buffered has to be
        // written out first.
        AnalyticsService::Get().Flush();
        std::vector<AnalyticsEvent> out;
        for (auto& e : AnalyticsService::ReadBack(AnalyticsService::Get().file()))
            if (e.name == name) out.push_back(e);
        return out;
    }
};

// The game times of one network's loads of a format.
std::vector<engine::sdk::AdNetworkService::Call> Loads(const engine::sdk::AdNetworkService& n, AdFormat f) {
    // Keeps the order in which the loads were made, so index 0 is the first request and the units
    // and times can be compared position by position.
    std::vector<engine::sdk::AdNetworkService::Call> out;
    for (const auto& c : n.calls())
        if (c.what == "load" && c.format == f) out.push_back(c);
    return out;
}

std::vector<double> Gaps(const std::vector<engine::sdk::AdNetworkService::Call>& loads) {
    std::vector<double> gaps;
    // Starts at 1, so n loads give n - 1 gaps and an empty or single load gives none.
    for (std::size_t i = 1; i < loads.size(); ++i) gaps.push_back(loads[i].time - loads[i - 1].time);
    return gaps;
}

// A gap is the delay plus at most the frames the answer and the timer take.
void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& delays) {
    // More gaps than expected are allowed; only the leading ones are compared. The upper margin of
    // 0.6 s is two of Run's 0.25 s steps and a little more, the lower one only absorbs rounding.
    ASSERT_GE(gaps.size(), delays.size());
    for (std::size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE("gap " + std::to_string(i));
        EXPECT_GE(gaps[i], delays[i] - 1e-6);
        EXPECT_LE(gaps[i], delays[i] + 0.6);
    }
}

TEST(AdsRetry, FailedLoadsWaitTwoFourEightUpToSixtyFourSecondsAndALoadStartsAgainAtTwo) {
    struct Case {
        const char* name;
        int mode;
        int bannerType;
        bool firstNetwork;
        AdFormat format;
    };
    for (const Case& c : {Case{"second network's interstitial, mode 1", 1, 0, false, AdFormat::Interstitial},
                          Case{"second network's rewarded ad, mode 0", 0, 0, false, AdFormat::Rewarded},
                          Case{"second network's app-open ad, mode 2", 2, 0, false, AdFormat::AppOpen},
                          Case{"first network's banner, mode 1", 1, 1, true, AdFormat::Banner}}) {
        SCOPED_TRACE(c.name);
        AdsRig t(c.bannerType);
        auto& net = c.firstNetwork ? static_cast<engine::sdk::AdNetworkService&>(t.first)
                                   : static_cast<engine::sdk::AdNetworkService&>(t.second);
        // Neither network fills, including the one not under test. This keeps the other network
        // from having an ad that would win the later show.
        t.first.SetBehaviour(Quick("First", 0.012, 0.0));
        t.second.SetBehaviour(Quick("Second", 0.006, 0.0));
        // A copy taken while fill is 0; it is changed and set again below to switch the network
        // between failing and filling.
        auto b = net.behaviour();
        t.Init(Mediation(c.mode));
        // The seven delays add up to 190 s. The extra 6 s take up the lateness of each step but
        // stay far below the next 64 s delay, so there are exactly eight loads: the first and
        // seven retries.
        t.Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 6);
        const auto loads = Loads(net, c.format);
        ASSERT_EQ(loads.size(), 8u);
        ExpectGaps(Gaps(loads), {2, 4, 8, 16, 32, 64, 64});
        if (c.format == AdFormat::Banner) {
            EXPECT_EQ(loads[0].extras.at("collapsible"), "bottom") << "the first request is collapsible";
            for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_TRUE(loads[i].extras.empty()) << "retries are not";
        }
        if (c.format == AdFormat::AppOpen) {
            EXPECT_FALSE(t.control->isLoadOpenAdsDone()) << "the second network's failed loads do not end the launch's wait";
            continue;
        }
        // A fill resets the count: the next failure waits 2 s again.
        b.fill = 1.0;
        net.SetBehaviour(b);
        // The retry pending at this point is at most 64 s away, so 65 s are enough for the ninth
        // load, which fills.
        t.Run(65);
        if (c.format == AdFormat::Banner) {
            EXPECT_EQ(t.control->admobBanner->bannerRetryAttempt, 0);
            continue;
        }
        ASSERT_EQ(Loads(net, c.format).size(), 9u);
        b.fill = 0.0;
        net.SetBehaviour(b);
        // Shown and closed, the ad loads again and fails; the retry comes 2 s later.
        if (c.format == AdFormat::Rewarded) t.control->ShowReward([] {});
        else t.control->ShowFAAds({});
        // The tenth load follows the close and fails, and the eleventh comes 2 s later. The next
        // retry would need 4 s more, so 3 s leave exactly eleven loads.
        t.Run(3);
        const auto after = Loads(net, c.format);
        ASSERT_EQ(after.size(), 11u);
        ExpectGaps({after[10].time - after[9].time}, {2});
    }
}

TEST(AdsMediationChoice, EachModeShowsTheHigherValueWithItsTieRule) {
    struct Case {
        const char* name;
        int mode;
        double secondRevenue;
        bool firstReady;
        bool secondReady;
        /// 'f' first network, 's' second network, '-' nothing.
        char shown;
    };
    // The tie in mode 1 is written as 20.f / 1000.f because that float, widened to double, is not
    // the same number as the double 0.020; only the same arithmetic gives an exact tie. In mode 0
    // the comparison is per thousand: 0.025 becomes 25 and beats the top floor of 20, while 0.006
    // becomes 6 and loses to floor 10.
    const Case cases[] = {
        // Mode 0: the floor just above the second network's revenue per thousand is loaded;
        // both on one scale, a tie to the first network.
        {"0: revenue 0.025 against the highest floor 20", 0, 0.025, true, true, 's'},
        {"0: revenue 0.006 against floor 10", 0, 0.006, true, true, 'f'},
        {"0: revenue 0.010 against floor 10 (tie)", 0, 0.010, true, true, 'f'},
        {"0: only the second network", 0, 0.006, false, true, 's'},
        // Mode 1: the first network's top floor is 20 per thousand = 0.020 per impression; a
        // tie goes to the second network.
        {"1: 0.015 against 0.020", 1, 0.015, true, true, 'f'},
        {"1: 0.020 against 0.020 (tie)", 1, static_cast<double>(20.f / 1000.f), true, true, 's'},
        {"1: 0.030 against 0.020", 1, 0.030, true, true, 's'},
        {"1: only the first network", 1, 0.030, true, false, 'f'},
        // Mode 2: the ladder first whenever it has an ad.
        {"2: the ladder before a higher second revenue", 2, 0.5, true, true, 'f'},
        {"2: the second network when the ladder has none", 2, 0.006, false, true, 's'},
        {"2: neither", 2, 0.006, false, false, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig t(0, 0.012, c.secondRevenue);
        // The revenue stays the same and only the fill drops to 0, so a network that is not ready
        // differs from a ready one in nothing else.
        if (!c.firstReady) t.first.SetBehaviour(Quick("First", 0.012, 0.0));
        if (!c.secondReady) t.second.SetBehaviour(Quick("Second", c.secondRevenue, 0.0));
        t.Init(Mediation(c.mode));
        t.Settle();
        EXPECT_EQ(t.control->CheckFA(), c.shown != '-');
        int continued = 0;
        t.control->ShowFAAds([&] { ++continued; });
        // Checked before any frame is stepped: the overlay must already be up when ShowFAAds
        // returns, not one frame later.
        EXPECT_EQ(t.overlay->activeSelf(), c.shown != '-') << "the overlay covers the game only for an ad";
        EXPECT_EQ(t.first.Count("show", AdFormat::Interstitial), c.shown == 'f' ? 1 : 0);
        EXPECT_EQ(t.second.Count("show", AdFormat::Interstitial), c.shown == 's' ? 1 : 0);
        EXPECT_EQ(t.control->isShowingAds, c.shown != '-');
        EXPECT_EQ(continued, c.shown == '-' ? 1 : 0) << "with no ad the game goes on at once";
        t.Settle();
        EXPECT_EQ(continued, 1) << "and otherwise when the ad closes";
        // Closing the ad has to undo everything the show set: the flag, the overlay and the
        // waiting continuation.
        EXPECT_FALSE(t.control->isShowingAds);
        EXPECT_FALSE(t.overlay->activeSelf());
    }
}

TEST(AdsMediationChoice, ModeZeroLoadsTheFloorJustAboveTheRevenueAndAfterItsShowTheOneAbove) {
    struct Case {
        const char* name;
        double revenue;
        float valueAdd;
        Json benchmark;
        const char* firstUnit;
        const char* reloadUnit;
    };
    // The target is the revenue per thousand plus ValueAdd: 0.006 gives 6 + 1 = 7, so the floor of
    // 10 loads, and 0.025 gives 26, above every floor, so the highest one is used both times. On
    // the reload a benchmark of 15 is taken before the floor of 20, while one with the value -1
    // counts as absent.
    const Case cases[] = {
        {"target 7", 0.006, 1.f, Json{{"Id", ""}, {"Value", -1}}, "fa-10", "fa-20"},
        {"target 26: the highest", 0.025, 1.f, Json{{"Id", ""}, {"Value", -1}}, "fa-20", "fa-20"},
        {"a benchmark above the reload's target", 0.006, 1.f, Json{{"Id", "bench"}, {"Value", 15}}, "fa-10", "bench"},
        {"a benchmark not set", 0.006, 1.f, Json{{"Id", "bench"}, {"Value", -1}}, "fa-10", "fa-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig t(0, 0.012, c.revenue);
        Json s = Mediation(0);
        s["ValueAdd"] = c.valueAdd;
        s["BenchmarkFA"] = c.benchmark;
        t.Init(s);
        t.Settle();
        // One load only: the first network waits for the second one's revenue and is not asked for
        // a unit beforehand.
        auto loads = Loads(t.first, AdFormat::Interstitial);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].unit, c.firstUnit);
        // The first network's ad is shown (its floor is above the revenue) and reloads after.
        t.control->admobVsMaxMediationManager->faValueMax = 0.0;
        t.control->ShowFAAds({});
        EXPECT_EQ(t.first.Count("show", AdFormat::Interstitial), 1);
        t.Settle();
        // The settled frames move the clock only by fractions of a second; this longer step lets a
        // reload that waits briefly after the close go out.
        t.world->StepSeconds(0.6f);
        t.Settle();
        loads = Loads(t.first, AdFormat::Interstitial);
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1].unit, c.reloadUnit);
    }
}

TEST(AdsFloorLadder, FailedLoadsStepDownTheLadderAndAFillSendsItBackToTheTop) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::string> units;
        std::vector<double> gaps;
    };
    // In mode 2 each failure waits TimeDelayLoad, 2 s, and after the last unit TimeDelayReload, 4
    // s, is added, so the top unit returns after 6 s. Mode 1 has no such pause and goes from floor
    // 5 straight back to 20.
    for (const Case& c : {Case{"mode 2: list, IdHi, IdMe, then a pause", 2, {"fa-5", "fa-3", "fa-1", "fa-hi", "fa-me", "fa-5"},
                               {2, 2, 2, 2, 2 + 4}},
                          Case{"mode 1: the list wraps at once", 1, {"fa-20", "fa-10", "fa-5", "fa-20"}, {2, 2, 2}}}) {
        SCOPED_TRACE(c.name);
        AdsRig t;
        t.first.SetBehaviour(Quick("First", 0.012, 0.0));
        t.Init(Mediation(c.mode));
        // Mode 2's five gaps add up to 14 s; with up to 0.6 s of lateness on each, 17 s are enough
        // to see the sixth load.
        t.Run(c.mode == 2 ? 17 : 7.5);
        const auto loads = Loads(t.first, AdFormat::Interstitial);
        ASSERT_GE(loads.size(), c.units.size());
        for (std::size_t i = 0; i < c.units.size(); ++i) EXPECT_EQ(loads[i].unit, c.units[i]) << i;
        ExpectGaps(Gaps(loads), c.gaps);
    }

    // A fill at the unit of 3 sends the ladder back: after the show the unit of 5 loads.
    AdsRig t;
    // Just one failure is queued: the unit of 5 fails, and the unit of 3 fills after the 2 s
    // delay, within the 3 s run below. Later loads follow the normal behaviour and fill.
    t.first.QueueLoad(AdFormat::Interstitial, {AdLoadScript::Kind::Fail});
    t.Init(Mediation(2));
    t.Run(3);
    ASSERT_TRUE(t.control->admobAutoFloorManager->GetFA());
    // The floor is given per thousand and kept per impression, so 3 becomes 0.003.
    EXPECT_FLOAT_EQ(static_cast<float>(t.control->admobAutoFloorManager->fa.value), 0.003f);
    t.control->ShowFAAds({});
    t.Settle();
    const auto loads = Loads(t.first, AdFormat::Interstitial);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[1].unit, "fa-3");
    EXPECT_EQ(loads[2].unit, "fa-5");
}

TEST(AdsFloorLadder, TheManualLoaderGivesItsFloorPerImpression) {
    AdsRig t;
    Json s = Mediation(1);
    s["ListManualIDFA"] = Json::array({{{"Id", "fa-2.5"}, {"Value", 2.5}}});
    t.Init(s);
    EXPECT_EQ(t.control->admobManualManager->GetFA(), -1.0) << "nothing loaded yet";
    t.Settle();
    // A floor of 2.5 per thousand is 0.0025 per impression. Mode 1 compares this value directly
    // with the second network's revenue, so both have to be on that scale; the tolerance covers
    // float rounding.
    EXPECT_NEAR(t.control->admobManualManager->GetFA(), 0.0025, 1e-7);
}

// The reward reaches the game only through the per-frame check, on the main thread, once.
TEST(AdsRewardHandOff, AGrantReportedOnANetworkThreadRunsTheRewardOnceOnTheMainThreadAtTheNextFrame) {
    struct Case {
        const char* name;
        int mode;
        float timeScale;
    };
    // The paused case runs with a time scale of 0: a player who pauses during the ad must still
    // get the reward, so the check may not depend on scaled time.
    for (const Case& c : {Case{"mode 0", 0, 1.f}, Case{"mode 1, paused", 1, 0.f}, Case{"mode 2", 2, 1.f}}) {
        SCOPED_TRACE(c.name);
        AdsRig t;
        t.Init(Mediation(c.mode));
        t.Settle();
        engine::Time::timeScale = c.timeScale;
        const auto mainThread = std::this_thread::get_id();
        std::vector<std::thread::id> ran;
        ASSERT_TRUE(t.control->CheckRW());
        t.facade->ShowReward("revive", [&] { ran.push_back(std::this_thread::get_id()); });
        EXPECT_TRUE(ran.empty()) << "never inside the request";
        // Waits for the networks without stepping the world. The grant has been reported by now,
        // yet the continuation must stay untouched until a frame runs.
        t.first.WaitIdle();
        t.second.WaitIdle();
        EXPECT_TRUE(ran.empty()) << "not when the network has answered either";
        t.Frame();
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], mainThread);
        t.Settle();
        EXPECT_EQ(ran.size(), 1u) << "once";
        EXPECT_FALSE(t.control->isShowingAds);
    }

    // A network that reports from a thread of its own, twice before a frame: one reward.
    AdsRig t;
    int granted = 0;
    std::thread::id where;
    t.control->rwAction = [&] {
        ++granted;
        where = std::this_thread::get_id();
    };
    // The flag is set directly from a plain thread, with no mode started, which tests the hand-off
    // apart from any manager. Both writes come before the join, so the next frame surely sees
    // them, and they collapse into a single reward.
    std::thread network([&] {
        t.control->isGetReward = true;
        t.control->isGetReward = true;
    });
    network.join();
    EXPECT_EQ(granted, 0);
    t.Frame();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(AdsRewardHandOff, ARewardedAdClosedEarlyGrantsNothingAndKeepsTheContinuationUntilTheNextRequest) {
    AdsRig t;
    t.Init(Mediation(1));
    t.Settle();
    // Both networks are scripted to close early, so the result does not depend on which of them
    // wins the comparison.
    t.second.QueueShow(AdShowOutcome::Closed);
    t.first.QueueShow(AdShowOutcome::Closed);
    int granted = 0;
    t.facade->ShowReward("x2_coins", [&] { ++granted; });
    // Many more frames than usual, so a grant arriving late would be noticed too.
    t.Settle(60);
    EXPECT_EQ(granted, 0);
    // The unused continuation stays in rwAction; ShowReward replaces it at the next request, so it
    // cannot be granted for a different ad.
    EXPECT_TRUE(static_cast<bool>(t.control->rwAction));
    EXPECT_FALSE(t.control->isShowingAds);
}

TEST(AdsRewardHandOff, AnInterstitialClosedWhilePausedRunsItsContinuationOnceOnTheMainThread) {
    AdsRig t;
    t.Init(Mediation(0));
    t.Settle();
    engine::Time::timeScale = 0.f;
    // A pending show stays open until FinishShow, so the test can look at the state while the ad
    // is on screen.
    t.second.QueueShow(AdShowOutcome::Pending);
    t.first.QueueShow(AdShowOutcome::Pending);
    std::vector<std::thread::id> ran;
    t.control->ShowFAAds([&] { ran.push_back(std::this_thread::get_id()); });
    t.Settle();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(t.control->isShowingAds);
    // It is the first network's ad that is open: the second earns 6 per thousand, and the floor of
    // 10 beats it.
    ASSERT_TRUE(t.first.FinishShow(AdShowOutcome::Closed));
    t.first.WaitIdle();
    // The close has been reported but no frame has run, so the continuation must not have been
    // called on the network's thread.
    EXPECT_TRUE(ran.empty());
    t.Frame();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], std::this_thread::get_id());
    EXPECT_FALSE(t.control->isShowingAds);
}

TEST(AdsFacadeStatus, APassedRequestWithNoAdReadyLogsFailRunsItsContinuationAndSpendsTheCooldown) {
    struct Case {
        const char* name;
        bool ready;
        const char* status;
    };
    for (const Case& c : {Case{"no network ready", false, "fail"}, Case{"an ad ready", true, "success"}}) {
        SCOPED_TRACE(c.name);
        AdsRig t;
        if (!c.ready) {
            t.first.SetBehaviour(Quick("First", 0.012, 0.0));
            t.second.SetBehaviour(Quick("Second", 0.006, 0.0));
        }
        // Turns the endDay placement on with a TimeShow of 10, before the facade's Init, so the
        // facade starts with this set-up.
        t.remote->dataAdsConfig = R"({"StructAds":{"endDay":{"IsShow":true,"TimeShow":10}}})";
        t.facade->Init();
        t.Init(Mediation(0));
        t.Settle();
        // Moves the clock well past the cooldown of 10 s, so the request passes the facade's own
        // check and the outcome depends only on whether an ad is ready.
        engine::Time::time = 50;
        int continued = 0;
        t.facade->ShowForceAds(AddButton::endDay, [&] { ++continued; });
        t.Settle();
        EXPECT_EQ(continued, 1);
        // Checked in both cases: the time of the request is recorded even when nothing was shown.
        EXPECT_EQ(t.facade->lasttime, 50.0);
        const auto status = t.Sent("ads_status");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(std::get<std::string>(status[0].parameters[2].value), c.status);
        EXPECT_EQ(std::get<std::string>(status[0].parameters[0].value), "endDay");
        // The clock is global; left at 50, the next case would start from there.
        engine::Time::time = 0;
    }
}

TEST(AdsReInit, AFailedSecondStartRetriedOnFocusSetsEachFormatUpOnceAndStartsTheFirstNetworkOnce) {
    AdsRig t;
    auto b = Quick("Second", 0.006);
    // The start itself fails here, not a load, so no format may be set up and no second-network
    // load may appear before the retry.
    b.startSucceeds = false;
    t.second.SetBehaviour(b);
    t.Init(Mediation(0));
    t.Settle();
    EXPECT_FALSE(t.control->admobVsMaxMediationManager->InitSuccessMax);
    EXPECT_EQ(Loads(t.second, AdFormat::Interstitial).size(), 0u);
    b.startSucceeds = true;
    t.second.SetBehaviour(b);
    t.control->CheckOnPause();
    t.control->CheckOnPause();  // the first retry is still under way: no second one
    t.Settle();
    EXPECT_TRUE(t.control->admobVsMaxMediationManager->InitSuccessMax);
    // Two starts: the failed one and a single retry. The second CheckOnPause finds the retry under
    // way and adds none.
    EXPECT_EQ(t.second.Count("start", AdFormat::Interstitial), 2);
    EXPECT_EQ(t.first.Count("start", AdFormat::Interstitial), 1) << "the first network starts once per run";
    // A format set up twice would load twice and register its callbacks twice; the single
    // impression report further down checks the same for the callbacks.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        EXPECT_EQ(Loads(t.second, f).size(), 1u) << engine::sdk::FormatName(f);
    t.control->ShowFAAds({});
    t.Settle();
    EXPECT_EQ(t.Sent("ad_impression").size(), 1u) << "one report per paid impression";
}

// Runs once for each banner network: type 0 uses the second network, type 1 the first.
TEST(AdsReInit, AShownBannerStaysShownAfterANewSetUpIsRead) {
    for (int bannerType : {0, 1}) {
        SCOPED_TRACE(bannerType);
        AdsRig t(bannerType);
        t.Init(Mediation(0));
        t.Settle();
        ASSERT_TRUE(t.control->isCanShowBanner);
        t.control->ShowBanner();
        auto& net = bannerType ? static_cast<engine::sdk::AdNetworkService&>(t.first)
                               : static_cast<engine::sdk::AdNetworkService&>(t.second);
        ASSERT_EQ(net.Count("showBanner", AdFormat::Banner), 1);
        // A new set-up runs the manager's Init again while the banner is visible. It must neither
        // create a second banner nor hide the one the player sees.
        t.control->ReInitAllData(Mediation(0).dump());
        t.Settle();
        // The count covers the whole run. The one hide belongs to the moment the banner was
        // created, so a second would mean that the new set-up took it away.
        EXPECT_EQ(net.Count("hideBanner", AdFormat::Banner), 1) << "only the hide of its creation";
        EXPECT_EQ(net.Count("createBanner", AdFormat::Banner), 1);
    }
}

TEST(AdsRevenueReports, EachNetworkAndModeReportsItsFields) {
    // The first network's 0.012 is reported as 12000 millionths and converted in float. Widened to
    // double this is not exactly 0.012, so the expected value repeats the same arithmetic to allow
    // an exact comparison.
    const float firstValue = static_cast<float>(12000) / 1000000.f;
    struct Case {
        const char* name;
        int mode;
        int typeOpenAds;
        double secondRevenue;
        char ask;  // 'i' interstitial, 'r' rewarded, 'o' app-open
        const char* platform;
        const char* unit;
        const char* format;
        double value;
        const char* source;
    };
    // The second revenue decides who shows: 25 per thousand beats the top floor of 20, and 6 loses
    // to the floor of 10. In mode 1, 0.030 beats 0.020 and 0.001 loses. The value reported for the
    // first network is the revenue it paid, 0.012, and not the floor the ad was chosen by.
    const Case cases[] = {
        {"0, second network's interstitial", 0, 0, 0.025, 'i', "applovin_max_sdk", "s-fa", "INTER", 0.025, "Second"},
        {"0, first network's interstitial", 0, 0, 0.006, 'i', "admob_sdk", "", "", firstValue, ""},
        {"0, first network's rewarded ad", 0, 0, 0.006, 'r', "admob_sdk", "", "", firstValue, ""},
        {"0, first network's app-open ad", 0, 1, 0.006, 'o', "admob_sdk", "", "", firstValue, "admob_sdk"},
        {"0, second network's app-open ad", 0, 0, 0.006, 'o', "applovin_max_sdk", "s-open", "APPOPEN", 0.006, "Second"},
        {"1, second network's rewarded ad", 1, 0, 0.030, 'r', "applovin_max_sdk", "s-rw", "REWARDED", 0.030, "Second"},
        {"1, first network's rewarded ad", 1, 0, 0.001, 'r', "admob_sdk", "", "", firstValue, ""},
        {"2, first network's interstitial", 2, 0, 0.006, 'i', "admob_sdk", "", "", firstValue, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig t(0, 0.012, c.secondRevenue);
        Json s = Mediation(c.mode);
        // Chooses the network of the app-open ad in mode 0: the rows with 1 expect the first
        // network, those with 0 the second.
        s["TypeOpenAds"] = c.typeOpenAds;
        t.Init(s);
        t.Settle();
        if (c.ask == 'i') t.control->ShowFAAds({});
        else if (c.ask == 'r') t.control->ShowReward({});
        else t.control->ShowOpenAds();
        t.Settle();
        const auto sent = t.Sent("ad_impression");
        ASSERT_EQ(sent.size(), 1u);
        // The fields are read by position, so changing the order of the event's parameters breaks
        // these checks. Position 4 is not compared.
        const auto& p = sent[0].parameters;
        EXPECT_EQ(std::get<std::string>(p[0].value), c.platform);
        EXPECT_EQ(std::get<std::string>(p[1].value), c.unit);
        EXPECT_EQ(std::get<std::string>(p[2].value), c.format);
        EXPECT_DOUBLE_EQ(std::get<double>(p[3].value), c.value);
        EXPECT_EQ(std::get<std::string>(p[5].value), c.source);
        EXPECT_EQ(t.Sent("super_impression_ads").size(), 1u);
        // The same impression also goes to the attribution service, once and with the same value;
        // its file is flushed before it is read.
        AttributionService::Get().Flush();
        const auto tracked = AttributionService::ReadBack(AttributionService::Get().file());
        ASSERT_EQ(tracked.size(), 1u);
        EXPECT_EQ(tracked[0].source, c.platform);
        EXPECT_DOUBLE_EQ(tracked[0].revenue, c.value);
    }
}

TEST(AdsSetUpRecords, ListsSortAscendingAndAbsentOrWrongFieldsStayFresh) {
    // Each field is wrong in its own way: one benchmark has the value -1, the other an empty Id,
    // one number is given as text and one does not fit an int. The rest of the set-up must still
    // read.
    auto r = DataAdsMediationConfig::Read(R"({"ListManualIDFA":[{"Id":"a","Value":5},{"Id":"b","Value":1},{"Id":"c","Value":3}],
        "BenchmarkFA":{"Id":"x","Value":-1},"BenchmarkRW":{"Id":"","Value":4},"TimeDelayLoad":"2","TypeOpenAds":1e12})");
    ASSERT_EQ(r.status, DataAdsMediationConfig::ReadStatus::Read);
    EXPECT_EQ(r.config.TypeMediation, 0) << "absent: mode 0";
    EXPECT_EQ(r.config.TypeOpenAds, 0) << "beyond 32 bits";
    EXPECT_EQ(r.config.TimeDelayLoad, 0.f) << "the wrong kind";
    EXPECT_FALSE(r.config.BenchmarkFA->isAvalible());
    EXPECT_FALSE(r.config.BenchmarkRW->isAvalible());
    std::vector<StructID> list = *r.config.ListManualIDFA;
    // Sorting is a step apart from reading, done here on a copy. The values 5, 1, 3 for a, b, c
    // come out as 1, 3, 5, which is b, c, a.
    SortFloors(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Id + list[1].Id + list[2].Id, "bca");
    // Null and Unreadable have to stay distinct: ReadSetUp falls back to the stored text for the
    // first and drops the set-up for the second.
    EXPECT_EQ(DataAdsMediationConfig::Read("null").status, DataAdsMediationConfig::ReadStatus::Null);
    EXPECT_EQ(DataAdsMediationConfig::Read("{").status, DataAdsMediationConfig::ReadStatus::Unreadable);
    // Ten thousand nested arrays are closed properly, yet must be refused as unreadable instead of
    // exhausting the stack.
    EXPECT_EQ(DataAdsMediationConfig::Read(std::string(10000, '[') + std::string(10000, ']')).status,
              DataAdsMediationConfig::ReadStatus::Unreadable);
}

// What the remote controller's diagnostic writes reads back as the same set-up.
TEST(AdsSetUpRecords, ASetUpWrittenAsTextReadsBackTheSame) {
    auto r = DataAdsMediationConfig::Read(R"({"TypeMediation":2,"MaxSDKKey":"k","IdFA":"fa","TimeDelayLoad":2.5,
        "DataAdmobAutoFloorRW":{"ListManualID":[{"Id":"h","Value":9}],"IdHi":"hi","IdMe":"me"},
        "ListIDAddValueFA":[{"Id":"a","Value":1.5}],"BenchmarkFA":{"Id":"b","Value":3}})");
    ASSERT_EQ(r.status, DataAdsMediationConfig::ReadStatus::Read);
    const std::string text = r.config.ToJson();
    auto back = DataAdsMediationConfig::Read(text);
    ASSERT_EQ(back.status, DataAdsMediationConfig::ReadStatus::Read) << text;
    // Comparing the two texts covers all the fields that are written; the checks after it make
    // sure that nested values and absent lists are among them.
    EXPECT_EQ(back.config.ToJson(), text);
    EXPECT_EQ(back.config.TypeMediation, 2);
    EXPECT_EQ(back.config.DataAdmobAutoFloorRW->IdMe, "me");
    EXPECT_EQ(back.config.DataAdmobAutoFloorRW->ListManualID->at(0).Value, 9.f);
    EXPECT_FALSE(back.config.ListManualIDFA.has_value()) << "an absent list stays absent";
    EXPECT_EQ(back.config.BenchmarkFA->Id, "b");
    // The controller's diagnostic logs its (empty) set-up in that form.
    engine::World world;
    auto* remote = engine::GameObject::Create("Remote")->AddComponent<Services::RemoteConfigController>();
    engine::LogCapture log;
    remote->SSSSS();
    EXPECT_TRUE(log.Contains(DataAdsMediationConfig{}.ToJson()));
}

TEST(AdsSetUpRecords, AnEmptySetUpReusesTheLastGoodOneOrTheShippedDefaultAndAnUnreadableOneMeansNoAds) {
    {
        AdsRig t;
        // The default is mode 2 and the later set-up mode 1, so the mode in force tells which of
        // the two texts was read.
        t.control->defaultData = Mediation(2).dump();
        t.control->Init("");
        ASSERT_TRUE(t.control->dataAdsMediationConfig);
        EXPECT_EQ(t.control->dataAdsMediationConfig->TypeMediation, 2) << "a first run: the default";
        t.control->ReInitAllData(Mediation(1).dump());
        // The mode 1 text was stored when it read well, so an empty set-up now finds it in
        // preferences and no longer reaches the default.
        t.control->ReInitAllData("");
        EXPECT_EQ(t.control->dataAdsMediationConfig->TypeMediation, 1) << "the last good text";
        // An unreadable text clears the set-up even though a good one is stored, and from then on
        // the checks answer false.
        t.control->ReInitAllData("{");
        EXPECT_FALSE(t.control->dataAdsMediationConfig) << "unreadable";
        EXPECT_FALSE(t.control->CheckRW());
    }
    {
        AdsRig t;
        t.control->Init("{");
        EXPECT_TRUE(t.control->isLoadOpenAdsDone()) << "the launch does not wait";
    }
    AdsRig three;
    // A set-up that reads well but names a mode without managers: no network is contacted, an
    // interstitial request continues at once, and the launch's wait is not ended, unlike after an
    // unreadable set-up.
    three.Init(Mediation(3));
    three.Settle();
    int continued = 0;
    three.control->ShowFAAds([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(three.control->CheckRW());
    EXPECT_FALSE(three.control->isLoadOpenAdsDone()) << "mode 3 leaves the wait to its limit";
    EXPECT_TRUE(three.first.calls().empty());
}

}  // namespace
