#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "game/services/RemoteConfigController.h"
#include "tests/support/FakeAds.h"

namespace {

using Services::AddButton;
using Services::AdsManager;
using Services::StructAdsConfig;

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
    EXPECT_EQ(day.TimeShow, 30.5f);
    EXPECT_EQ(day.LevelUnlock, 3);
    const auto& open = t.StructAds.at("openAds");
    EXPECT_TRUE(open.IsShow);
    EXPECT_EQ(open.TimeShow, 0.f);
    EXPECT_EQ(open.LevelUnlock, 0);
}

TEST(PlacementTable, TextThatDoesNotReadGivesAFreshTable) {
    const std::string deep = "{\"StructAds\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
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
    EXPECT_EQ(shift.TimeShow, 0.f);
    EXPECT_EQ(shift.LevelUnlock, 2);
    const auto& day = t.StructAds.at("endDay");
    EXPECT_FALSE(day.IsShow);
    EXPECT_EQ(day.TimeShow, 60.f);
    EXPECT_EQ(day.LevelUnlock, 0);
    const auto& shop = t.StructAds.at("afterShop");
    EXPECT_EQ(shop.TimeShow, 0.f) << "beyond a float";
    EXPECT_EQ(shop.LevelUnlock, 0) << "beyond 32 bits";
    EXPECT_TRUE(t.StructAds.at("openAds").IsShow);

    const StructAdsConfig none = StructAdsConfig::Read(R"({"ConfigBanner": {"IsShow": true}, "StructAds": null})");
    EXPECT_TRUE(none.ConfigBanner.IsShow);
    EXPECT_TRUE(none.StructAds.empty());
}

// The facade with remote configuration's text and an ad layer that records its calls.
struct AdFacade : testing::Test {
    engine::World world;
    testing_support::AdsCalls calls;
    Services::RemoteConfigController* remote = nullptr;
    AdsManager* ads = nullptr;
    AdFacade() {
        engine::BuildScope scope;
        remote = engine::GameObject::Create("Remote")->AddComponent<Services::RemoteConfigController>();
        auto* control = engine::GameObject::Create("AdsControl")->AddComponent<testing_support::FakeAdsControl>();
        control->log = &calls;
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        ads->adsControl = control;
    }
};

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
        EXPECT_EQ(calls.calls.size(), c.openAd ? 2u : 1u);
    }
}

}  // namespace
