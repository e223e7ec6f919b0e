/*
 * Checks the polling calls of Input, which answer by name, key or index from the state the input
 * system holds after a frame. Events go in through InputFeed, a step applies them, and the calls
 * are then read as game code would read them. Axis values mix several sources: scaled mouse
 * movement, the sticks and the movement keys. Unknown names and bad touch indices must log an
 * error and return a neutral value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

struct InputTest : testing::Test {
    World world;
    void Step() { world.Step(1.f / 60.f); }
};

TEST_F(InputTest, MouseAxesAreTheFramesMovementScaled) {
    // The frame's moves are summed, then multiplied by the default mouseAxisScale of 0.1: (20+10)
    // * 0.1 = 3 and -5 * 0.1 = -0.5.
    InputFeed::MoveMouse({20, -5});
    InputFeed::MoveMouse({10, 0});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    Step();  // no movement this frame
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.f);

    // At scale 1 the axes read plain pixels. The setting belongs to this test's world, so it does
    // not carry over to other tests.
    InputSystem::Get().settings().mouseAxisScale = 1.f;
    InputFeed::MoveMouse({-4, 2});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -4.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 2.f);
}

TEST_F(InputTest, RightStickFeedsTheMouseAxesPerSecond) {
    InputFeed::SetGamepadStick(GamepadStick::Right, {1.f, -0.5f});
    // Steps 0.1 s instead of the fixture's 1/60 s, because a held stick is a speed and its axis
    // value grows with frame time. With the default speed of 50 that is 1 * 50 * 0.1 = 5 for x and
    // -0.5 * 50 * 0.1 = -2.5 for y.
    world.Step(0.1f);
    const float speed = InputSystem::Get().settings().gamepadAxisSpeed;
    EXPECT_NEAR(Input::GetAxis("Mouse X"), speed * 0.1f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.5f * speed * 0.1f, 1e-4f);
}

TEST_F(InputTest, MoveAxesFromKeysAndStick) {
    struct Case {
        KeyCode key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {KeyCode::D, "Horizontal", 1},  {KeyCode::RightArrow, "Horizontal", 1}, {KeyCode::A, "Horizontal", -1},
        {KeyCode::W, "Vertical", 1},    {KeyCode::DownArrow, "Vertical", -1},   {KeyCode::S, "Vertical", -1},
    };
    for (const Case& c : cases) {
        InputFeed::PressKey(c.key);
        Step();
        // The full value is there in the first frame, and 0 in the frame of the release: GetAxis
        // does no smoothing over time.
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value) << c.axis;
        InputFeed::ReleaseKey(c.key);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0.f) << c.axis;
    }
    // Opposite keys cancel; the stick wins when it is further out.
    InputFeed::PressKey(KeyCode::A);
    InputFeed::PressKey(KeyCode::D);
    InputFeed::SetGamepadStick(GamepadStick::Left, {0.4f, -0.7f});
    // A and D add up to 0, so the stick's 0.4 is further out and wins. No vertical key is held,
    // which leaves -0.7.
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.7f);
}

TEST_F(InputTest, KeysTheGameReads) {
    for (KeyCode k : {KeyCode::E, KeyCode::F1, KeyCode::Escape, KeyCode::Return, KeyCode::UpArrow}) {
        InputFeed::PressKey(k);
        Step();
        EXPECT_TRUE(Input::GetKey(k));
        EXPECT_TRUE(Input::GetKeyDown(k));
        EXPECT_FALSE(Input::GetKeyUp(k));
        Step();
        EXPECT_TRUE(Input::GetKey(k));
        EXPECT_FALSE(Input::GetKeyDown(k));
        InputFeed::ReleaseKey(k);
        Step();
        EXPECT_FALSE(Input::GetKey(k));
        EXPECT_TRUE(Input::GetKeyUp(k));
    }
    // None is accepted as an argument and reads as not pressed.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    InputFeed::SetMousePosition({320, 200});
    InputFeed::PressMouse(MouseButton::Left);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(320, 200, 0));
    // Mouse buttons count for anyKeyDown as well; no keyboard key was pressed here.
    EXPECT_TRUE(Input::anyKeyDown());
    InputFeed::ReleaseMouse(MouseButton::Left);
    InputFeed::Scroll({0, -2});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    // An index that matches no mouse button reads as false.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, Touches) {
    EXPECT_EQ(Input::touchCount(), 0);
    InputFeed::TouchDown(7, {100, 200});
    InputFeed::TouchDown(9, {300, 400});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // GetTouch takes a position in the list, not a finger id: index 0 is finger 7, which went down
    // first.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(300, 400));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    InputFeed::TouchMove(9, {310, 390});
    Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    LogCapture log;
    // Past the end the call logs an error and returns a touch with fingerId 0. A real finger can
    // have that id too, so callers should compare with touchCount first.
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_TRUE(log.Contains("Index out of bounds", LogLevel::Error));
}

TEST_F(InputTest, JumpButtonAndUnknownNames) {
    InputFeed::PressKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    InputFeed::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    // Jump answers to the gamepad's south button as well as to Space.
    InputFeed::PressGamepad(GamepadButton::South);
    Step();
    EXPECT_TRUE(Input::GetButton("Jump"));

    LogCapture log;
    // An unknown name yields 0 or false, and the error text names it, with separate wording for
    // axes and buttons.
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.f);
    EXPECT_FALSE(Input::GetButton("Fire7"));
    EXPECT_TRUE(log.Contains("Input Axis Mouse Z is not setup.", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Input Button Fire7 is not setup.", LogLevel::Error));
}

}  // namespace
