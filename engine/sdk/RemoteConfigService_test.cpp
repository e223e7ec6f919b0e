/*
 * Drives the service through whole rounds of fetch, delivery and activation in a fresh world per
 * test. A call only starts the work: its callback runs in Deliver, which waits for the service's
 * thread and then steps the world. The callbacks write to locals of the test by reference, so each
 * test delivers its answers before those locals go.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/sdk/RemoteConfigService.h"

using namespace engine;
using engine::sdk::FetchOutcome;
using engine::sdk::FetchStatus;
using engine::sdk::RemoteConfigService;

namespace {

struct RemoteConfigServiceTest : testing::Test {
    // Declared before svc because Get looks the service up in the current world.
    World world;
    RemoteConfigService& svc = RemoteConfigService::Get();
    RemoteConfigServiceTest() {
        sdk::RemoteConfigBehaviour b;
        b.values = {{"banner_type", "1"}, {"my_mediation", "{\"TypeMediation\":2}"}};
        // Replaces whatever the settings file gave, so the tests depend only on these two values
        // and on the defaults, such as a latency of 0.
        svc.SetBehaviour(b);
    }
    // Runs the answers that the service's thread has handed over.
    void Deliver() {
        // Waiting comes first: it ends when the answers are in the main-thread queue, and the step
        // then runs them. A step alone could come too early.
        svc.WaitIdle();
        world.Step(1 / 60.f);
    }
};

TEST_F(RemoteConfigServiceTest, SettingsTurnServerValuesIntoTextAndNameBadMembers) {
    const Json settings = Json::parse(R"({
        "dependencies": "unavailable", "fetch": "timeout", "latencySeconds": 0.5, "timeoutSeconds": 3,
        "values": {"text": "a", "whole": 3, "fraction": 2.5, "flag": true, "json": {"A": [1, 2]}, "none": null}
    })");
    auto r = RemoteConfigService::ReadBehaviour(settings);
    EXPECT_FALSE(r.behaviour.dependenciesAvailable);
    EXPECT_EQ(r.behaviour.fetch, FetchOutcome::Timeout);
    EXPECT_DOUBLE_EQ(r.behaviour.latencySeconds, 0.5);
    EXPECT_DOUBLE_EQ(r.behaviour.timeoutSeconds, 3.0);
    // "none" is missing because null has no text form; the five members beside it are kept.
    const std::map<std::string, std::string> expected{
        {"text", "a"}, {"whole", "3"}, {"fraction", "2.5"}, {"flag", "true"}, {"json", R"({"A":[1,2]})"}};
    EXPECT_EQ(r.behaviour.values, expected);
    ASSERT_EQ(r.problems.size(), 1u) << "the null value has no text";

    auto bad = RemoteConfigService::ReadBehaviour(Json::parse(R"({"fetch": "maybe", "latencySeconds": -1})"));
    EXPECT_EQ(bad.behaviour.fetch, FetchOutcome::Success) << "a bad member keeps its default";
    // One problem for "maybe", which is no known choice, and one for -1, which is below the
    // allowed 0 to 3600.
    EXPECT_EQ(bad.problems.size(), 2u);
}

TEST_F(RemoteConfigServiceTest, ASuccessfulFetchIsActiveOnlyOnceActivated) {
    std::optional<FetchStatus> status;
    svc.FetchAsync(0.0, [&](FetchStatus s) { status = s; });
    EXPECT_FALSE(status) << "the answer never comes inside the call";
    Deliver();
    ASSERT_EQ(status, FetchStatus::Succeeded);
    // The values are in fetched_ by now, but GetValue reads active_.
    EXPECT_EQ(svc.GetValue("banner_type"), "") << "fetched, not yet active";
    svc.ActivateAsync();
    EXPECT_EQ(svc.GetValue("banner_type"), "1");
    EXPECT_EQ(svc.GetValue("my_mediation"), "{\"TypeMediation\":2}");
    EXPECT_EQ(svc.GetValue("absent"), "");
    EXPECT_DOUBLE_EQ(svc.lastCacheAge(), 0.0);
}

TEST_F(RemoteConfigServiceTest, AFailedFetchLeavesTheActiveValuesAlone) {
    svc.FetchAsync(0.0, {});
    Deliver();
    svc.ActivateAsync();
    // The "0" must never show up: a fetch that fails drops the values it carries.
    svc.QueueFetch(FetchOutcome::Failure, std::map<std::string, std::string>{{"banner_type", "0"}});
    std::optional<FetchStatus> status;
    svc.FetchAsync(0.0, [&](FetchStatus s) { status = s; });
    Deliver();
    EXPECT_EQ(status, FetchStatus::Failed);
    // Activates the first fetch's values again, so "1" stays.
    svc.ActivateAsync();
    EXPECT_EQ(svc.GetValue("banner_type"), "1");
}

TEST_F(RemoteConfigServiceTest, ATimedOutFetchFailsAfterTheTimeOut) {
    auto b = svc.behaviour();
    b.fetch = FetchOutcome::Timeout;
    // Shortened from the default of 10 seconds, which Deliver would otherwise sit through.
    b.timeoutSeconds = 0.05;
    svc.SetBehaviour(b);
    std::optional<FetchStatus> status;
    // Taken before the call, so the measured span holds the whole time-out of 50 ms.
    const auto start = std::chrono::steady_clock::now();
    svc.FetchAsync(0.0, [&](FetchStatus s) { status = s; });
    Deliver();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(status, FetchStatus::Failed);
}

TEST_F(RemoteConfigServiceTest, AHeldFetchStaysOpenUntilItIsEndedAndOverlappingFetchesEndInAnyOrder) {
    // Queued entries are used in order: fetch 1 is held with the behaviour's values ("1"), fetch 2
    // with its own ("7").
    svc.QueueFetch(FetchOutcome::Held);
    svc.QueueFetch(FetchOutcome::Held, std::map<std::string, std::string>{{"banner_type", "7"}});
    std::vector<std::pair<int, FetchStatus>> ends;
    svc.FetchAsync(0.0, [&](FetchStatus s) { ends.emplace_back(1, s); });
    svc.FetchAsync(0.0, [&](FetchStatus s) { ends.emplace_back(2, s); });
    // Half a second of game time brings no answer, since only CompleteHeldFetch ends these two.
    for (int i = 0; i < 30; ++i) world.Step(1 / 60.f);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(svc.heldFetches(), 2);
    // The first is ended as failed after the second was ended as a success.
    ASSERT_TRUE(svc.CompleteHeldFetch(FetchOutcome::Failure));
    Deliver();
    ASSERT_TRUE(svc.CompleteHeldFetch(FetchOutcome::Success));
    Deliver();
    // CompleteHeldFetch takes the oldest first, so fetch 1 gets the failure and fetch 2 the
    // success.
    EXPECT_EQ(ends, (std::vector<std::pair<int, FetchStatus>>{{1, FetchStatus::Failed}, {2, FetchStatus::Succeeded}}));
    svc.ActivateAsync();
    // Only fetch 2 stored its values, hence "7" and not "1".
    EXPECT_EQ(svc.GetValue("banner_type"), "7");
    EXPECT_FALSE(svc.CompleteHeldFetch(FetchOutcome::Success)) << "nothing is held any more";
}

TEST_F(RemoteConfigServiceTest, TheDependencyCheckAnswersAsTheBehaviourSays) {
    for (bool available : {true, false}) {
        // Starts from a copy of the current behaviour, so only the one member changes.
        auto b = svc.behaviour();
        b.dependenciesAvailable = available;
        svc.SetBehaviour(b);
        std::optional<bool> answer;
        svc.CheckAndFixDependenciesAsync([&](bool a) { answer = a; });
        EXPECT_FALSE(answer);
        Deliver();
        EXPECT_EQ(answer, available);
    }
    // One check per round; SetBehaviour does not reset the counter.
    EXPECT_EQ(svc.dependencyChecks(), 2);
}

}  // namespace
