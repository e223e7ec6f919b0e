/*
 * Drives a real component through a stepped world and checks three observable things: the local
 * scale, the renderer's switch and how many callbacks have run. Make builds the object, and a
 * first frame then lets the start step record the resting scale before a test hides or shows the
 * item. Checks placed straight after a call cover what happens within that call; those after a
 * step cover what the routines do over time. Two cases skip that first frame, one of them to test
 * a hide that comes before the start step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/geom/MeshRenderer.h"
#include "game/frame/TakeableItem.h"

using engine::Vector3;
using Frame::TakeableItem;

namespace {

struct Item : TakeableItem {};

// The dynamic_cast in the event test can recover this type because EventArgs has a virtual
// destructor.
struct Args : Frame::EventArgs {
    int code = 7;
};

struct TakeableTest : testing::Test {
    engine::World world;
    Item* item = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    // One total for the whole test: a hide and a show that both finish leave 2, and a dropped
    // callback shows as a missing count.
    int calls = 0;

    // The default scale differs on each axis, so a restore that mixed up or flattened the axes
    // would fail. It is set before the first frame because Start reads it then.
    void Make(float animationTime, Vector3 scale = Vector3(2.f, 1.f, 0.5f)) {
        auto* go = engine::GameObject::Create("Item");
        go->transform().SetLocalScale(scale);
        renderer = go->AddComponent<engine::MeshRenderer>();
        item = go->AddComponent<Item>();
        item->itemRenderer = renderer;
        item->animationTime = animationTime;
    }
    Vector3 Scale() const { return item->transform().localScale(); }
    std::function<void()> Count() {
        return [this] { ++calls; };
    }
};

TEST_F(TakeableTest, HideShrinksThenSwitchesOffAndShowGrowsBack) {
    Make(0.5f);
    world.StepFrames(1);
    item->HideItem(Count());
    world.StepSeconds(0.25f);
    EXPECT_TRUE(renderer->enabled()) << "the renderer goes off only when the shrink has ended";
    EXPECT_LT(Scale().x, 2.f);
    EXPECT_GT(Scale().x, 0.f);
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s shrink.
    world.StepSeconds(0.3f);
    EXPECT_EQ(Scale(), Vector3(0.f));
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(calls, 1);

    item->RenderItem(Count());
    EXPECT_TRUE(renderer->enabled()) << "the renderer comes on first";
    world.StepSeconds(0.6f);
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    EXPECT_EQ(calls, 2);
}

// An item whose object is hidden (the card terminal between payments) is taken and given back:
// no routine can run on it, so nothing is logged, what was to follow runs at once, and the item
// is whole when its object is shown again.
TEST_F(TakeableTest, AnInactiveItemTakenAndShownCallsBackAtOnceAndStaysWhole) {
    Make(0.5f);
    world.StepFrames(1);
    item->gameObject().SetActive(false);
    engine::LogCapture log;
    item->HideItem(Count());
    EXPECT_EQ(calls, 1);
    item->RenderItem(Count());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    item->gameObject().SetActive(true);
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    EXPECT_TRUE(renderer->enabled());

    // A show met while hidden half-way (its object switched off meanwhile) comes back whole too.
    item->HideItem(Count());
    // The hide is cut at 0.25 of 0.5 s, before its callback, so the count rises from 2 to 3 by the
    // show alone.
    world.StepSeconds(0.25f);
    item->gameObject().SetActive(false);
    item->RenderItem(Count());
    EXPECT_EQ(calls, 3);
    item->gameObject().SetActive(true);
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(TakeableTest, ZeroAnimationTimeCompletesAtOnceAndStillCallsBack) {
    Make(0.f);
    world.StepFrames(1);
    item->HideItem(Count());
    // No step comes between the call and this check: with a zero duration the routine must finish
    // inside HideItem.
    EXPECT_EQ(Scale(), Vector3(0.f));
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(calls, 1);
    item->RenderItem(Count());
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    EXPECT_EQ(calls, 2);
}

TEST_F(TakeableTest, HiddenBeforeItsStartTheItemStillComesBackWhole) {
    Make(0.2f, Vector3(3.f));
    item->HideItem({}, true);  // before the first frame: no start step yet
    EXPECT_EQ(Scale(), Vector3(0.f));
    EXPECT_FALSE(renderer->enabled());
    world.StepFrames(1);  // the start step now reads a zero scale, which the guard ignores
    item->RenderItem();
    world.StepSeconds(0.3f);
    EXPECT_EQ(Scale(), Vector3(3.f));
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(TakeableTest, ShowDuringAHideStopsTheHideAndGrowsFromWhereItIs) {
    Make(1.f);
    world.StepFrames(1);
    item->HideItem(Count());
    world.StepSeconds(0.5f);
    const float halfway = Scale().x;
    // Makes sure the hide is under way, neither at the full 2 nor at 0; otherwise the checks below
    // would prove nothing.
    ASSERT_GT(halfway, 0.2f);
    ASSERT_LT(halfway, 1.8f);
    item->RenderItem();
    world.StepFrames(1);
    EXPECT_GE(Scale().x, halfway) << "it grows from its present scale";
    world.StepSeconds(1.2f);
    EXPECT_EQ(calls, 0) << "the hide's callback never runs";
    EXPECT_TRUE(renderer->enabled()) << "and neither does its switch-off";
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
}

TEST_F(TakeableTest, AnImmediateHideLeavesARunningShowGoing) {
    Make(0.5f);
    world.StepFrames(1);
    item->HideItem({}, true);
    item->RenderItem(Count());
    world.StepSeconds(0.1f);
    item->HideItem(Count(), true);
    EXPECT_EQ(calls, 1) << "the immediate hide calls back at once";
    world.StepSeconds(0.6f);
    EXPECT_EQ(calls, 2) << "the show went on and ended";
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    // The show switches the renderer on only at its beginning, so the later immediate hide has the
    // last word on it, while the scale still grows back.
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(TakeableTest, DisablingMakesAHiddenItemWholeAndDropsCallbacks) {
    Make(1.f);
    world.StepFrames(1);
    item->HideItem(Count());
    world.StepSeconds(0.5f);
    item->SetEnabled(false);
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
    EXPECT_TRUE(renderer->enabled());
    // 0.5 + 1 = 1.5 s would have outlasted the 1 s shrink, had the disable not stopped it.
    world.StepSeconds(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Scale(), Vector3(2.f, 1.f, 0.5f));
}

TEST_F(TakeableTest, TakenEventCarriesTheItemAndItsArguments) {
    Make(0.f);
    item->OnTaken();  // nobody listens: nothing happens
    TakeableItem* sender = nullptr;
    int code = 0;
    item->ItemTaken.Add([&](TakeableItem* s, const Frame::EventArgs* e) {
        sender = s;
        if (auto* a = dynamic_cast<const Args*>(e)) code = a->code;
    });
    Args args;
    item->OnTaken(&args);
    EXPECT_EQ(sender, item);
    EXPECT_EQ(code, 7);
}

TEST_F(TakeableTest, SetInitialScaleSetsTheRestingAndTheCurrentScale) {
    Make(0.2f);
    world.StepFrames(1);
    item->SetInitialScale(Vector3(4.f));
    EXPECT_EQ(Scale(), Vector3(4.f));
    // The immediate hide keeps the resting scale, so the show must return to 4 and not to the
    // scale Start recorded.
    item->HideItem({}, true);
    item->RenderItem();
    world.StepSeconds(0.3f);
    EXPECT_EQ(Scale(), Vector3(4.f));
}

}  // namespace
