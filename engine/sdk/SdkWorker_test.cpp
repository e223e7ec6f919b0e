/*
 * Checks the worker's ordering and shutdown against a real World. WaitIdle settles the worker's
 * side, and a world step then runs the answers it has queued, so each test can look at the state
 * before and after the frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/SdkWorker.h"

using namespace engine;

namespace {

TEST(SdkWorker, AnswersReachTheMainThreadInTheNextFrameNeverInsideTheCall) {
    World world;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::thread::id ranOn;
    {
        sdk::SdkWorker worker(world);
        worker.Answer(0.0, [&] {
            ranOn = std::this_thread::get_id();
            order.push_back("first");
        });
        worker.Answer(0.0, [&] { order.push_back("second"); });
        EXPECT_TRUE(order.empty()) << "nothing runs inside the call";
        worker.WaitIdle();
        // Both answers have been posted by now, so an empty list shows that the worker thread did
        // not run them itself.
        EXPECT_TRUE(order.empty()) << "the answer waits in the queue for the frame";
        Time::timeScale = 0.f;  // also while the game is paused
        world.Step(1 / 60.f);
        Time::timeScale = 1.f;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ranOn, mainThread);
}

TEST(SdkWorker, ADelayedJobRunsAfterItsDelayAndLaterOnesWait) {
    World world;
    sdk::SdkWorker worker(world);
    std::vector<int> ran;  // the worker's own thread writes it; read after WaitIdle
    const auto start = std::chrono::steady_clock::now();
    // Queued first but due 50 ms later, so the result 1, 2 proves ordering by due time, not by
    // call order.
    worker.After(0.05, [&] { ran.push_back(2); });
    worker.After(0.0, [&] { ran.push_back(1); });
    worker.WaitIdle();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(worker.Pending(), 0u);
}

TEST(SdkWorker, StoppingDropsWhatIsNotDueAndAnswersNothingMore) {
    World world;
    std::atomic<int> ran{0};
    const auto start = std::chrono::steady_clock::now();
    {
        sdk::SdkWorker worker(world);
        worker.Answer(30.0, [&] { ++ran; });
    }
    // A destructor that waited for the 30-second job would fail this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the stop does not wait it out";
    // An answer posted despite the stop would run in these frames.
    world.StepFrames(2);
    EXPECT_EQ(ran.load(), 0);
}

}  // namespace
