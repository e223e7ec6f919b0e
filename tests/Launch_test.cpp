// The services layer of a whole run: the boot step's launch objects, built once before the
// first scene and kept across scene loads, and the launch with the shipped remote table.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/sdk/BillboardService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/RemoteConfigService.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/SocialService.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/frame/IAdsManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Facebook.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "game/services/GadsmeManager.h"
#include "game/services/InitRemoteUlkAds.h"
#include "game/services/AdsControl.h"
#include "game/services/NotificationControl.h"
#include "game/services/RateControl.h"
#include "game/services/RemoteConfigController.h"

namespace {

using engine::sdk::FetchOutcome;
using engine::sdk::RemoteConfigService;

// Puts the process into a known launch state and takes it back afterwards. The tests build the
// launch objects themselves, because some must queue a failed fetch before the launch asks for
// one. World and data folder belong to the fixture, so each test starts with its own of both.
struct LaunchObjects : testing::Test {
    // Declared before the world, so it is destroyed after it: the folder is still there while the
    // world's objects go.
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    LaunchObjects() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // A fixed time of day, because the number of notifications scheduled depends on it: the 27
        // expected below holds for a start at 16:00.
        engine::DateTime::SetTestClock(engine::DateTime(2024, 5, 1, 16, 0));
        // The shipped remote table, answered at once.
        auto& remote = RemoteConfigService::Get();
        // The current behaviour is read, changed in one field and set again, so its other settings
        // stay as they were.
        auto b = remote.behaviour();
        b.latencySeconds = 0.0;
        remote.SetBehaviour(b);
        // Permission is granted without a delay, so the schedule calls can happen within the few
        // frames that Settle runs.
        engine::sdk::NotificationService::Get().SetBehaviour({engine::sdk::PermissionStatus::Allowed, 0.0});
    }
    // The world goes first, while the test clock and the platform state still hold for whatever
    // its objects do on the way out. The rest is static state that would otherwise reach the next
    // test in the same process: a paused flag, a stopped time scale or the fixed clock.
    ~LaunchObjects() override {
        world.reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
        engine::DateTime::SetTestClock(std::nullopt);
    }
    // Lets the answers of the services reach the game. Each round waits until both services are
    // idle and then steps one frame, in which the components can act on the answer and ask for
    // more; the next round waits for that. Three rounds are 3/60 s, or 0.05 s of game time.
    void Settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            RemoteConfigService::Get().WaitIdle();
            engine::sdk::NotificationService::Get().WaitIdle();
            world->Step(1 / 60.f);
        }
    }
    // Inactive objects are counted too, so a duplicate that was merely switched off still fails a
    // check for one.
    template <class T>
    std::size_t Count() const {
        return engine::FindObjectsOfType<T>(true).size();
    }
};

