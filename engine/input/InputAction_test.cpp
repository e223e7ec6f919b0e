/*
 * Drives actions with simulated device input and checks the phases, values and per-frame flags
 * they report. A test builds an action, binds and enables it, and usually has the fixture record
 * its callbacks; it then feeds device changes through InputFeed and steps the world so that the
 * input is processed. What was recorded is compared with the expected sequence of phases, and the
 * action is polled for its state. Feeding two changes before one step puts both in the same frame,
 * which is how taps and simultaneous presses are made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// A copy of what one callback reported, taken while the callback runs, so that a test can examine
// it after the action has moved on and its active control has changed or become null.
struct Seen {
    InputActionPhase phase;
    std::string control;  // binding-path form
    // Kept apart from the control path because the two can disagree: an on-screen button reports a
    // gamepad path but the touchscreen as its device.
    DeviceKind deviceClass;
    Vector2 value;
    long frame;
};

// Turns a phase into text so that a failed comparison of sequences is readable. Waiting and
// Disabled give "?", which matches no expected list, so a callback with such a phase fails the
// test.
std::string PhaseName(InputActionPhase p) {
    switch (p) {
        case InputActionPhase::Started: return "started";
        case InputActionPhase::Performed: return "performed";
        case InputActionPhase::Canceled: return "canceled";
        default: return "?";
    }
}

// Each test gets a new fixture, and so a new world and an empty record. The actions are locals of
// the test body, so they are destroyed before the world and the list they write to.
struct InputActionTest : testing::Test {
    World world;
    std::vector<Seen> seen;

    // Subscribes to the event for all phases rather than to three separate ones, so a single list
    // keeps the order in which phases arrived. A callback without a control is stored with an
    // empty path. The action must not call back after the fixture is gone, because the handler
    // captures it.
    void Record(InputAction& a) {
        a.onAnyPhase.Add([this](const InputAction::CallbackContext& c) {
            seen.push_back({c.phase, c.control ? c.control->path() : "", c.deviceClass(), c.ReadValue<Vector2>(),
                            Time::frameCount});
        });
    }
    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(PhaseName(s.phase));
        return out;
    }
    // One frame at 60 Hz. The times expected in CallbackTimeIsTheFrameOfTheEvent are multiples of
    // this step.
    void Step() { world.Step(1.f / 60.f); }
};

using Strings = std::vector<std::string>;

// One action with four bindings is pressed and released through five sources. The on-screen case
// shares its control path with the pad case and differs only in the device class, so both columns
// of the table are needed.
TEST_F(InputActionTest, ButtonPhasesReportTheControlAndTheDevice) {
    InputAction a("Interact");
    a.AddBinding("<Keyboard>/e");
    a.AddBinding("<Gamepad>/buttonSouth");
    a.AddBinding("<Mouse>/leftButton");
    a.AddBinding("<Touchscreen>/primaryTouch/press");
    a.Enable();
    Record(a);

    struct Case {
        const char* what;
        std::function<void()> press, release;
        const char* control;
        DeviceKind deviceClass;
    };
    const Case cases[] = {
        {"key", [] { InputFeed::PressKey(KeyCode::E); }, [] { InputFeed::ReleaseKey(KeyCode::E); }, "<Keyboard>/e",
         DeviceKind::Keyboard},
        {"pad", [] { InputFeed::PressGamepad(GamepadButton::South); },
         [] { InputFeed::ReleaseGamepad(GamepadButton::South); }, "<Gamepad>/buttonSouth", DeviceKind::Gamepad},
        {"mouse", [] { InputFeed::PressMouse(MouseButton::Left); }, [] { InputFeed::ReleaseMouse(MouseButton::Left); },
         "<Mouse>/leftButton", DeviceKind::Mouse},
        {"touch", [] { InputFeed::TouchDown(3, {10, 10}); }, [] { InputFeed::TouchUp(3, {10, 10}); },
         "<Touchscreen>/primaryTouch/press", DeviceKind::Touchscreen},
        // An on-screen HUD button imitates a gamepad button but is touch play.
        {"on-screen", [] { InputFeed::SetOnScreenControl("<Gamepad>/buttonSouth", 1.f); },
         [] { InputFeed::SetOnScreenControl("<Gamepad>/buttonSouth", 0.f); }, "<Gamepad>/buttonSouth",
         DeviceKind::Touchscreen},
    };
    // Every case releases what it pressed, so the next one finds the action at rest and only the
    // record has to be cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        c.press();
        Step();
        EXPECT_EQ(Phases(), (Strings{"started", "performed"}));
        EXPECT_TRUE(a.IsPressed());
        EXPECT_EQ(a.phase(), InputActionPhase::Performed);
        // An assertion that stops the test, because the next line dereferences the pointer.
        ASSERT_NE(a.activeControl(), nullptr);
        EXPECT_EQ(a.activeControl()->path(), c.control);
        c.release();
        Step();
        EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
        // The canceled callback is included here: it still names the control that was released,
        // although the action itself has no active control once the step is over.
        for (const Seen& s : seen) {
            EXPECT_EQ(s.control, c.control);
            EXPECT_EQ(s.deviceClass, c.deviceClass);
        }
        EXPECT_EQ(a.phase(), InputActionPhase::Waiting);
        EXPECT_EQ(a.activeControl(), nullptr);
    }
}

// The "this frame" queries hold for the one step that processed the change, while IsPressed lasts
// as long as the key is down.
TEST_F(InputActionTest, PressedAndReleasedThisFrame) {
    InputAction a("Fight");
    a.AddBinding("<Keyboard>/f");
    a.Enable();
    Record(a);

    InputFeed::PressKey(KeyCode::F);
    Step();
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_TRUE(a.WasPerformedThisFrame());
    EXPECT_TRUE(a.triggered());
    EXPECT_FALSE(a.WasReleasedThisFrame());
    Step();  // held: no longer "this frame"
    EXPECT_TRUE(a.IsPressed());
    EXPECT_FALSE(a.WasPressedThisFrame());
    EXPECT_FALSE(a.triggered());
    InputFeed::ReleaseKey(KeyCode::F);
    Step();
    EXPECT_TRUE(a.WasReleasedThisFrame());
    EXPECT_FALSE(a.IsPressed());

    // A tap inside one frame is both, and is not held.
    seen.clear();
    // Press and release are both fed before the step, so one frame has to deliver the whole
    // sequence. A check of the key's state at the end of the frame alone would miss the tap.
    InputFeed::TapKey(KeyCode::F);
    Step();
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_TRUE(a.WasReleasedThisFrame());
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
}

// With two controls bound, the action is held while either is down. Escape starts it, East adds no
// phase, and letting go of Escape hands the active control over to East. The cancel comes with the
// last release and therefore reports the gamepad.
TEST_F(InputActionTest, SecondBoundControlDoesNotPressAgainAndKeepsTheActionHeld) {
    InputAction a("Cancel");
    a.AddBinding("<Keyboard>/escape");
    a.AddBinding("<Gamepad>/buttonEast");
    a.Enable();
    Record(a);

    InputFeed::PressKey(KeyCode::Escape);
    Step();
    InputFeed::PressGamepad(GamepadButton::East);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed"}));
    InputFeed::ReleaseKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(a.IsPressed());
    EXPECT_EQ(a.activeControl()->path(), "<Gamepad>/buttonEast");
    EXPECT_EQ(Phases().size(), 2u);
    InputFeed::ReleaseGamepad(GamepadButton::East);
    Step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, InputActionPhase::Canceled);
    EXPECT_EQ(seen[2].deviceClass, DeviceKind::Gamepad);
}

// The fed values are 0.3, 0.6, 0.45 and 0.3. They place the press point between 0.3 and 0.6 and
// the release point between 0.3 and 0.45, so small wobbles of a held trigger do not end the press.
TEST_F(InputActionTest, AnalogTriggerPressesPastThePressPointWithHysteresis) {
    InputAction a("Punch");
    a.AddBinding("<Gamepad>/rightTrigger");
    a.Enable();
    Record(a);

    InputFeed::SetGamepadButton(GamepadButton::RightTrigger, 0.3f);
    Step();
    EXPECT_TRUE(seen.empty());
    InputFeed::SetGamepadButton(GamepadButton::RightTrigger, 0.6f);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed"}));
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.6f);
    InputFeed::SetGamepadButton(GamepadButton::RightTrigger, 0.45f);  // above the release point
    Step();
    EXPECT_TRUE(a.IsPressed());
    InputFeed::SetGamepadButton(GamepadButton::RightTrigger, 0.3f);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
}

// Leaving rest gives started and performed, a further change gives performed alone, and the return
// to zero gives canceled without another performed. The repeated step in the middle must add
// nothing, so four entries are expected in total.
TEST_F(InputActionTest, ValueActionPerformsOnEveryChangeAndCancelsAtRest) {
    InputAction a("Look", InputActionType::Value, "Vector2");
    a.AddBinding("<Gamepad>/leftStick");
    a.Enable();
    Record(a);

    InputFeed::SetGamepadStick(GamepadStick::Left, {0.5f, 0.f});
    Step();
    InputFeed::SetGamepadStick(GamepadStick::Left, {0.5f, 0.5f});
    Step();
    Step();  // no change, no callback
    InputFeed::SetGamepadStick(GamepadStick::Left, {0.f, 0.f});
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "performed", "canceled"}));
    // Entry 0 is started and entry 1 the first performed, so entry 2 belongs to the second stick
    // position.
    EXPECT_EQ(seen[2].value, Vector2(0.5f, 0.5f));
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0.f));
}

// Opposite keys cancel each other out and, by default, a diagonal is scaled to length 1. W and D
// give (1, 1) and become about (0.707, 0.707); W, S and D leave (1, 0), which needs no scaling.
// The "Digital" mode keeps the diagonal at (1, 1).
TEST_F(InputActionTest, WasdCompositeValues) {
    struct Case {
        std::vector<KeyCode> held;
        std::string mode;
        Vector2 expected;
    };
    // The component of a diagonal of length 1, since d * d + d * d = 1.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{KeyCode::W}, "", {0, 1}},
        {{KeyCode::A}, "", {-1, 0}},
        {{KeyCode::W, KeyCode::D}, "", {d, d}},
        {{KeyCode::S, KeyCode::A}, "", {-d, -d}},
        {{KeyCode::W, KeyCode::S}, "", {0, 0}},
        {{KeyCode::W, KeyCode::S, KeyCode::D}, "", {1, 0}},
        {{KeyCode::W, KeyCode::D}, "Digital", {1, 1}},
        {{}, "", {0, 0}},
    };
    for (const Case& c : cases) {
        // A new action for each case, because the mode is given when the composite is added. The
        // parts have to follow the composite they belong to.
        InputAction move("Move", InputActionType::Value, "Vector2");
        move.AddComposite("2DVector", "WASD", c.mode);
        move.AddCompositePart("up", "<Keyboard>/w");
        move.AddCompositePart("down", "<Keyboard>/s");
        move.AddCompositePart("left", "<Keyboard>/a");
        move.AddCompositePart("right", "<Keyboard>/d");
        move.Enable();
        for (KeyCode k : c.held) InputFeed::PressKey(k);
        Step();
        const Vector2 v = move.ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.held.size() << " keys, mode '" << c.mode << "'";
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.held.size() << " keys, mode '" << c.mode << "'";
        // Pressed means a value other than zero, not a key that is down: with W and S held the
        // value is (0, 0) and the action does not count as pressed.
        EXPECT_EQ(move.IsPressed(), c.expected != Vector2(0.f));
        // The world is shared by all cases, so a key left down here would add to the next case's
        // value.
        for (KeyCode k : c.held) InputFeed::ReleaseKey(k);
        Step();
        EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0.f));
    }
}

// The callback names the key that moved the composite, not the composite itself. Only two of the
// four directions are bound, and the composite works without the others.
TEST_F(InputActionTest, CompositeReportsThePartControlAndCancelsWhenAllPartsRest) {
    InputAction move("Move", InputActionType::Value, "Vector2");
    move.AddComposite("2DVector");
    move.AddCompositePart("up", "<Keyboard>/w", "Keyboard&Mouse");
    move.AddCompositePart("right", "<Keyboard>/d", "Keyboard&Mouse");
    move.AddBinding("<Gamepad>/leftStick", "Gamepad");
    move.Enable();
    Record(move);

    InputFeed::PressKey(KeyCode::D);
    Step();
    ASSERT_EQ(Phases(), (Strings{"started", "performed"}));
    EXPECT_EQ(seen[1].control, "<Keyboard>/d");
    EXPECT_EQ(seen[1].value, Vector2(1, 0));
    InputFeed::ReleaseKey(KeyCode::D);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
}

// A plain axis binding and a composite feed the same action in turn. The wheel comes back to rest
// by itself on the next step, whereas the d-pad button stays down and keeps the value at 1.
TEST_F(InputActionTest, OneDimensionalAxisCompositeAndScroll) {
    InputAction scroll("Scroll", InputActionType::Value, "Axis");
    scroll.AddBinding("<Mouse>/scroll/y");
    scroll.AddComposite("1DAxis");
    scroll.AddCompositePart("negative", "<Gamepad>/dpad/left");
    scroll.AddCompositePart("positive", "<Gamepad>/dpad/right");
    scroll.Enable();
    Record(scroll);

    InputFeed::Scroll({0, -1});
    Step();
    // The recorder reads every value as a Vector2, and a one-dimensional value arrives in x. The
    // wheel's y of -1 is therefore found in x.
    EXPECT_FLOAT_EQ(seen.back().value.x, -1.f);
    Step();  // the wheel's frame sum goes back to 0
    EXPECT_EQ(seen.back().phase, InputActionPhase::Canceled);
    InputFeed::PressGamepad(GamepadButton::DpadRight);
    Step();
    EXPECT_FLOAT_EQ(scroll.ReadValue<float>(), 1.f);
    EXPECT_EQ(seen.back().control, "<Gamepad>/dpad/right");
}

// A pass-through action has no started or canceled phase. Going back to rest is one more performed
// with a zero value, so a listener must look at the value to notice the release.
TEST_F(InputActionTest, PassThroughPerformsEveryChangeWithoutStarting) {
    InputAction nav("Navigate", InputActionType::PassThrough, "Vector2");
    nav.AddBinding("<Gamepad>/dpad");
    nav.Enable();
    Record(nav);

    InputFeed::PressGamepad(GamepadButton::DpadUp);
    Step();
    InputFeed::ReleaseGamepad(GamepadButton::DpadUp);
    Step();
    EXPECT_EQ(Phases(), (Strings{"performed", "performed"}));
    EXPECT_EQ(seen[0].value, Vector2(0, 1));
    EXPECT_EQ(seen[1].value, Vector2(0, 0));
    EXPECT_EQ(seen[1].control, "<Gamepad>/dpad");  // the control that went back to rest
}

TEST_F(InputActionTest, DisabledActionsIgnoreInputAndDisablingCancels) {
    InputAction a("Proceed");
    a.AddBinding("<Keyboard>/space");
    Record(a);
    InputFeed::TapKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(seen.empty());  // never enabled

    a.Enable();
    InputFeed::PressKey(KeyCode::Space);
    Step();
    // No step follows before the checks: Disable delivers the cancel at once, still with the
    // device that held the action, and clears the per-frame flags too.
    a.Disable();
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
    EXPECT_EQ(seen.back().deviceClass, DeviceKind::Keyboard);
    EXPECT_EQ(a.phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(a.IsPressed());
    EXPECT_FALSE(a.WasPressedThisFrame());
    // The key is really released only now. The action has already been canceled, so this must not
    // produce a second cancel.
    InputFeed::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_EQ(seen.size(), 3u);
}

// A button that is already down when its action is enabled does not count as a press, so a key
// held from before cannot trigger it. Its release is silent as well, since nothing was started.
// Compare the next test, where a value action does pick up the held state.
TEST_F(InputActionTest, ButtonHeldWhenEnabledWaitsForTheNextPress) {
    InputAction a("Proceed");
    a.AddBinding("<Keyboard>/space");
    Record(a);
    InputFeed::PressKey(KeyCode::Space);
    Step();
    a.Enable();
    Step();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(a.IsPressed());
    InputFeed::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(seen.empty());
    InputFeed::PressKey(KeyCode::Space);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed"}));
}

TEST_F(InputActionTest, ValueActionEnabledWhileActuatedStartsInTheNextInputStep) {
    InputAction a("Move", InputActionType::Value, "Vector2");
    a.AddBinding("<Gamepad>/leftStick");
    Record(a);
    InputFeed::SetGamepadStick(GamepadStick::Left, {0, 1});
    Step();
    a.Enable();
    // Enable itself makes no callback. The stick's position is picked up by the following step,
    // even though the stick does not move again.
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed"}));
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0, 1));
}

TEST_F(InputActionTest, HandlerThatDisablesTheActionStopsItsPhases) {
    InputAction a("Kick");
    a.AddBinding("<Keyboard>/k");
    a.Enable();
    Record(a);
    // Disables the action between started and performed. The disable cancels on the spot, so the
    // expected order also relies on the recorder hearing of started before this handler runs;
    // otherwise the nested cancel would be recorded first.
    a.started.Add([&](const InputAction::CallbackContext&) { a.Disable(); });
    InputFeed::PressKey(KeyCode::K);
    Step();
    // started, then the cancel of the disable; never performed
    EXPECT_EQ(Phases(), (Strings{"started", "canceled"}));
    EXPECT_FALSE(a.enabled());
}

TEST_F(InputActionTest, ManySubscribersAllSeeThePhaseTheyListenTo) {
    InputAction a("InteractionMain");
    a.AddBinding("<Mouse>/leftButton");
    a.Enable();
    int performed = 0, canceled = 0;
    a.performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
    a.performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
    a.canceled.Add([&](const InputAction::CallbackContext&) { ++canceled; });
    // A click is a press and a release in one frame, so a single step runs both performed handlers
    // and the canceled one.
    InputFeed::ClickMouse(MouseButton::Left);
    Step();
    EXPECT_EQ(performed, 2);
    EXPECT_EQ(canceled, 1);
}

// Listens on the input system instead of on single actions, and identifies them by their full
// name, "Map/Action". Two actions of one map are performed in the same step, each with its own
// device.
TEST_F(InputActionTest, GlobalNoticeReportsEveryPerformedActionWithItsDevice) {
    InputActionMap map("Player");
    InputAction& fight = map.AddAction("Fight");
    fight.AddBinding("<Keyboard>/f");
    fight.AddBinding("<Gamepad>/buttonWest");
    InputAction& move = map.AddAction("Move", InputActionType::Value, "Vector2");
    move.AddBinding("<Gamepad>/leftStick");
    map.Enable();
    EXPECT_TRUE(map.enabled());

    std::vector<std::pair<std::string, DeviceKind>> performed;
    InputSystem::Get().onActionChange.Add([&](InputAction& a, InputActionChange c) {
        if (c != InputActionChange::ActionPerformed) return;
        // In a lambda this returns from the handler only, not from the test, and it requires the
        // handler to return void.
        ASSERT_NE(a.activeDevice(), nullptr);
        performed.emplace_back(a.fullName(), a.activeDevice()->deviceClass());
    });
    InputFeed::PressKey(KeyCode::F);
    InputFeed::SetGamepadStick(GamepadStick::Left, {1, 0});
    InputFeed::PressGamepad(GamepadButton::West);  // Fight is still held by F: no second press
    Step();
    using P = std::pair<std::string, DeviceKind>;
    // The order counts too: Fight comes before Move, as the input was fed, and Fight appears once
    // with the keyboard that pressed it first.
    EXPECT_EQ(performed,
              (std::vector<P>{{"Player/Fight", DeviceKind::Keyboard}, {"Player/Move", DeviceKind::Gamepad}}));

    // The list is cleared after the map is disabled, so anything found in it later would come from
    // the new press of F.
    map.Disable();
    performed.clear();
    InputFeed::ReleaseKey(KeyCode::F);
    InputFeed::PressKey(KeyCode::F);
    Step();
    EXPECT_TRUE(performed.empty());
    EXPECT_FALSE(map.enabled());
}

// The press falls in frame 1 and gives 1/60 s. Twenty-nine more frames lead to frame 30, and the
// release is processed in frame 31, at 31/60 s. The duration is the difference, 30/60 = 0.5 s.
TEST_F(InputActionTest, CallbackTimeIsTheFrameOfTheEvent) {
    InputAction a("Hold");
    a.AddBinding("<Keyboard>/e");
    a.Enable();
    double startedAt = -1, canceledAt = -1, duration = -1;
    a.started.Add([&](const InputAction::CallbackContext& c) { startedAt = c.time; });
    a.canceled.Add([&](const InputAction::CallbackContext& c) {
        canceledAt = c.time;
        duration = c.duration();
    });
    InputFeed::PressKey(KeyCode::E);
    Step();
    world.StepFrames(29);
    InputFeed::ReleaseKey(KeyCode::E);
    Step();
    EXPECT_NEAR(startedAt, 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(canceledAt, 31.0 / 60.0, 1e-6);
    EXPECT_NEAR(duration, 0.5, 1e-6);
}

// The button is never released; removing its device must end the press instead. Without that
// cancel the action would stay held for good. The pad reference is not used after the disconnect.
TEST_F(InputActionTest, UnpluggedGamepadCancelsWhatItHeld) {
    InputAction a("Cancel");
    a.AddBinding("<Gamepad>/buttonEast");
    a.Enable();
    Record(a);
    Gamepad& pad = InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    InputFeed::PressGamepad(GamepadButton::East, &pad);
    Step();
    InputFeed::DisconnectGamepad(pad);
    Step();
    EXPECT_EQ(Phases(), (Strings{"started", "performed", "canceled"}));
    EXPECT_EQ(InputSystem::Get().gamepad(), nullptr);
    EXPECT_EQ(a.activeControl(), nullptr);
}

}  // namespace
