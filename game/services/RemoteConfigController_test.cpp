/*
 * Checks the two text readers by tables and the fetch chains against a service with scripted
 * outcomes. The readers are static and need no controller. The fixture joins a controller to a
 * fake ad control that records its calls, so a test can tell a mediation set-up from a mere check.
 * Fetches end only inside Settle(), which lets a test look at the flags while a fetch is under way
 * as well as afterwards.
 */
#include "game/services/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/sdk/RemoteConfigService.h"
#include "tests/support/FakeAds.h"

namespace {

using engine::sdk::FetchOutcome;
using engine::sdk::RemoteConfigService;
using Services::RemoteConfigController;

// The table pairs both sides of each limit: "2147483647.9" truncates to INT_MAX and reads,
// "2147483648" does not; "-2147483648" reads as INT_MIN, "-2147483649" does not.
TEST(RemoteConfigParsing, WholeNumbersAreDecimalsTruncatedTowardZeroWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        bool reads;
        int value;
    };
    const Case cases[] = {
        {"2.9", true, 2},          {"-1.5", true, -1},          {"7", true, 7},
        {"0.999", true, 0},        {" 3 ", true, 3},            {"+4", true, 4},
        {"1e2", true, 100},        {"2147483647.9", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"", false, 0},            {"abc", false, 0},           {"2,5", false, 0},
        {"1.5x", false, 0},        {"nan", false, 0},           {"inf", false, 0},
        {"2147483648", false, 0},  {"-2147483649", false, 0},   {"1e40", false, 0},
    };
    for (const Case& c : cases) {
        // The value 12345 is no expected result in the table, so finding it afterwards proves that
        // a refused text left out untouched.
        int out = 12345;
        EXPECT_EQ(RemoteConfigController::ReadWholeNumber(c.text, out), c.reads) << "\"" << c.text << "\"";
        EXPECT_EQ(out, c.reads ? c.value : 12345) << "\"" << c.text << "\"";
    }
}

TEST(RemoteConfigParsing, JsonTextsAreReadWithinTheirSizeAndDepthCaps) {
    engine::World world;
    // At 20,000 characters this stays below the cap of 65,536 bytes, so only its depth can make it
    // fail.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // Sixteen levels are exactly the permitted depth; the table wraps this text in one more pair
    // of brackets to get the first refused depth.
    const std::string sixteen = std::string(16, '[') + std::string(16, ']');
    // The filler alone is 65,536 bytes, the whole cap, so the surrounding object pushes the text
    // over it.
    const std::string long_ = "{\"IdFA\":\"" + std::string(64u << 10, 'x') + "\"}";
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    const Case cases[] = {
        {"a set-up", "{\"TypeMediation\":0,\"TimeDelayLoad\":2}", true},
        {"nested 10 000 deep", deep, false},
        {"nested 16 deep", sixteen, true},
        {"nested 17 deep", "[" + sixteen + "]", false},
        {"longer than 64 KiB", long_, false},
        {"malformed", "{\"TypeMediation\":", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a warning of an earlier case from counting for this
        // one.
        engine::LogCapture log;
        EXPECT_EQ(RemoteConfigController::ParseRemoteJson("dataAdsConfig", c.text).has_value(), c.reads) << c.name;
        // The warning has to name the key, and it must appear exactly when the text does not read.
        EXPECT_EQ(log.Contains("dataAdsConfig", engine::LogLevel::Warning), !c.reads) << c.name;
    }
}

// The service outlives the single test, so the constructor puts it back to default behaviour
// before the controller is created. The fake ad control writes its calls to ads, which is empty
// until a focus gain or a re-fetch reaches it.
struct RemoteConfigControllerTest : testing::Test {
    engine::World world;
    RemoteConfigService& remote = RemoteConfigService::Get();
    testing_support::AdsCalls ads;
    RemoteConfigController* rc = nullptr;
    testing_support::FakeAdsControl* control = nullptr;

    RemoteConfigControllerTest() {
        remote.SetBehaviour({});
        rc = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigController>();
        control = engine::GameObject::Create("AdsControl")->AddComponent<testing_support::FakeAdsControl>();
        control->log = &ads;
        rc->adsControl = control;
        // One step runs Start(), which sets isStart; without it the controller would ignore every
        // focus change.
        world.Step(1 / 60.f);
    }
    ~RemoteConfigControllerTest() override { engine::Application::Reset(); }
    // A fetch chain has two waits, since the fetch starts only once the dependency check has
    // answered. Repeating the wait and the step carries the chain through both.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            remote.WaitIdle();
            world.Step(1 / 60.f);
        }
    }
    // Serves `values` and lets the first fetch run to its end.
    void FirstFetch(std::map<std::string, std::string> values) {
        engine::sdk::RemoteConfigBehaviour b;
        b.values = std::move(values);
        remote.SetBehaviour(b);
        rc->Init();
        Settle();
    }
};

