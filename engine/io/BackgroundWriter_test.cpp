/*
 * Queues small lambdas that record what ran and when, then checks those records after Drain or
 * WaitFor. The jobs capture the test's locals by reference, so a test must wait for its jobs
 * before it returns, or a late job would write to variables that are gone. Atomic flags signal
 * between the test thread and the worker; some jobs spin on a flag the test sets, which fixes what
 * is running when the checks are made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/BackgroundWriter.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

TEST(BackgroundWriterTest, JobsRunOneAfterAnotherInQueueOrder) {
    std::mutex m;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 50; ++i) {
        // Three keys in turn (k0, k1, k2): the order must hold across keys, not just within one.
        BackgroundWriter::Enqueue("k" + std::to_string(i % 3), [&, i] {
            // fetch_add returns the count before the add, so anything but 0 means another job is
            // inside.
            if (running.fetch_add(1) != 0) overlapped = true;
            if (i % 10 == 0) std::this_thread::sleep_for(2ms);
            {
                std::lock_guard lock(m);
                order.push_back(i);
            }
            running.fetch_sub(1);
        });
    }
    BackgroundWriter::Drain();
    EXPECT_EQ(BackgroundWriter::Pending(), 0u);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(BackgroundWriterTest, DrainWaitsForASlowJob) {
    std::atomic<bool> done{false};
    BackgroundWriter::Enqueue("slow", [&] {
        std::this_thread::sleep_for(150ms);
        done = true;
    });
    BackgroundWriter::Drain();
    EXPECT_TRUE(done);
}

TEST(BackgroundWriterTest, WaitForWaitsForThatKeyOnly) {
    std::atomic<bool> first{false}, release{false}, later{false};
    BackgroundWriter::Enqueue("a", [&] {
        std::this_thread::sleep_for(100ms);
        first = true;
    });
    // Holds the worker until release is set, so c cannot have run when later is checked.
    BackgroundWriter::Enqueue("b", [&] {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    BackgroundWriter::Enqueue("c", [&] { later = true; });
    BackgroundWriter::WaitFor("a");
    EXPECT_TRUE(first);
    EXPECT_FALSE(later) << "WaitFor(\"a\") must not wait for the jobs queued behind it";
    // b is still blocking here, so this returns only if a key without jobs waits for nothing.
    BackgroundWriter::WaitFor("nothing queued");
    release = true;
    // c is last in the queue, so this also outlasts b, which reads release by reference.
    BackgroundWriter::WaitFor("c");
    EXPECT_TRUE(later);
}

TEST(BackgroundWriterTest, AThrowingJobIsLoggedAndTheNextOneStillRuns) {
    LogCapture log;
    std::atomic<bool> after{false};
    BackgroundWriter::Enqueue("x", [] { throw std::runtime_error("disk on fire"); });
    BackgroundWriter::Enqueue("x", [&] { after = true; });
    BackgroundWriter::Drain();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("disk on fire", LogLevel::Error));
}

TEST(BackgroundWriterTest, NewestJobOfAKeyReplacesTheOneStillWaiting) {
    std::mutex m;
    std::vector<std::string> ran;
    auto note = [&](std::string what) {
        return [&, what] {
            std::lock_guard lock(m);
            ran.push_back(what);
        };
    };
    std::atomic<bool> started{false}, release{false};
    BackgroundWriter::EnqueueNewest("file", [&] {
        started = true;
        while (!release) std::this_thread::sleep_for(1ms);
        std::lock_guard lock(m);
        ran.push_back("running");
    });
    while (!started) std::this_thread::sleep_for(1ms);
    BackgroundWriter::EnqueueNewest("file", note("a1"));  // the running job is not replaced
    BackgroundWriter::Enqueue("other", note("b"));
    // a2 takes the slot of a1, then a3 that of a2: the queue goes from a1, b to a3, b, and with c
    // and the running job that makes 4.
    BackgroundWriter::EnqueueNewest("file", note("a2"));
    BackgroundWriter::EnqueueNewest("file", note("a3"));
    BackgroundWriter::Enqueue("other", note("c"));
    EXPECT_EQ(BackgroundWriter::Pending(), 4u);
    release = true;
    BackgroundWriter::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"running", "a3", "b", "c"}));
}

}  // namespace
