/*
 * Exercises the placement table on its own and then the ad facade built on it. The table tests
 * pass text straight to StructAdsConfig::Read and look at the fields that come out. The facade
 * tests set dataAdsConfig on a real RemoteConfigController, call Init to load it, make requests
 * and count the calls a fake ad layer recorded by name. Init has to follow each change of the
 * text, because the facade decides from its own parsed table.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/frame/GameManager.h"
#include "game/services/RemoteConfigController.h"
#include "tests/support/FakeAds.h"

namespace {

using Services::AddButton;
using Services::AdsManager;
using Services::StructAdsConfig;

// The three rules differ on purpose: one is on, one is off with a fractional cooldown, and openAds
// leaves out two fields to show their defaults.
const char* kTable = R"({
  "ConfigBanner": {"IsShow": true, "TimeShow": 0, "LevelUnlock": 0},
  "StructAds": {
    "changeShift": {"IsShow": true, "TimeShow": 60, "LevelUnlock": 2},
    "endDay": {"IsShow": false, "TimeShow": 30.5, "LevelUnlock": 3},
    "openAds": {"IsShow": true}
  }
})";

TEST(PlacementTable, EveryRuleIsReadWithItsFieldsAndAbsentFieldsAreFresh) {
    const StructAdsConfig t = StructAdsConfig::Read(kTable);
    EXPECT_TRUE(t.ConfigBanner.IsShow);
    ASSERT_EQ(t.StructAds.size(), 3u);
    const auto& shift = t.StructAds.at("changeShift");
    EXPECT_TRUE(shift.IsShow);
    EXPECT_EQ(shift.TimeShow, 60.f);
    EXPECT_EQ(shift.LevelUnlock, 2);
    const auto& day = t.StructAds.at("endDay");
    EXPECT_FALSE(day.IsShow);
    // 30.5 has an exact binary form, so comparing floats for equality holds.
    EXPECT_EQ(day.TimeShow, 30.5f);
    EXPECT_EQ(day.LevelUnlock, 3);
    const auto& open = t.StructAds.at("openAds");
    EXPECT_TRUE(open.IsShow);
    EXPECT_EQ(open.TimeShow, 0.f);
    EXPECT_EQ(open.LevelUnlock, 0);
}

TEST(PlacementTable, TextThatDoesNotReadGivesAFreshTable) {
    // About 20 000 characters, well under 64 KiB, so it is the nesting and not the length that
    // this text puts to the test.
    const std::string deep = "{\"StructAds\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
    // The filler alone is 65 536 characters and the wrapper takes the text past 64 KiB. It is
    // otherwise valid and switches the banner on, so reading it by mistake would fail the IsShow
    // check below.
    const std::string huge = "{\"ConfigBanner\":{\"IsShow\":true},\"StructAds\":{\"x\":\"" + std::string(64u << 10, 'x') +
                             "\"}}";
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"null", "null"}, Case{"malformed", "{\"ConfigBanner\":"},
                          Case{"a list", "[{\"IsShow\":true}]"}, Case{"nested 10 000 deep", deep},
                          Case{"longer than 64 KiB", huge}}) {
        SCOPED_TRACE(c.name);
        const StructAdsConfig t = StructAdsConfig::Read(c.text);
        EXPECT_FALSE(t.ConfigBanner.IsShow);
        EXPECT_TRUE(t.StructAds.empty());
    }
}

TEST(PlacementTable, AFieldOfTheWrongKindIsFreshWhileTheRestIsRead) {
    // Each rule breaks in its own way: a string for a number, a string for a boolean, a fraction
    // for a whole number, numbers out of range, and a bare 7 in place of a record.
    const StructAdsConfig t = StructAdsConfig::Read(R"({
      "ConfigBanner": "on",
      "StructAds": {
        "changeShift": {"IsShow": true, "TimeShow": "x", "LevelUnlock": 2},
        "endDay": {"IsShow": "yes", "TimeShow": 60, "LevelUnlock": 2.5},
        "afterShop": {"IsShow": true, "TimeShow": 1e300, "LevelUnlock": 1e12},
        "closePopup": 7,
        "openAds": {"IsShow": true, "TimeShow": 60, "LevelUnlock": 2}
      }
    })");
    EXPECT_FALSE(t.ConfigBanner.IsShow) << "a banner rule that is no record reads as off";
    EXPECT_EQ(t.StructAds.count("closePopup"), 0u) << "a rule that is no record is left out";
    const auto& shift = t.StructAds.at("changeShift");
    EXPECT_TRUE(shift.IsShow);
    // The string "x" is skipped and TimeShow keeps its default, while LevelUnlock in the same rule
    // is still read as 2.
    EXPECT_EQ(shift.TimeShow, 0.f);
    EXPECT_EQ(shift.LevelUnlock, 2);
    const auto& day = t.StructAds.at("endDay");
    EXPECT_FALSE(day.IsShow);
    EXPECT_EQ(day.TimeShow, 60.f);
    // 2.5 isn't rounded or cut to 2; the field stays at its default.
    EXPECT_EQ(day.LevelUnlock, 0);
    const auto& shop = t.StructAds.at("afterShop");
    EXPECT_EQ(shop.TimeShow, 0.f) << "beyond a float";
    EXPECT_EQ(shop.LevelUnlock, 0) << "beyond 32 bits";
    EXPECT_TRUE(t.StructAds.at("openAds").IsShow);

    // A null StructAds is treated like a missing one and must not cost the banner rule beside it.
    const StructAdsConfig none = StructAdsConfig::Read(R"({"ConfigBanner": {"IsShow": true}, "StructAds": null})");
    EXPECT_TRUE(none.ConfigBanner.IsShow);
    EXPECT_TRUE(none.StructAds.empty());
}

// The facade with remote configuration's text and an ad layer that records its calls.
struct AdFacade : testing::Test {
    // Declared first, so the world exists before the constructor body creates objects in it.
    engine::World world;
    testing_support::AdsCalls calls;
    Services::RemoteConfigController* remote = nullptr;
    AdsManager* ads = nullptr;
    AdFacade() {
        engine::BuildScope scope;
        remote = engine::GameObject::Create("Remote")->AddComponent<Services::RemoteConfigController>();
        auto* control = engine::GameObject::Create("AdsControl")->AddComponent<testing_support::FakeAdsControl>();
        // The fake writes into the fixture's own record, which the tests clear before the request
        // they want to count.
        control->log = &calls;
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        // Wired by hand; without a control the facade would skip its ad calls and nothing would be
        // recorded.
        ads->adsControl = control;
    }
};

// One facade serves all the cases, so every Init must fully replace the table of the case before.
// The last case, with empty text, would still show the banner settings of an earlier one if it
// didn't.
TEST_F(AdFacade, TheAppOpenAdAndTheBannerAreAskedForOnlyAsTheTableSays) {
    struct Case {
        const char* name;
        const char* table;
        bool openAd;
        const char* banner;
    };
    const Case cases[] = {
        {"both on", R"({"ConfigBanner":{"IsShow":true},"StructAds":{"openAds":{"IsShow":true}}})", true,
         "AdsControl.ShowBanner"},
        {"app-open off", R"({"ConfigBanner":{"IsShow":true},"StructAds":{"openAds":{"IsShow":false}}})", false,
         "AdsControl.ShowBanner"},
        {"no app-open rule, banner off", R"({"ConfigBanner":{"IsShow":false},"StructAds":{"endDay":{"IsShow":true}}})",
         false, "AdsControl.HiddenBanner"},
        {"no table", "", false, "AdsControl.HiddenBanner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.calls.clear();
        remote->dataAdsConfig = c.table;
        ads->Init();
        ads->ShowOpenAds(AddButton::openAds);
        EXPECT_EQ(calls.Count("AdsControl.ShowOpenAds"), c.openAd ? 1 : 0);
        ads->ShowBanner();
        EXPECT_EQ(calls.Count(c.banner), 1);
        // The total catches stray calls: one for the banner, plus one when the app-open ad was
        // asked for.
        EXPECT_EQ(calls.calls.size(), c.openAd ? 2u : 1u);
    }
}

// The interstitial rules: the one cooldown shared by every placement, the first day, the switch;
// a refused request still runs its continuation at once.
TEST_F(AdFacade, AnInterstitialPassesOnlyAsItsRuleAndTheSharedCooldownSay) {
    Frame::GameManager* gm = nullptr;
    {
        engine::BuildScope scope;
        gm = engine::GameObject::Create("GameManager")->AddComponent<Frame::GameManager>();
    }
    // ShowForceAds takes the day from this static instance; if it were not gm, the days set in the
    // steps would have no effect.
    ASSERT_EQ(Frame::GameManager::instance.get(), gm);
    remote->dataAdsConfig = R"({"StructAds":{
        "changeShift":{"IsShow":true,"TimeShow":60},
        "endDay":{"IsShow":true,"TimeShow":60},
        "afterShop":{"IsShow":true,"TimeShow":0,"LevelUnlock":3},
        "closePopup":{"IsShow":false}}})";
    ads->Init();
    struct Step {
        const char* name;
        double time;
        int day;
        AddButton placement;
        bool shown;
    };
    // The order matters, because each step inherits lasttime from the last one shown. It starts at
    // 0, so 59 is short of 60 and 100 passes; 159 is then 59 seconds after 100 and refused, while
    // 160 is exactly 60 after and passes.
    const Step steps[] = {
        {"before the first cooldown", 59, 1, AddButton::changeShift, false},
        {"the first cooldown reached", 100, 1, AddButton::changeShift, true},
        {"another placement within the shared cooldown", 159, 1, AddButton::endDay, false},
        {"its cooldown over", 160, 1, AddButton::endDay, true},
        {"before its first day", 500, 2, AddButton::afterShop, false},
        {"on its first day", 500, 3, AddButton::afterShop, true},
        {"switched off", 900, 9, AddButton::closePopup, false},
        {"without a rule", 900, 9, AddButton::openAds, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        calls.calls.clear();
        engine::Time::time = s.time;
        gm->currentDay = s.day;
        int continued = 0;
        ads->ShowForceAds(s.placement, [&] { ++continued; });
        // Holds for both outcomes: a refusal runs the continuation inside ShowForceAds, and for a
        // shown ad the fake runs it before returning.
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(calls.Count("AdsControl.ShowFAAds"), s.shown ? 1 : 0);
    }
    // The three shown steps are those at 100, 160 and 500. Refused requests change neither the
    // count nor lasttime, which is why it stays at 500 after the two steps at 900.
    EXPECT_EQ(ads->num_show_ads, 3);
    EXPECT_EQ(ads->lasttime, 500);

    ads->SetTimeNoAds(10);
    calls.calls.clear();
    // Far past the cooldown, which ended at 560, and the rule is on with no first day, so only the
    // ad-free window can refuse. That window runs on the system clock, so moving game time doesn't
    // end it.
    engine::Time::time = 5000;
    // An empty continuation is allowed; the refusal path tests it before calling.
    ads->ShowForceAds(AddButton::changeShift, {});
    EXPECT_EQ(calls.Count("AdsControl.ShowFAAds"), 0) << "within the ad-free window";
    // Game time is static and would otherwise carry over into later tests.
    engine::Time::time = 0;
}

TEST_F(AdFacade, ARewardIsGrantedOnlyWhenTheMediationHasOneReady) {
    // The cast is valid because the fixture put a FakeAdsControl there; the interface reference
    // doesn't offer rewardReady.
    auto* control = static_cast<testing_support::FakeAdsControl*>(ads->adsControl.get());
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        control->rewardReady = ready;
        int granted = 0;
        ads->ShowReward("revive", [&] { ++granted; });
        // No table is loaded here, which shows that rewarded ads don't depend on placement rules.
        // The fake grants within the call, so the count can be checked straight away.
        EXPECT_EQ(granted, ready ? 1 : 0);
    }
    // Without the service at all the free helper grants nothing.
    Services::IAdsManager::instance.reset();
    int granted = 0;
    Services::ShowReward("revive", [&] { ++granted; });
    EXPECT_EQ(granted, 0);
    int continued = 0;
    // Unlike a reward, an interstitial's continuation must run even with no service, or the game
    // would wait for an ad that never comes.
    Services::ShowForceAds(AddButton::endDay, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
}

}  // namespace

namespace {

// Back from the background: the app-open ad outside the main menu only, as the table allows.
TEST_F(AdFacade, ReturningToTheForegroundAsksForTheAppOpenAdOutsideTheMainMenu) {
    remote->dataAdsConfig = R"({"StructAds":{"openAds":{"IsShow":true}}})";
    ads->Init();
    // The scenes are empty because only their build index matters: OnApplicationPause treats 0 as
    // the main menu and anything else as a place for the ad.
    engine::SceneManager::Register(0, "Menu", [] {});
    engine::SceneManager::Register(7, "Route", [] {});
    // The ad layer lives for the run, as the launch's does.
    engine::DontDestroyOnLoad(&static_cast<testing_support::FakeAdsControl*>(ads->adsControl.get())->gameObject());
    struct Case {
        const char* name;
        int scene;
        int requests;
    };
    for (const Case& c : {Case{"main menu", 0, 0}, Case{"a route", 7, 1}}) {
        SCOPED_TRACE(c.name);
        world.LoadSceneNow(c.scene);
        // Cleared after the scene load, so only calls made from here on are counted.
        calls.calls.clear();
        engine::Application::EnterBackground();
        world.Step(1 / 60.f);
        EXPECT_EQ(calls.Count("AdsControl.ShowOpenAds"), 0) << "going away asks for nothing";
        // The facade acts on the return, when pause is false. In scene 0 it asks for nothing, and
        // in scene 7 it makes one request through the openAds rule.
        engine::Application::ReturnToForeground();
        world.Step(1 / 60.f);
        EXPECT_EQ(calls.Count("AdsControl.ShowOpenAds"), c.requests);
    }
    // Scene registrations and application state outlive the fixture's world, so they are undone
    // here for the tests that follow.
    engine::SceneManager::Unregister(0);
    engine::SceneManager::Unregister(7);
    engine::Application::Reset();
}

}  // namespace