TEST_F(RemoteConfigControllerTest, EachKeyIsReadByItselfUnderItsRule) {
    // Every field starts from a value of its own, so a kept field shows.
    rc->isShowOA = rc->banner_collab = rc->value_super_impression_ads = rc->value_impress_ads = rc->banner_type =
        rc->isWaitOpen = rc->timeTutCard = 9;
    // Neither 9 nor "kept" is a default or a served value, so a field reset to its default would
    // show as clearly as one wrongly overwritten.
    rc->my_mediation = rc->dataAdsConfig = rc->ads_config_native = "kept";
    FirstFetch({
        {"isShowOA", "1.7"},                   // decimal, truncated
        {"my_mediation", ""},                  // empty text keeps
        {"dataAdsConfig", "{\"StructAds\":{}}"},
        // "ads_config_native" absent: kept
        {"banner_collab", "not a number"},     // unreadable keeps, and the next key is still read
        {"value_super_impression_ads", "0"},
        {"value_impress_ads", "-1.5"},         // toward zero
        {"banner_type", "4294967296"},         // beyond 32 bits keeps
        {"isWaitOpen", ""},                    // empty keeps
        {"timeTutCard", "3"},
    });
    // All three flags matter: the attempt has ended, it succeeded, and nothing is under way any
    // more.
    EXPECT_TRUE(rc->isInit);
    EXPECT_TRUE(rc->IsFetch);
    EXPECT_FALSE(rc->isFetching);
    EXPECT_EQ(rc->isShowOA, 1);
    EXPECT_EQ(rc->my_mediation, "kept");
    EXPECT_EQ(rc->dataAdsConfig, "{\"StructAds\":{}}");
    EXPECT_EQ(rc->ads_config_native, "kept");
    EXPECT_EQ(rc->banner_collab, 9);
    EXPECT_EQ(rc->value_super_impression_ads, 0);
    EXPECT_EQ(rc->value_impress_ads, -1);
    EXPECT_EQ(rc->banner_type, 9);
    EXPECT_EQ(rc->isWaitOpen, 9);
    EXPECT_EQ(rc->timeTutCard, 3);
}

TEST_F(RemoteConfigControllerTest, WithoutANetworkTheDefaultsStandAndTheFirstAttemptStillEnds) {
    auto b = remote.behaviour();
    b.fetch = FetchOutcome::Failure;
    // A value is served although the fetch fails. If the failure path read the keys,
    // value_impress_ads would become 5 instead of staying 1.
    b.values = {{"value_impress_ads", "5"}};
    remote.SetBehaviour(b);
    engine::LogCapture log;
    rc->Init();
    // Init() returns at once, so before Settle() the attempt is still open and isInit must not be
    // set yet.
    EXPECT_TRUE(rc->isFetching);
    EXPECT_FALSE(rc->isInit);
    Settle();
    EXPECT_TRUE(log.Contains("Init RemoteConfig"));
    EXPECT_TRUE(log.Contains("Fetch failed"));
    EXPECT_TRUE(rc->isInit);
    EXPECT_FALSE(rc->isFetching);
    EXPECT_FALSE(rc->IsFetch);
    EXPECT_EQ(rc->value_impress_ads, 1);
    EXPECT_EQ(rc->value_super_impression_ads, 1);
    EXPECT_EQ(rc->isWaitOpen, 0);
    EXPECT_EQ(rc->timeTutCard, 0);
    EXPECT_EQ(rc->my_mediation, "");
    EXPECT_EQ(remote.lastCacheAge(), 0.0) << "always from the server";
}

