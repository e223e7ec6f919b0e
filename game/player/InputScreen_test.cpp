/*
 * Drives the touch reader with simulated fingers, one on a button and one beside it, then checks a
 * scene that has no event system.
 */
#include "game/player/InputScreen.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/UITestKit.h"

namespace {

struct InputScreenTest : engine::uitest::UIFixture {
    Player::InputScreen* reader = nullptr;
    InputScreenTest() {
        MakeButton("Button", {0, 0}, {200, 200});
        reader = engine::Make("Reader").Add<Player::InputScreen>();
        // One frame lets the reader find the event system before the first touch arrives.
        world.StepFrames(1);
    }
};

TEST_F(InputScreenTest, TracksFingersOffTheUIAndAddsUpTheirMovement) {
    engine::InputFeed::TouchDown(1, Screen({0, 0}));  // on the button: not tracked
    engine::InputFeed::TouchDown(2, Screen({400, 200}));
    world.StepFrames(1);
    EXPECT_EQ(reader->TrackedFingers(), std::vector<std::string>{"2"});
    EXPECT_TRUE(reader->IsTouchingScreen());
    engine::InputFeed::TouchMove(1, Screen({50, 0}));
    // Going from x 400 to 430 and from y 200 to 210 gives the 30 and 10 expected below; finger 1
    // also moves, by 50, and must add nothing.
    engine::InputFeed::TouchMove(2, Screen({430, 210}));
    world.StepFrames(1);
    EXPECT_EQ(reader->GetMouseX(), 30.f);
    EXPECT_EQ(reader->GetMouseX(), 0.f) << "reading resets";
    EXPECT_EQ(reader->GetMouseY(), 10.f);
    engine::InputFeed::TouchUp(2, Screen({430, 210}));
    world.StepFrames(1);
    EXPECT_FALSE(reader->IsTouchingScreen());
}

TEST_F(InputScreenTest, ASceneWithoutAnEventSystemIsReported) {
    // The event system has to be gone before the second reader starts, because Start looks it up
    // just once.
    engine::Destroy(&events->gameObject());
    world.StepFrames(1);
    engine::LogCapture log;
    auto* other = engine::Make("Reader2").Add<Player::InputScreen>();
    world.StepFrames(1);
    EXPECT_TRUE(log.Contains("Scene has no Event System!", engine::LogLevel::Error));
    engine::InputFeed::TouchDown(3, Screen({400, 200}));
    world.StepFrames(1);
    EXPECT_FALSE(other->IsTouchingScreen());
}

}  // namespace