// Enters the main menu and the route twice each and boots a second time in between. The checks
// then come in two groups: one object of each kind, still the one from the first boot, and one
// start of each service.
TEST_F(LaunchObjects, AreBuiltOnceAndEachStartsOnceHoweverOftenTheFirstSceneIsEntered) {
    // The handles of the first boot, kept to compare with what the static instances point to at
    // the end.
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    ASSERT_TRUE(made.launch && made.remoteConfig && made.ads && made.adsManager && made.analytics && made.rate &&
                made.notifications && made.social && made.billboard);
    world->LoadSceneNow(Scenes::kMainMenuScene);
    Settle();
    world->LoadSceneNow(Scenes::kSuburbsDayScene);
    Settle();
    // Paused in the route, then back to the main menu, as the pause menu's button does.
    auto* pause = engine::FindObjectOfType<Menus::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->PauseGame(true);
    pause->ResumeGame();
    world->LoadSceneNow(Scenes::kMainMenuScene);
    EXPECT_EQ(Scenes::BuildLaunchObjects().launch, made.launch) << "a second boot finds the first one's objects";
    Settle();
    world->LoadSceneNow(Scenes::kSuburbsDayScene);
    Settle();
    // Three more seconds give a delayed second start time to show up before anything is counted.
    world->StepSeconds(3.f);

    EXPECT_EQ(Count<Services::InitRemoteUlkAds>(), 1u);
    EXPECT_EQ(Count<Services::RemoteConfigController>(), 1u);
    EXPECT_EQ(Count<Services::AdsControl>(), 1u);
    EXPECT_EQ(Count<Services::AdsManager>(), 1u);
    EXPECT_EQ(Count<Services::FirebaseAnalyticsControl>(), 1u);
    EXPECT_EQ(Count<Services::RateControl>(), 1u);
    EXPECT_EQ(Count<Services::NotificationControl>(), 1u);
    EXPECT_EQ(Count<Services::facebook>(), 1u);
    EXPECT_EQ(Count<Services::GadsmeManager>(), 1u);
    // A count of one does not tell which object survived. These comparisons do: a second boot that
    // replaced the first one's objects would pass the counts and fail here.
    EXPECT_EQ(Services::RemoteConfigController::instance, made.remoteConfig);
    EXPECT_EQ(Services::FirebaseAnalyticsControl::Instance, made.analytics);
    EXPECT_EQ(Services::RateControl::Instance, made.rate);
    EXPECT_EQ(Services::AdsManager::instance, made.adsManager);
    // Both sides have to be pointers to the interface; the cast converts the facade to its base,
    // whose address may differ from that of the whole object.
    EXPECT_EQ(Services::IAdsManager::instance.get(), static_cast<Services::IAdsManager*>(made.adsManager.get()))
        << "the day state's banner goes to the facade";

    EXPECT_TRUE(made.launch->IsLoadedDone());
    // Four scene loads and two boots, and still a single fetch.
    EXPECT_EQ(RemoteConfigService::Get().fetchCalls(), 1);
    EXPECT_EQ(engine::sdk::SocialService::Get().initCalls(), 1);
    EXPECT_EQ(engine::sdk::BillboardService::Get().initCalls(), 1);
    EXPECT_EQ(engine::sdk::ReviewService::Get().requests(), 1) << "one review preparation";
    EXPECT_EQ(engine::sdk::NotificationService::Get().scheduleCalls(), 27) << "one series (from 16:00 on)";
    // The default of -1 keeps a key that was not stored apart from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("count_permission_noti", -1), 1) << "one step of the permission counter";
}

TEST_F(LaunchObjects, AfterAFailedFirstFetchOneFocusGainRestartsTheFetchOnce) {
    // Queued before the launch objects exist, so that the launch's own fetch meets the failure.
    // The outcome covers one fetch; the next one gets the table again.
    RemoteConfigService::Get().QueueFetch(FetchOutcome::Failure);
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    world->LoadSceneNow(Scenes::kMainMenuScene);
    Settle(4);
    // The launch finishes although the fetch failed, while IsFetch stays false. That pair is the
    // state from which a focus gain is expected to fetch again.
    ASSERT_TRUE(made.launch->IsLoadedDone());
    ASSERT_FALSE(made.remoteConfig->IsFetch);
    // Capturing starts after the failed launch, so the count below covers what the focus change
    // logs.
    engine::LogCapture log;
    // Focus has to be lost first for the next call to be a gain.
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    Settle();
    int reinits = 0;
    // The comparison adds 1 for a matching entry and 0 for another.
    for (const auto& e : log.entries()) reinits += e.message == "Reinit RemoteConfig";
    EXPECT_EQ(reinits, 1);
    // The failed fetch of the launch plus the one restarted by the focus gain.
    EXPECT_EQ(RemoteConfigService::Get().fetchCalls(), 2);
    EXPECT_TRUE(made.remoteConfig->IsFetch) << "the shipped table answers the second time";
}

