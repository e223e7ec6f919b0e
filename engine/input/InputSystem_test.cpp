/*
 * Feeds made-up input through InputFeed into a fresh World and checks what the devices, touches
 * and notices report after a frame. Presses, moves and touches are queued, so a test feeds them,
 * calls Step() and then reads. Held state lasts from frame to frame, while deltas, wheel and
 * pressed or released edges belong to one frame; many tests therefore step a second time with
 * nothing fed to see those clear. The later tests cover the "any button" notice, the choice of
 * current gamepad and the devices behind on-screen controls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

using namespace engine;

namespace {

struct InputSystemTest : testing::Test {
    World world;
    void Step() { world.Step(1.f / 60.f); }
    // Expects exactly one touch in the current frame. The size check is an EXPECT because gtest's
    // ASSERT macros need a function returning void, so a wrong count is reported but does not stop
    // the test here. Call it again after a Step() rather than keeping the reference.
    const Touch& OnlyTouch() {
        const auto& t = Touchscreen::current()->touches();
        EXPECT_EQ(t.size(), 1u);
        return t.front();
    }
};

TEST_F(InputSystemTest, KeyStateIsPerFrame) {
    // The reference is taken before any event and read across all the steps: the control object
    // stays the same and its state changes underneath.
    const InputControl& e = Keyboard::current()->key(KeyCode::E);
    InputFeed::PressKey(KeyCode::E);
    EXPECT_FALSE(e.isPressed());  // queued until the input step
    Step();
    EXPECT_TRUE(e.isPressed());
    EXPECT_TRUE(e.wasPressedThisFrame());
    EXPECT_TRUE(Keyboard::current()->anyKey().isPressed());
    // A frame without events keeps the key held but clears the press edge.
    Step();
    EXPECT_TRUE(e.isPressed());
    EXPECT_FALSE(e.wasPressedThisFrame());
    InputFeed::ReleaseKey(KeyCode::E);
    Step();
    EXPECT_FALSE(e.isPressed());
    EXPECT_TRUE(e.wasReleasedThisFrame());
    EXPECT_FALSE(Keyboard::current()->anyKey().isPressed());
    Step();
    EXPECT_FALSE(e.wasReleasedThisFrame());
}

TEST_F(InputSystemTest, MouseDeltaAndWheelAreFrameSums) {
    Mouse& m = *Mouse::current();
    // Places the pointer in a frame of its own, so that the jump to (100, 100) is not part of the
    // sums checked below.
    InputFeed::SetMousePosition({100, 100});
    Step();
    // Both moves land in one frame and add up: position 100+3+4 = 107 and 100-2+1 = 99, delta (7,
    // -1). The wheel adds up likewise, 1+2 = 3.
    InputFeed::MoveMouse({3, -2});
    InputFeed::MoveMouse({4, 1});
    InputFeed::Scroll({0, 1});
    InputFeed::Scroll({0, 2});
    Step();
    EXPECT_EQ(m.position().ReadVector2(), Vector2(107, 99));
    EXPECT_EQ(m.delta().ReadVector2(), Vector2(7, -1));
    EXPECT_EQ(m.scroll().ReadVector2(), Vector2(0, 3));
    Step();
    EXPECT_EQ(m.position().ReadVector2(), Vector2(107, 99));
    EXPECT_EQ(m.delta().ReadVector2(), Vector2(0, 0));
    EXPECT_EQ(m.scroll().ReadVector2(), Vector2(0, 0));
    // A jump of the pointer counts as movement from where it was.
    InputFeed::SetMousePosition({7, 9});
    // An absolute position also yields a delta: from (107, 99) to (7, 9) is (-100, -90).
    Step();
    EXPECT_EQ(m.delta().ReadVector2(), Vector2(-100, -90));
}

TEST_F(InputSystemTest, TouchPhasesOverFrames) {
    InputFeed::TouchDown(0, {10, 20});
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Began);
    EXPECT_EQ(Touchscreen::current()->primaryFingerId(), 0);
    EXPECT_TRUE(Touchscreen::current()->primaryPress().isPressed());
    // With no event for the finger, Began turns into Stationary by itself at the start of the next
    // frame.
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Stationary);
    // Two moves in one frame give one Moved phase whose delta spans both: (10, 20) to (18, 24) is
    // (8, 4), not the (3, 4) of the last move.
    InputFeed::TouchMove(0, {15, 20});
    InputFeed::TouchMove(0, {18, 24});
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Moved);
    EXPECT_EQ(OnlyTouch().deltaPosition, Vector2(8, 4));
    EXPECT_EQ(Touchscreen::current()->primaryDelta().ReadVector2(), Vector2(8, 4));
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Stationary);
    EXPECT_EQ(OnlyTouch().deltaPosition, Vector2(0, 0));
    InputFeed::TouchUp(0, {18, 24});
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Ended);
    EXPECT_TRUE(Touchscreen::current()->primaryPress().wasReleasedThisFrame());
    // An ended touch stays listed for the frame that reports Ended and is dropped in the next.
    Step();
    EXPECT_TRUE(Touchscreen::current()->touches().empty());
}

// Down and up arrive in the same frame, yet the phases are spread over two. If the up were applied
// at once, code that polls once a frame would miss Began or the press.
TEST_F(InputSystemTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    InputFeed::TouchDown(4, {50, 60});
    InputFeed::TouchUp(4, {50, 60});
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Began);
    EXPECT_TRUE(Touchscreen::current()->primaryPress().isPressed());
    Step();
    EXPECT_EQ(OnlyTouch().phase, TouchPhase::Ended);
    Step();
    EXPECT_TRUE(Touchscreen::current()->touches().empty());
}

TEST_F(InputSystemTest, SecondFingerIsNotPrimaryAndCancelEndsATouch) {
    InputFeed::TouchDown(1, {0, 0});
    InputFeed::TouchDown(2, {100, 100});
    Step();
    ASSERT_EQ(Touchscreen::current()->touches().size(), 2u);
    EXPECT_EQ(Touchscreen::current()->primaryFingerId(), 1);
    // Moving the second finger must not disturb the primary controls, which keep following finger
    // 1 at (0, 0).
    InputFeed::TouchMove(2, {110, 100});
    Step();
    EXPECT_EQ(Touchscreen::current()->primaryPosition().ReadVector2(), Vector2(0, 0));
    EXPECT_EQ(Touchscreen::current()->FindTouch(2)->phase, TouchPhase::Moved);
    InputFeed::TouchCancel(1);
    Step();
    EXPECT_EQ(Touchscreen::current()->FindTouch(1)->phase, TouchPhase::Canceled);
    // Finger 2 is still down here, but it does not inherit the primary role; the id stays -1 until
    // a new finger lands.
    EXPECT_EQ(Touchscreen::current()->primaryFingerId(), -1);
    EXPECT_FALSE(Touchscreen::current()->primaryPress().isPressed());
    // The next finger down becomes primary.
    InputFeed::TouchDown(3, {5, 5});
    Step();
    EXPECT_EQ(Touchscreen::current()->primaryFingerId(), 3);
}

TEST_F(InputSystemTest, AnyKeyButCancel) {
    InputAction cancel("Cancel");
    cancel.AddBinding("<Keyboard>/escape");
    cancel.AddBinding("<Gamepad>/buttonEast");
    cancel.Enable();
    InputSystem& sys = InputSystem::Get();
    std::vector<std::string> presses;
    // The notice fires for the cancel buttons too, so the listener filters them itself with
    // IsBoundTo, while AnyButtonPressedThisFrame takes the exception as an argument.
    sys.onAnyButtonPress.Add([&](const InputControl& c) {
        if (!cancel.IsBoundTo(c)) presses.push_back(c.path());
    });

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*feed)();
        bool counts;
    };
    // The last two rows actuate a device without pressing a button: a fully deflected stick must
    // not count, even though its direction controls can read as pressed.
    const Case cases[] = {
        {"escape", [] { InputFeed::TapKey(KeyCode::Escape); }, false},
        {"pad east", [] { InputFeed::PressGamepad(GamepadButton::East); }, false},
        {"E", [] { InputFeed::TapKey(KeyCode::E); }, true},
        {"space", [] { InputFeed::TapKey(KeyCode::Space); }, true},
        {"pad south", [] { InputFeed::PressGamepad(GamepadButton::South); }, true},
        {"mouse button", [] { InputFeed::ClickMouse(MouseButton::Right); }, true},
        {"touch", [] { InputFeed::TouchDown(0, {1, 1}); }, true},
        {"mouse movement", [] { InputFeed::MoveMouse({30, 0}); }, false},
        {"stick", [] { InputFeed::SetGamepadStick(GamepadStick::Left, {1, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses.clear();
        c.feed();
        Step();
        EXPECT_EQ(sys.AnyButtonPressedThisFrame(&cancel), c.counts);
        // One feed must give exactly one notice, so a press reported twice would fail here as
        // well.
        EXPECT_EQ(presses.size(), c.counts ? 1u : 0u);
        Step();  // the press is only of its own frame
        EXPECT_FALSE(sys.AnyButtonPressedThisFrame(&cancel));
        // Brings the pad buttons, finger and stick back to rest whichever case ran, so that the
        // next case starts from a released state and its press is a new edge.
        InputFeed::ReleaseGamepad(GamepadButton::East);
        InputFeed::ReleaseGamepad(GamepadButton::South);
        InputFeed::TouchUp(0, {1, 1});
        InputFeed::SetGamepadStick(GamepadStick::Left, {0, 0});
        Step();
    }
    // With no exception the cancel key counts too.
    InputFeed::TapKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(sys.AnyButtonPressedThisFrame());
}

TEST_F(InputSystemTest, AnyButtonCountsKeysOfARebindedCancel) {
    // "but cancel" follows the cancel action's bindings as the player changed them.
    InputAction cancel("Cancel");
    cancel.AddBinding("<Keyboard>/escape");
    // Index 0 is the escape binding just added. The override takes its place, so Escape now counts
    // as "any button" and Backspace is the exception. The action is not enabled here: the check
    // depends on its bindings alone.
    cancel.ApplyBindingOverride(0, "<Keyboard>/backspace");
    InputFeed::TapKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(InputSystem::Get().AnyButtonPressedThisFrame(&cancel));
    InputFeed::TapKey(KeyCode::Backspace);
    Step();
    EXPECT_FALSE(InputSystem::Get().AnyButtonPressedThisFrame(&cancel));
}

TEST_F(InputSystemTest, EventsQueuedDuringTheInputStepWaitAFrame) {
    InputAction a("E");
    a.AddBinding("<Keyboard>/e");
    a.Enable();
    int performed = 0;
    a.performed.Add([&](const InputAction::CallbackContext&) {
        ++performed;
        // Queued from inside the input step. Applied at once, it would leave E already up after
        // the first Step(); instead E still reads pressed there and is released in the second.
        InputFeed::ReleaseKey(KeyCode::E);
    });
    InputFeed::PressKey(KeyCode::E);
    Step();
    EXPECT_EQ(performed, 1);
    EXPECT_TRUE(Keyboard::current()->key(KeyCode::E).isPressed());
    Step();
    EXPECT_FALSE(Keyboard::current()->key(KeyCode::E).isPressed());
}

TEST_F(InputSystemTest, CurrentGamepadIsTheOneUsedLast) {
    EXPECT_EQ(Gamepad::current(), nullptr);
    // Connecting takes effect without a Step(), and the pad connected last becomes current.
    Gamepad& xbox = InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    Gamepad& ps = InputFeed::ConnectGamepad(GamepadStyle::PlayStation);
    EXPECT_EQ(Gamepad::current(), &ps);
    // Names the pad explicitly, since the PlayStation one is current; using the Xbox pad makes it
    // current again.
    InputFeed::PressGamepad(GamepadButton::South, &xbox);
    Step();
    EXPECT_EQ(Gamepad::current(), &xbox);
    // The removal is handled in the next input step, after which the remaining pad takes over as
    // current.
    InputFeed::DisconnectGamepad(xbox);
    Step();
    EXPECT_EQ(Gamepad::current(), &ps);
}

TEST_F(InputSystemTest, FocusLossReleasesHeldKeysAndButtons) {
    InputFeed::PressKey(KeyCode::W);
    InputFeed::PressMouse(MouseButton::Left);
    InputFeed::SetMousePosition({40, 50});
    Step();
    // Held keys and buttons get an ordinary release edge, so W reports wasReleasedThisFrame, while
    // the pointer keeps its position.
    InputFeed::ReleaseAll();
    Step();
    EXPECT_FALSE(Keyboard::current()->key(KeyCode::W).isPressed());
    EXPECT_TRUE(Keyboard::current()->key(KeyCode::W).wasReleasedThisFrame());
    EXPECT_FALSE(Mouse::current()->leftButton().isPressed());
    EXPECT_EQ(Mouse::current()->position().ReadVector2(), Vector2(40, 50));
}

TEST_F(InputSystemTest, OnScreenControlsHaveTheirOwnDevice) {
    InputFeed::SetOnScreenControl("<Gamepad>/leftStick", Vector2(0.f, 1.f));
    Step();
    EXPECT_EQ(Gamepad::current(), nullptr);  // not a gamepad a player holds
    InputDevice& pad = InputSystem::Get().OnScreenDevice(DeviceKind::Gamepad);
    EXPECT_TRUE(pad.onScreen());
    // The device has the gamepad's controls but reports the touchscreen class, so code asking what
    // the player uses sees touch.
    EXPECT_EQ(pad.deviceClass(), DeviceKind::Touchscreen);
    EXPECT_EQ(pad.FindControl("leftStick")->ReadVector2(), Vector2(0, 1));
    // The direction is derived from the stick's value: y = 1 lies above the default press point of
    // 0.5.
    EXPECT_TRUE(pad.FindControl("leftStick/up")->isPressed());
    // Presses of on-screen controls are not "any button": the finger on them is.
    InputFeed::SetOnScreenControl("<Gamepad>/buttonEast", 1.f);
    Step();
    EXPECT_FALSE(InputSystem::Get().AnyButtonPressedThisFrame());

    LogCapture log;
    InputFeed::SetOnScreenControl("<Gamepad>/noSuchButton", 1.f);
    // The path names a touchscreen control, but that layout is refused for on-screen controls.
    // Both errors are logged by the calls themselves, with no Step() in between.
    InputFeed::SetOnScreenControl("<Touchscreen>/primaryTouch/press", 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(InputSystemTest, DpadVectorFollowsItsButtons) {
    // No pad was connected beforehand; feeding a button is enough to have a current gamepad after
    // the step.
    InputFeed::PressGamepad(GamepadButton::DpadLeft);
    InputFeed::PressGamepad(GamepadButton::DpadUp);
    Step();
    // Left gives x = -1 and up gives y = 1. The diagonal is not scaled to unit length.
    EXPECT_EQ(Gamepad::current()->dpad().ReadVector2(), Vector2(-1, 1));
    InputFeed::SetGamepadStick(GamepadStick::Right, {0.f, -0.8f});
    Step();
    const Gamepad& g = *Gamepad::current();
    EXPECT_FLOAT_EQ(g.FindControl("rightStick/y")->ReadValue(), -0.8f);
    // Each half of an axis reads as a positive amount: y = -0.8 gives down 0.8, and up stays at 0
    // instead of going negative.
    EXPECT_FLOAT_EQ(g.FindControl("rightStick/down")->ReadValue(), 0.8f);
    EXPECT_FLOAT_EQ(g.FindControl("rightStick/up")->ReadValue(), 0.f);
}

}  // namespace
