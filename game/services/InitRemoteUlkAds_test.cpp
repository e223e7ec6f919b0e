/*
 * Checks the launch routine against the real configuration reader, with fakes standing in for the
 * ad layer. Both fakes write to one ordered list of call names, so a test can compare the order of
 * calls across them as well as their number. Time moves only when a test steps the world, and a
 * held fetch stays open until the test completes it, which makes long waits and late answers
 * repeatable. Rig builds this set-up, Launch brings it to the first fetch's answer, and each test
 * goes on from there.
 */
#include "game/services/InitRemoteUlkAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/sdk/RemoteConfigService.h"
#include "game/services/RemoteConfigController.h"
#include "tests/support/FakeAds.h"

namespace {

using engine::sdk::FetchOutcome;
using engine::sdk::RemoteConfigService;
using Services::InitRemoteUlkAds;
using Services::RemoteConfigController;
using testing_support::AdsCalls;

// The full list of calls for a launch without the app-open wait. Comparing the whole list with it
// also proves that no other recorded call was made.
const std::vector<std::string> kSetUpThenBanner{"AdsControl.Init", "AdsManager.Init", "AdsControl.CallBanner"};

// A launch with its reader and an ad layer that records its calls, in a world of its own.
struct Rig {
    // Declared first, so it is built before the objects made in the constructor and destroyed
    // after the other members.
    engine::World world;
    RemoteConfigService& remote = RemoteConfigService::Get();
    AdsCalls ads;
    InitRemoteUlkAds* launch = nullptr;
    RemoteConfigController* rc = nullptr;
    testing_support::FakeAdsControl* control = nullptr;

    // The default serves banner_type 1 because the reader's own default is 0: the value then shows
    // whether a fetch was really applied.
    explicit Rig(std::map<std::string, std::string> values = {{"banner_type", "1"}}) {
        engine::sdk::RemoteConfigBehaviour b;
        b.values = std::move(values);
        remote.SetBehaviour(b);
        // In the boot step's order: the launch's focus handler runs before the reader's.
        engine::BuildScope scope;
        launch = engine::GameObject::Create("Launch")->AddComponent<InitRemoteUlkAds>();
        rc = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigController>();
        control = engine::GameObject::Create("AdsControl")->AddComponent<testing_support::FakeAdsControl>();
        control->log = &ads;
        auto* manager = engine::GameObject::Create("AdsManager")->AddComponent<testing_support::FakeAdsManager>();
        manager->log = &ads;
        launch->remoteConfigController = rc;
        launch->adsControl = control;
        launch->adsManager = manager;
        rc->adsControl = control;
    }
    // Focus state and time scale belong to the whole process, not to the world. Without this
    // reset, a test that ends with the game paused would hand a time scale of 0 to the next one.
    ~Rig() {
        engine::Application::Reset();
        engine::Time::timeScale = 1.f;
    }
    // Changes one key and keeps the rest of the behaviour. Call it before Launch, so that the
    // first fetch carries the value.
    void Serve(const std::string& key, const std::string& value) {
        auto b = remote.behaviour();
        b.values[key] = value;
        remote.SetBehaviour(b);
    }
    // Lets the service's thread hand over its answers, then runs a frame.
    void Deliver() {
        // The wait comes first so that the answer is already there when the frame runs; the other
        // way round, the result would depend on thread timing.
        remote.WaitIdle();
        world.Step(1 / 60.f);
    }
    // The launch's first frames: its start asks for the dependency check, whose answer asks for
    // the fetch, whose answer (unless held) ends the wait.
    void Launch() {
        for (int i = 0; i < 3; ++i) Deliver();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1 / 60.f);
    }
};

// Gives a TEST_F direct use of the rig's members, with a new rig for each test. The tests that
// loop over cases build a Rig inside the loop instead, so that no case sees another's calls.
struct LaunchSequenceRig : testing::Test, Rig {};