TEST_F(RemoteConfigControllerTest, UnavailableDependenciesEndTheFirstAttemptWithoutAFetch) {
    auto b = remote.behaviour();
    b.dependenciesAvailable = false;
    remote.SetBehaviour(b);
    engine::LogCapture log;
    rc->Init();
    Settle();
    EXPECT_TRUE(log.Contains("Remote load failed"));
    EXPECT_TRUE(rc->isInit);
    EXPECT_FALSE(rc->isFetching);
    // The chain stops at the dependency check, so the service never sees a fetch.
    EXPECT_EQ(remote.fetchCalls(), 0);
}

TEST_F(RemoteConfigControllerTest, FocusAfterAFailedFirstFetchFetchesAgainAndSetsTheMediationUpFromTheNewText) {
    auto b = remote.behaviour();
    // The failed first fetch leaves isFetching and IsFetch both false, the one combination in
    // which a focus gain calls Reinit().
    b.fetch = FetchOutcome::Failure;
    remote.SetBehaviour(b);
    rc->Init();
    Settle();
    ASSERT_TRUE(rc->isInit);
    ASSERT_FALSE(rc->IsFetch);

    // The queued outcome is meant for the fetch that follows the focus gain, while the standing
    // behaviour remains a failure.
    remote.QueueFetch(FetchOutcome::Success, std::map<std::string, std::string>{{"my_mediation", "{\"TypeMediation\":2}"},
                                                                                {"banner_type", "1"}});
    engine::LogCapture log;
    // Focus is lost first so that there is a gain to report; the handler ignores the loss itself.
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    EXPECT_TRUE(log.Contains("Reinit RemoteConfig"));
    EXPECT_TRUE(rc->isFetching);
    Settle();
    EXPECT_TRUE(log.Contains("Remote Reload true"));
    EXPECT_TRUE(log.Contains("ReFetch completed"));
    EXPECT_TRUE(rc->IsFetch);
    EXPECT_FALSE(rc->isFetching);
    EXPECT_EQ(rc->banner_type, 1);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"AdsControl.ReInitAllData"});
    // The fake received the text of this very fetch, which shows that the keys were read before
    // the mediation was set up.
    EXPECT_EQ(control->mediation, "{\"TypeMediation\":2}");

    // Now fetched and idle: a focus gain checks the mediation instead.
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    EXPECT_EQ(ads.calls.back(), "AdsControl.CheckOnPause");
    // The count covers the failed first fetch and the re-fetch; the last focus gain added none.
    EXPECT_EQ(remote.fetchCalls(), 2);
}

TEST_F(RemoteConfigControllerTest, AFailedReFetchLeavesTheValuesReadBefore) {
    FirstFetch({{"banner_type", "1"}});
    ASSERT_TRUE(rc->IsFetch);
    // Only the outcome of the next fetch changes, so the values from the successful first fetch
    // are what a failure could spoil.
    remote.QueueFetch(FetchOutcome::Failure);
    engine::LogCapture log;
    rc->Reinit();
    Settle();
    EXPECT_TRUE(log.Contains("ReFetch failed"));
    // Reinit cleared the success flag, so the failure stops there.
    EXPECT_FALSE(rc->IsFetch);
    EXPECT_FALSE(rc->isFetching);
    // ReFetched() returns before ReInitAllData(), so a failed re-fetch leaves the running
    // mediation alone.
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_EQ(rc->banner_type, 1) << "the values read before stand";
}

}  // namespace
