/*
 * Checks how routines start, wait, nest and stop by stepping a real World and reading the log
 * their Recorder keeps. A routine logs around its waits, so the entries and their order show how
 * far it got. The fixture builds a new world for each test, so routine ids start from 1 again and
 * no routine carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string> log;
    bool flag = false;
    int ticks = 0;

    Routine Seconds() {
        log.push_back("start");
        co_await WaitForSeconds(1.f);
        log.push_back("scaled");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(1.f);
        log.push_back("real");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        bool ok = co_await Inner();
        // co_await gives false when the inner routine was stopped rather than run to its end.
        log.push_back(ok ? "outer-end" : "outer-cancelled");
    }
    Routine Instant() {
        log.push_back("instant");
        co_return;
    }
    Routine OuterInstant() {
        co_await Instant();
        log.push_back("after-instant");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        log.push_back("before");
        // This routine is on the stack, so the call only marks it; it keeps running up to the
        // co_await, where Resume sees the mark and destroys the frame.
        StopAllCoroutines();
        co_await NextFrame();
        log.push_back("after");  // never
    }
};

struct RoutineTest : testing::Test {
    World world;
    Recorder* rec = nullptr;
    void SetUp() override { rec = GameObject::Create("rec")->AddComponent<Recorder>(); }
};

TEST_F(RoutineTest, RunsToFirstWaitInsideStart) {
    rec->StartCoroutine(rec->Seconds());
    EXPECT_EQ(rec->log, std::vector<std::string>{"start"});
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroRealtimeGoesOn) {
    rec->StartCoroutine(rec->Seconds());
    rec->StartCoroutine(rec->Realtime());
    Time::timeScale = 0.f;
    world.StepSeconds(2.f);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"start", "real"}));
    Time::timeScale = 1.f;
    world.StepSeconds(1.05f);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"start", "real", "scaled"}));
}

TEST_F(RoutineTest, SecondsWaitEndsOnTheFrameItIsDue) {
    rec->StartCoroutine(rec->Seconds());
    // Frames are 1/60 s here: 59 of them make about 0.983 s, short of the wait, and the 60th
    // completes it. The small tolerance in Ready keeps rounding in the sum from costing one more
    // frame.
    world.StepFrames(59);
    EXPECT_EQ(rec->log.size(), 1u);
    world.StepFrames(1);
    EXPECT_EQ(rec->log.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilWithCapturingLambda) {
    rec->StartCoroutine(rec->Until());
    world.StepFrames(3);
    EXPECT_TRUE(rec->log.empty());
    rec->flag = true;
    world.StepFrames(1);
    EXPECT_EQ(rec->log, std::vector<std::string>{"until"});
}

TEST_F(RoutineTest, NestedRoutineIsWaitedFor) {
    rec->StartCoroutine(rec->Outer());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // One frame is enough for both: Inner's end resumes Outer within the same pass.
    world.StepFrames(1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(RoutineTest, NestedRoutineThatEndsAtOnceGoesStraightOn) {
    // Instant ends while OuterInstant is still on the stack, so the await goes straight on and no
    // frame has to be stepped.
    rec->StartCoroutine(rec->OuterInstant());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"instant", "after-instant"}));
    EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(RoutineTest, DeactivatingStopsRoutines) {
    rec->StartCoroutine(rec->Forever());
    world.StepFrames(2);
    int ticks = rec->ticks;
    rec->gameObject().SetActive(false);
    // Activating again doesn't bring back the stopped routine, so ticks stays put over the next
    // frames.
    rec->gameObject().SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(rec->ticks, ticks);
    EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAnError) {
    LogCapture cap;
    rec->gameObject().SetActive(false);
    EXPECT_FALSE(rec->StartCoroutine(rec->Forever()));
    EXPECT_TRUE(cap.Contains("is inactive!", LogLevel::Error));
}

TEST_F(RoutineTest, StoppingTheRunningRoutineFromInside) {
    rec->StartCoroutine(rec->StopsItself());
    world.StepFrames(2);
    EXPECT_EQ(rec->log, std::vector<std::string>{"before"});
    EXPECT_EQ(world.routines().Count(), 0);
}

TEST_F(RoutineTest, StoppingTheInnerReleasesTheOuterAsCancelled) {
    rec->StartCoroutine(rec->Outer());
    // The inner is the second routine started; stop every routine but the outer by id.
    world.routines().Stop(Coroutine{2});
    // The stop only lifts Outer's wait; it runs on, with false from its co_await, in this frame.
    world.StepFrames(1);
    EXPECT_EQ(rec->log.back(), "outer-cancelled");
}

TEST_F(RoutineTest, DestroyingManyInOneFrameStopsOnlyTheirOwnRoutines) {
    // Every other recorder goes, with its routines and the routines they wait on; the rest
    // keep ticking.
    std::vector<Recorder*> recs{rec};
    for (int i = 1; i < 40; ++i) recs.push_back(GameObject::Create("rec")->AddComponent<Recorder>());
    for (Recorder* r : recs) r->StartCoroutine(r->Forever());
    for (Recorder* r : recs) r->StartCoroutine(r->Outer());
    // 40 Forever, 40 Outer and 40 Inner routines are live here; this frame ends the last two
    // groups and leaves 40.
    world.StepFrames(1);
    // Indexes 0, 2 and so on up to 38 go, 20 recorders in all, leaving 20 Forever routines once
    // the next frame has run.
    for (std::size_t i = 0; i < recs.size(); i += 2) Destroy(recs[i]);
    world.StepFrames(1);
    EXPECT_EQ(world.routines().Count(), 20);
    std::vector<int> before;
    for (std::size_t i = 1; i < recs.size(); i += 2) {
        EXPECT_EQ(world.routines().CountOwnedBy(recs[i]), 1);
        before.push_back(recs[i]->ticks);
    }
    world.StepFrames(3);
    // k counts the survivors while i steps through the odd indexes; each routine must tick exactly
    // once per frame.
    for (std::size_t i = 1, k = 0; i < recs.size(); i += 2, ++k) EXPECT_EQ(recs[i]->ticks, before[k] + 3);
    // Stopping by handle still finds routines after the list has been compacted.
    Coroutine late = recs[1]->StartCoroutine(recs[1]->Forever());
    world.StepFrames(1);
    EXPECT_TRUE(world.routines().IsRunning(late));
    // The routine is suspended, so the stop frees it at once, with no frame needed.
    recs[1]->StopCoroutine(late);
    EXPECT_FALSE(world.routines().IsRunning(late));
    EXPECT_EQ(world.routines().CountOwnedBy(recs[1]), 1);
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    rec->StartCoroutine(rec->Forever());
    Destroy(&rec->gameObject());
    // The routine goes with the object's destruction, which this step carries out.
    world.StepFrames(1);
    EXPECT_EQ(world.routines().Count(), 0);
}

}  // namespace