TEST(LaunchSequence, WaitsForTheFirstFetchWithoutLimitThenSetsUpTheAdsInOrderAndStartsTheBanner) {
    for (FetchOutcome outcome : {FetchOutcome::Success, FetchOutcome::Failure}) {
        SCOPED_TRACE(outcome == FetchOutcome::Success ? "success" : "failure");
        Rig t;
        t.remote.QueueFetch(FetchOutcome::Held);
        t.Launch();
        ASSERT_EQ(t.remote.fetchCalls(), 1);
        // Five minutes of frames, twice with the game paused: still waiting, nothing of the ads touched.
        engine::Time::timeScale = 0.f;
        // 7200 frames of 1/60 s are two minutes paused, and the 10800 below are three more at
        // normal speed. Both parts are needed to show that neither scaled nor real time ends the
        // wait.
        t.Frames(2 * 60 * 60);
        engine::Time::timeScale = 1.f;
        t.Frames(3 * 60 * 60);
        EXPECT_FALSE(t.launch->IsInitRemote());
        EXPECT_TRUE(t.ads.calls.empty());
        EXPECT_EQ(t.remote.fetchCalls(), 1);

        ASSERT_TRUE(t.remote.CompleteHeldFetch(outcome));
        t.Deliver();
        EXPECT_TRUE(t.launch->IsInitRemote());
        EXPECT_TRUE(t.launch->IsInitAds());
        EXPECT_TRUE(t.launch->IsLoadedDone());
        EXPECT_EQ(t.ads.calls, kSetUpThenBanner) << "the banner starts in the frame the fetch is found ended";
        EXPECT_FALSE(t.rc->isFetching);
        EXPECT_EQ(t.rc->banner_type, outcome == FetchOutcome::Success ? 1 : 0) << "a failure keeps the default";
        t.Frames(60);
        EXPECT_EQ(t.ads.calls, kSetUpThenBanner) << "once";
    }
}

TEST(LaunchSequence, TheAppOpenWaitRunsOnlyForIsWaitOpenOne) {
    struct Case {
        const char* name;
        const char* isWaitOpen;
        bool waits;
    };
    // The launch compares the value with exactly 1, so 2 counts as no. The absent case serves no
    // key at all and leaves the decision to the reader's default.
    for (const Case& c : {Case{"0", "0", false}, Case{"2", "2", false}, Case{"absent", "", false}, Case{"1", "1", true}}) {
        SCOPED_TRACE(c.name);
        Rig t;
        if (*c.isWaitOpen) t.Serve("isWaitOpen", c.isWaitOpen);
        t.Launch();  // in its last frame the fetch's answer comes and the launch goes on
        if (!c.waits) {
            EXPECT_EQ(t.ads.calls, kSetUpThenBanner);
            EXPECT_EQ(t.ads.Count("AdsManager.ShowOpenAds"), 0);
        } else {
            // In that frame the routine sets the ads up, enters the wait, asks once and yields, so
            // the banner must not have been started yet.
            EXPECT_EQ(t.ads.Count("AdsManager.ShowOpenAds"), 1) << "the first request comes in the set-up's frame";
            EXPECT_EQ(t.ads.Count("AdsControl.CallBanner"), 0);
        }
    }
}

TEST_F(LaunchSequenceRig, AnAppOpenAdThatNeverLoadsCostsTenRealSecondsAlsoWhilePaused) {
    Serve("isWaitOpen", "1");
    Launch();
    ASSERT_EQ(ads.Count("AdsManager.ShowOpenAds"), 1);
    // The routine adds up unscaled frame time, so a time scale of 0 must not lengthen the wait.
    engine::Time::timeScale = 0.f;
    const double start = engine::Time::unscaledTime;
    double bannerAt = -1.0;
    // The limit of 12 seconds lets the test fail instead of looping forever if the banner never
    // comes.
    while (engine::Time::unscaledTime - start < 12.0 && bannerAt < 0.0) {
        world.Step(1 / 60.f);
        if (ads.Count("AdsControl.CallBanner") > 0) bannerAt = engine::Time::unscaledTime - start;
    }
    // The launch frame has already put one step of 1/60 s on the timer before the measurement
    // starts. The tolerance of 0.05 s is three frames, enough for the rounding of a float summed
    // some 600 times.
    EXPECT_NEAR(bannerAt, 10.0 - 1 / 60.0, 0.05);
    // A request every frame of the ten seconds, then the one after the wait.
    EXPECT_NEAR(ads.Count("AdsManager.ShowOpenAds"), 601, 2);
    ASSERT_GE(ads.calls.size(), 2u);
    EXPECT_EQ(ads.calls[ads.calls.size() - 2], "AdsManager.ShowOpenAds");
    EXPECT_EQ(ads.calls.back(), "AdsControl.CallBanner");
}

