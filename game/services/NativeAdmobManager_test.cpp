/*
 * Drives the native-ad manager, its view and the first network's banner through a world stepped by
 * hand. The network is set to zero latency and records its calls, so the tests count loads and
 * shows to tell one request from a repeated one. Ages are tested by setting the engine clock
 * directly instead of waiting.
 */
#include "game/services/NativeAdmobManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdmobBanner.h"
#include "game/services/AdsControl.h"
#include "game/services/AdsManager.h"
#include "game/services/RemoteConfigController.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::FirstAdNetwork;
using namespace Services;

// Members are built in order and destroyed in reverse, so the data folder is in place before the
// world and outlasts it.
struct AdsNative : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RemoteConfigController* remote = nullptr;
    AdsControl* control = nullptr;
    FirstAdNetwork& first = FirstAdNetwork::Get();
    AdsNative() {
        engine::sdk::AdNetworkBehaviour b;
        b.name = "First";
        b.latencySeconds = 0.0;
        first.SetBehaviour(b);
        engine::BuildScope scope;
        remote = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigController>();
        control = AdsControl::Build(*engine::GameObject::Create("AdsControl"));
    }
    // The network is left to finish before each step, so the number of frames needed does not
    // depend on how fast its work runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            first.WaitIdle();
            world.Step(1 / 60.f);
        }
    }
    NativeUI* View() {
        engine::GameObject* go = engine::Instantiate(NativeUI::Template());
        return go->GetComponent<NativeUI>();
    }
};

TEST_F(AdsNative, TheViewShowsTheAdsTextsAndSizesItsPicturesByTheirShape) {
    struct Case {
        const char* name;
        int logoW, logoH, imageW, imageH;
        const char* cta;
        float logoWidth, logoHeight, imageWidth, imageHeight;
    };
    for (const Case& c : {Case{"3:1 logo, 16:9 picture", 60, 20, 1280, 720, "", 40, 120, 730, 400},
                          Case{"1:2 logo, 3:1 picture", 10, 20, 1200, 400, "PLAY", 0, 40, 730, 1200}}) {
        SCOPED_TRACE(c.name);
        NativeUI* ui = View();
        NativeAd ad;
        ad.assets = {"Title", "Body", c.cta, c.logoW, c.logoH, c.imageW, c.imageH};
        ui->Init(ad);
        // The template builds its card inactive, so this shows that Init turned it on.
        EXPECT_TRUE(ui->gameObject().activeSelf());
        EXPECT_EQ(ui->txtTitle->text(), "Title");
        // The first row has no call to action and must show the fallback; the second must show its
        // own text.
        EXPECT_EQ(ui->txtCallToAction->text(), *c.cta ? c.cta : "GET IT!");
        const auto logo = ui->adChoice->rectTransform().rect();
        EXPECT_FLOAT_EQ(logo.width, c.logoWidth);
        EXPECT_FLOAT_EQ(logo.height, c.logoHeight);
        const auto image = ui->img->rectTransform().rect();
        EXPECT_FLOAT_EQ(image.width, c.imageWidth);
        EXPECT_FLOAT_EQ(image.height, c.imageHeight);
    }
}

TEST_F(AdsNative, OneAdIsHeldAndAClosedViewReplacesItOnlyAfterItsTime) {
    // The test never calls InitNativeData itself, so the text has to be set before the control's
    // Init.
    remote->ads_config_native = R"({"IsEnable": true, "TimeDestroy": 30, "ListId": ["native-1"]})";
    control->Init("{\"TypeMediation\": 3}");
    NativeAdmobManager& m = *control->nativeAdmobManager;
    EXPECT_FALSE(m.CheckNative()) << "the first check asks for one";
    // This second check meets the loading mark left by the first, which keeps the load count below
    // at 1.
    EXPECT_FALSE(m.CheckNative());
    Frames(2);
    EXPECT_EQ(first.Count("load", AdFormat::Native), 1) << "one request while it loads";
    ASSERT_TRUE(m.CheckNative());

    AdsManager* facade = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    facade->adsControl = control;
    facade->objNative = NativeUI::Template();
    auto* host = engine::GameObject::Create("Host");
    // Ages are set relative to the recorded arrival, so they hold whatever time the load took.
    engine::Time::time = m.lastTimeLoadedNativeAds + 10;
    facade->ShowNative(&host->transform());
    ASSERT_TRUE(facade->_objNative);
    facade->DestroyNative();
    Frames(2);
    EXPECT_TRUE(m.nativeAd) << "closed after 10 s of 30: kept";
    // Exactly 30 s is the boundary: the manager keeps an ad only while its age is strictly below
    // the limit.
    engine::Time::time = m.lastTimeLoadedNativeAds + 30;
    facade->ShowNative(&host->transform());
    facade->DestroyNative();
    Frames(2);
    EXPECT_EQ(first.Count("load", AdFormat::Native), 2) << "closed after 30 s: replaced";
    // The clock is static and would carry its value into the next test.
    engine::Time::time = 0;
}

TEST_F(AdsNative, TheFirstNetworksBannerShowsOnceAndShowsAgainAfterAHide) {
    remote->banner_type = 1;
    remote->banner_collab = 1;
    control->Init(R"({"TypeMediation": 1, "IdBNAdmob": "f-bn", "ListManualIDFA": []})");
    Frames(4);
    AdmobBanner& b = *control->admobBanner;
    ASSERT_NE(b._bannerView, 0u);
    for (const auto& call : first.calls())
        if (call.what == "load" && call.format == AdFormat::Banner) {
            EXPECT_EQ(call.extras.count("collapsible"), 0u) << "\"banner_collab\" 1";
        }
    b.ShowAdmobBanner();
    // The repeated show must not reach the network, so the count stays at 1.
    b.ShowAdmobBanner();
    EXPECT_EQ(first.Count("showBanner", AdFormat::Banner), 1);
    b.HiddenAdmobBanner();
    b.ShowAdmobBanner();
    // The count is cumulative: one show from before the hide and one after it.
    EXPECT_EQ(first.Count("showBanner", AdFormat::Banner), 2);
    EXPECT_TRUE(first.BannerShown(b._bannerView));
}

}  // namespace
