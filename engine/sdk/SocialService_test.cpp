/*
 * Drives two services through the same cycle: make a call, wait for the service's own thread, see
 * that nothing has arrived, then step the world and see the callbacks run. The social test does
 * this for a start that succeeds and for one that fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/sdk/BillboardService.h"
#include "engine/sdk/SocialService.h"

using namespace engine;
using engine::sdk::BillboardService;
using engine::sdk::SocialService;

namespace {

TEST(SocialService, InitAnswersLaterAndThenTheHideCallbackReachesTheMainThread) {
    for (bool succeeds : {true, false}) {
        World world;
        auto& s = SocialService::Get();
        s.SetBehaviour({succeeds, 0.0});
        int completed = 0;
        std::optional<bool> shown;
        std::thread::id hideThread;
        s.Init([&] { ++completed; },
               [&](bool v) {
                   shown = v;
                   hideThread = std::this_thread::get_id();
               });
        EXPECT_EQ(completed, 0);
        s.WaitIdle();
        world.Step(1 / 60.f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(s.IsInitialized(), succeeds);
        s.RaiseGameShown(false);
        s.WaitIdle();
        // Tests that the optional is empty, not that its value is false.
        EXPECT_FALSE(shown) << "not before the frame";
        world.Step(1 / 60.f);
        if (succeeds) {
            // An empty optional does not equal false, so this passes only if the callback ran and
            // was given false.
            EXPECT_EQ(shown, false);
            EXPECT_EQ(hideThread, std::this_thread::get_id());
        } else {
            EXPECT_FALSE(shown) << "an SDK that did not start reports nothing";
        }
    }
}

TEST(BillboardService, SimulatedEventsReachTheSubscribersOnTheMainThread) {
    World world;
    auto& b = BillboardService::Get();
    b.Init();
    EXPECT_TRUE(b.isInitialized());
    std::string loaded;
    std::optional<bool> finished;
    b.onPlacementLoaded.Add([&](const std::string& id) { loaded = id; });
    b.onFinishAudioAd.Add([&](bool completed) { finished = completed; });
    // Both events are raised from one simulated step, and neither may reach its subscriber before
    // the frame.
    b.Simulate([](BillboardService& s) {
        s.onPlacementLoaded.Raise("board-1");
        s.onFinishAudioAd.Raise(true);
    });
    b.WaitIdle();
    EXPECT_EQ(loaded, "");
    world.Step(1 / 60.f);
    EXPECT_EQ(loaded, "board-1");
    EXPECT_EQ(finished, true);
}

}  // namespace