TEST_F(LaunchSequenceRig, AnAppOpenAdLoadedDuringTheWaitIsAskedForOnceMoreAndThenTheBannerStarts) {
    Serve("isWaitOpen", "1");
    Launch();
    const double start = engine::Time::unscaledTime;
    while (engine::Time::unscaledTime - start < 2.0) world.Step(1 / 60.f);
    // The load is reported between two frames.
    control->openAdsDone = true;
    // Counted after the flag is set and before the next frame. That frame finds the load done at
    // the top of the loop and leaves before the loop's own request, so the one after the loop
    // makes exactly one more.
    const int before = ads.Count("AdsManager.ShowOpenAds");
    world.Step(1 / 60.f);
    EXPECT_EQ(ads.Count("AdsManager.ShowOpenAds"), before + 1);
    EXPECT_EQ(ads.calls.back(), "AdsControl.CallBanner");
    // Half a second of further frames shows that the routine has ended and repeats neither call.
    Frames(30);
    EXPECT_EQ(ads.Count("AdsManager.ShowOpenAds"), before + 1);
    EXPECT_EQ(ads.Count("AdsControl.CallBanner"), 1);
}

TEST_F(LaunchSequenceRig, RegainingFocusWhileTheFirstFetchRunsStartsItAgainAndTheFirstResultStillEndsTheWait) {
    remote.QueueFetch(FetchOutcome::Held);
    // The second queued fetch carries its own values, so the mediation text can only have come
    // from the restarted attempt.
    remote.QueueFetch(FetchOutcome::Held, std::map<std::string, std::string>{{"my_mediation", "{\"TypeMediation\":1}"}});
    Launch();
    ASSERT_EQ(remote.fetchCalls(), 1);
    // Captured only from here on, so the count below covers this focus change and not the launch.
    engine::LogCapture log;
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    int reinits = 0;
    for (const auto& e : log.entries()) reinits += e.message == "Reinit RemoteConfig";
    EXPECT_EQ(reinits, 1) << "the reader's own handler sees a fetch running and leaves it";
    Deliver();
    EXPECT_EQ(remote.fetchCalls(), 2);
    EXPECT_TRUE(log.Contains("Remote Reload true"));
    // The restarted fetch is held too, so regaining focus alone must not end the wait.
    EXPECT_FALSE(launch->IsInitRemote());

    // The first attempt ends first and ends the wait.
    ASSERT_TRUE(remote.CompleteHeldFetch(FetchOutcome::Success));
    Deliver();
    EXPECT_TRUE(launch->IsInitRemote());
    // The whole list is compared, so this also shows that the first result did not set the
    // mediation up a second time.
    EXPECT_EQ(ads.calls, kSetUpThenBanner);
    // The restarted one sets the mediation up again from its text.
    ASSERT_TRUE(remote.CompleteHeldFetch(FetchOutcome::Success));
    Deliver();
    EXPECT_TRUE(log.Contains("ReFetch completed"));
    EXPECT_EQ(ads.Count("AdsControl.ReInitAllData"), 1);
    EXPECT_EQ(control->mediation, "{\"TypeMediation\":1}");
    EXPECT_EQ(rc->my_mediation, "{\"TypeMediation\":1}");
}

TEST_F(LaunchSequenceRig, FocusChangesBeforeTheStartOrOnceTheFetchEndedRestartNothingHere) {
    engine::LogCapture log;
    engine::Application::SetFocus(false);
    // The launch ignores focus until its Start has run, so this pair must not restart a fetch that
    // was never begun.
    engine::Application::SetFocus(true);  // before any Start
    Launch();
    ASSERT_TRUE(launch->IsLoadedDone());
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    EXPECT_FALSE(log.Contains("Reinit RemoteConfig"));
    // Exactly one, although focus came back twice: the first time was before any fetch had
    // succeeded.
    EXPECT_EQ(ads.Count("AdsControl.CheckOnPause"), 1) << "after a good fetch the reader checks the mediation";
}

}  // namespace
