/*
 * Checks how the facebook component and GadsmeManager start their SDKs, using service objects that
 * count the calls made to them. The social tests share a fixture: a test picks the SDK's
 * behaviour, adds the component, then calls Settle so that the SDK's answer can reach it before
 * the effect is judged. The pause flag and the time scale are globals, so the fixture puts both
 * back afterwards. The billboard test stands alone with a world of its own.
 */
#include "game/services/Facebook.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/sdk/BillboardService.h"
#include "engine/sdk/SocialService.h"
#include "game/frame/PauseMenu.h"
#include "game/services/GadsmeManager.h"

namespace {

using engine::sdk::BillboardService;
using engine::sdk::SocialService;

struct SocialStart : testing::Test {
    engine::World world;
    SocialService& sdk = SocialService::Get();
    ~SocialStart() override {
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }
    // The SDK answers from its own thread, so waiting for it comes before the step that lets the
    // world take the answer in. The second round covers work set off by the first.
    void Settle() {
        for (int i = 0; i < 2; ++i) {
            sdk.WaitIdle();
            world.Step(1 / 60.f);
        }
    }
};

TEST_F(SocialStart, StartsTheSdkOnceAndLaterCopiesOnlyReportTheActivation) {
    // The behaviour must be chosen before AddComponent, which already runs Awake and with it Init,
    // as the count of 1 before any step shows.
    sdk.SetBehaviour({true, 0.0});
    engine::LogCapture log;
    engine::GameObject::Create("facebook")->AddComponent<Services::facebook>();
    EXPECT_EQ(sdk.initCalls(), 1);
    EXPECT_EQ(sdk.activations(), 0) << "the activation waits for the start to complete";
    Settle();
    EXPECT_EQ(sdk.activations(), 1);
    EXPECT_TRUE(log.Contains("Facebook SDK initialized"));
    // The second copy finds the SDK initialized and takes the short way through Awake, so the
    // activations go from 1 to 2 at once, without Settle, and no further Init is made.
    engine::GameObject::Create("facebook")->AddComponent<Services::facebook>();
    EXPECT_EQ(sdk.initCalls(), 1);
    EXPECT_EQ(sdk.activations(), 2);
}

TEST_F(SocialStart, AFailedStartIsLoggedAndNotActivated) {
    sdk.SetBehaviour({false, 0.0});
    engine::LogCapture log;
    engine::GameObject::Create("facebook")->AddComponent<Services::facebook>();
    Settle();
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(sdk.activations(), 0);
}

TEST_F(SocialStart, TheSdkHidingTheGameStopsItAndShowingItResumesItUnlessThePauseMenuHoldsIt) {
    sdk.SetBehaviour({true, 0.0});
    engine::GameObject::Create("facebook")->AddComponent<Services::facebook>();
    Settle();
    struct Case {
        bool paused;
        bool shown;
        float before;
        float after;
    };
    const Case cases[] = {
        {false, false, 1.f, 0.f}, {true, false, 0.f, 0.f},  // hidden: stopped either way
        {false, true, 0.f, 1.f},                             // shown: on again
        {true, true, 0.f, 0.f},                              // shown behind the pause menu: stays stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << " shown " << c.shown);
        // Both globals are set anew for each row, so no row leans on the one before it: the third
        // starts at 0 and must reach 1 by itself.
        Menus::PauseMenu::IsPaused = c.paused;
        engine::Time::timeScale = c.before;
        sdk.RaiseGameShown(c.shown);  // from the SDK's own thread
        Settle();
        EXPECT_EQ(engine::Time::timeScale, c.after);
    }
}

TEST(BillboardStart, TheStartSubscribesEveryEventAndStartsTheSdk) {
    engine::World world;
    auto* m = engine::GameObject::Create("GadsmeManager")->AddComponent<Services::GadsmeManager>();
    EXPECT_EQ(Services::GadsmeManager::Instance(), m);
    auto& sdk = BillboardService::Get();
    EXPECT_FALSE(sdk.isInitialized());
    // Adding the component sets Instance but leaves the SDK alone. The SDK starts during the first
    // step, hence the check for false before it and for one Init call after it.
    world.Step(1 / 60.f);
    EXPECT_EQ(sdk.initCalls(), 1);
    for (bool subscribed :
         {sdk.onPlacementLoaded.HasSubscribers(), sdk.onPlacementVisible.HasSubscribers(),
          sdk.onPlacementViewable.HasSubscribers(), sdk.onPlacementClicked.HasSubscribers(),
          sdk.onPlacementFailed.HasSubscribers(), sdk.onAdContentLoaded.HasSubscribers(),
          sdk.onAdContentVisible.HasSubscribers(), sdk.onAdContentViewable.HasSubscribers(),
          sdk.onAdContentClicked.HasSubscribers(), sdk.onAdContentFailed.HasSubscribers(),
          sdk.onLoadAudioAd.HasSubscribers(), sdk.onCancelAudioAd.HasSubscribers(),
          sdk.onAudioAdReadyToPlay.HasSubscribers(), sdk.onPlayAudioAd.HasSubscribers(),
          sdk.onAudioAdIncompletePlaythrough.HasSubscribers(), sdk.onFinishAudioAd.HasSubscribers()})
        EXPECT_TRUE(subscribed);
    EXPECT_FALSE(sdk.onImpression.HasSubscribers()) << "the impression report is not bound";
}

}  // namespace