// Follows the remote table from the controller's fields to its two readers: the ads facade, which
// holds the placement rules, and the mediation, which holds its set-up and stores the text.
TEST_F(LaunchObjects, TheShippedRemoteTableReachesTheReadersAndSetsUpTheCompetingNetworks) {
    engine::LogCapture log;
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    world->LoadSceneNow(Scenes::kMainMenuScene);
    Settle(4);
    ASSERT_TRUE(made.launch->IsLoadedDone());
    const Services::RemoteConfigController& rc = *made.remoteConfig;
    EXPECT_EQ(rc.timeTutCard, 3);
    EXPECT_EQ(rc.isWaitOpen, 0);
    EXPECT_EQ(rc.value_impress_ads, 1);
    EXPECT_EQ(rc.value_super_impression_ads, 1);

    // The set-up texts read within the caps of remote text.
    using Services::RemoteConfigController;
    auto mediation = RemoteConfigController::ParseRemoteJson("my_mediation", rc.my_mediation);
    // Checks for a value before looking into it, as text that does not parse gives an empty
    // result.
    ASSERT_TRUE(mediation && mediation->is_object());
    // The defaults in these three reads are chosen to fail: a missing type reads as -1 instead of
    // 0, and a missing delay reads as 0.0, below the 2.0 asked for.
    EXPECT_EQ(mediation->value("TypeMediation", -1), 0);
    EXPECT_GE(mediation->value("TimeDelayLoad", 0.0), 2.0);
    EXPECT_GE(mediation->value("TimeDelayReload", 0.0), 2.0);
    EXPECT_TRUE(RemoteConfigController::ParseRemoteJson("ads_config_native", rc.ads_config_native).has_value());
    // The facade reads the placement table at the launch.
    const Services::StructAdsConfig& table = made.adsManager->structAds;
    EXPECT_TRUE(table.ConfigBanner.IsShow);
    // Together with the five names looked up below, this size fixes the whole set: an extra
    // placement fails here, a missing or renamed one fails there.
    ASSERT_EQ(table.StructAds.size(), 5u);
    for (const char* p : {"changeShift", "endDay", "afterShop", "closePopup", "openAds"}) {
        SCOPED_TRACE(p);
        // Stops the test before the at() below, which throws for a missing key.
        ASSERT_EQ(table.StructAds.count(p), 1u);
        const Services::StructInfoAds& rule = table.StructAds.at(p);
        EXPECT_TRUE(rule.IsShow);
        EXPECT_EQ(rule.TimeShow, 60.f);
        EXPECT_EQ(rule.LevelUnlock, 2);
    }

    // The mediation runs mode 0 from the remote set-up and keeps that text as the last good one.
    ASSERT_TRUE(made.ads->dataAdsMediationConfig.has_value());
    EXPECT_EQ(made.ads->dataAdsMediationConfig->TypeMediation, 0);
    EXPECT_EQ(made.ads->dataAdsMediationConfig->ListIDAddValueFA->size(), 3u);
    // The stored text must equal the remote text exactly, not just parse to the same set-up.
    EXPECT_EQ(engine::Prefs::GetString(Services::AdsControl::nameDefaultData, ""), rc.my_mediation);
}

TEST_F(LaunchObjects, WithoutARemoteSetUpTheMediationStartsFromTheShippedDefault) {
    RemoteConfigService::Get().QueueFetch(FetchOutcome::Failure);
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    world->LoadSceneNow(Scenes::kMainMenuScene);
    Settle(4);
    ASSERT_TRUE(made.launch->IsLoadedDone());
    // With the remote text empty, the configuration checked below has to come from defaultData.
    EXPECT_TRUE(made.remoteConfig->my_mediation.empty());
    ASSERT_FALSE(made.ads->defaultData.empty());
    ASSERT_TRUE(made.ads->dataAdsMediationConfig.has_value());
    EXPECT_EQ(made.ads->dataAdsMediationConfig->TypeMediation, 0);
    EXPECT_EQ(made.ads->dataAdsMediationConfig->IdFA, "standin-second-interstitial");
}

}  // namespace
