/*
 * Checks the on-screen stick and the drag zone, both by themselves and through the input system.
 * Some tests call ProcessPointer and read the result at once; others send touches through
 * InputFeed and must step the world before the controls see them. Pointer ids tell the fingers
 * apart, and both controls are on screen together, so the tests also show which one takes a
 * finger.
 */
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/OnScreenDragZone.h"
#include "engine/ui/OnScreenStick.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

struct OnScreenTest : uitest::UIFixture {
    OnScreenStick* stick;
    OnScreenDragZone* zone;
    RectTransform* knob;
    OnScreenTest() {
        // The look zone covers the screen; the stick sits on top of it, bottom-left.
        RectTransform* zr = Element("look", {0, 0}, {0, 0});
        // With the anchors at opposite corners and a size of zero, the rectangle fills its whole
        // parent.
        zr->SetAnchors({0, 0}, {1, 1});
        // Fully transparent but still a graphic, so it takes pointer hits without being seen.
        zr->gameObject().AddComponent<Image>()->color = Color::clear();
        zone = zr->gameObject().AddComponent<OnScreenDragZone>();
        RectTransform* sr = Element("stick", {-440, -160}, {200, 200});
        sr->gameObject().AddComponent<Image>();
        knob = Element("knob", {0, 0}, {60, 60}, &sr->transform());
        BuildScope scope;
        stick = sr->gameObject().AddComponent<OnScreenStick>();
        // A drag of 100 from the centre is full deflection, so offsets in the tests read as
        // hundredths.
        stick->movementRange = 100.f;
        stick->handle = Ref<RectTransform>(knob);
        stick->controlPath = "<Gamepad>/leftStick";
    }
    Vector2 StickCentre() const { return Screen({-440, -160}); }
};

TEST_F(OnScreenTest, JoystickValueFollowsTheDragAndReturnsToZero) {
    events->ProcessPointer(StickCentre() + Vector2(30, 0), true, 0);
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);  // no drag threshold for the stick
    EXPECT_TRUE(stick->isHeld());
    events->ProcessPointer(StickCentre() + Vector2(30, 40), true, 0);
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.4f, 1e-5f);
    // The offset (300, 400) is 500 long and is cut to the range of 100, giving (60, 80): the value
    // becomes (0.6, 0.8) and the knob stops at x = 60.
    events->ProcessPointer(StickCentre() + Vector2(300, 400), true, 0);  // far outside: held to the rim
    EXPECT_NEAR(glm::length(stick->value()), 1.f, 1e-5f);
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(knob->anchoredPosition().x, 60.f, 1e-3f);
    EXPECT_FALSE(zone->isDragging());  // the stick took the finger, not the zone beneath

    // A second finger elsewhere neither moves the stick nor is moved by it.
    events->ProcessPointer(Screen({300, 0}), true, 1);
    // The first call with id 1 puts the finger down and this one moves it by 20, which is the
    // delta the zone reports.
    events->ProcessPointer(Screen({320, 0}), true, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_EQ(zone->delta(), Vector2(20, 0));

    // Lifting the finger centres both the value and the knob, even though it lifts far outside the
    // stick.
    events->ProcessPointer(StickCentre() + Vector2(300, 400), false, 0);
    EXPECT_EQ(stick->value(), Vector2(0.f));
    EXPECT_EQ(knob->anchoredPosition(), Vector2(0.f));
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(OnScreenTest, JoystickDrivesTheOnScreenGamepadForActions) {
    InputAction move("Move", InputActionType::Value, "Vector2");
    move.AddBinding("<Gamepad>/leftStick");
    move.Enable();
    DeviceKind seen = DeviceKind::Keyboard;
    move.performed.Add([&](const InputAction::CallbackContext& c) { seen = c.deviceClass(); });
    InputFeed::TouchDown(0, StickCentre());
    // The press is handled in a step of its own, so the move that follows is a drag of a finger
    // already down.
    world.Step(1 / 60.f);
    // 80 of the range of 100 gives 0.8 upward.
    InputFeed::TouchMove(0, StickCentre() + Vector2(0, 80));
    world.Step(1 / 60.f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
    world.Step(1 / 60.f);  // the action reads it in the next input step
    EXPECT_NEAR(move.ReadValue<Vector2>().y, 0.8f, 1e-5f);
    EXPECT_EQ(seen, DeviceKind::Touchscreen);
    InputFeed::TouchUp(0, StickCentre() + Vector2(0, 80));
    world.StepFrames(3);
    EXPECT_EQ(stick->value(), Vector2(0.f));
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0.f));
    move.Disable();
}

TEST_F(OnScreenTest, HidingTheJoystickReleasesIt) {
    events->ProcessPointer(StickCentre() + Vector2(50, 0), true, 0);
    ASSERT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    // No step follows: hiding has to clear the value at once.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->value(), Vector2(0.f));
    stick->gameObject().SetActive(true);
    // Pointer 0 was never lifted, so this is a move of the old press and not a new one; the stick
    // must wait for a fresh press.
    events->ProcessPointer(StickCentre() + Vector2(60, 0), true, 0);
    EXPECT_EQ(stick->value(), Vector2(0.f));  // the old finger no longer drives it
}

TEST_F(OnScreenTest, DragZoneReportsThisFramesMovement) {
    InputFeed::TouchDown(2, Screen({100, 0}));
    world.Step(1 / 60.f);
    InputFeed::TouchMove(2, Screen({103, -2}));
    world.Step(1 / 60.f);
    EXPECT_EQ(zone->delta(), Vector2(3, -2));  // small moves count at once
    // A step without movement brings the delta back to zero, while the finger still counts as
    // dragging until it lifts.
    world.Step(1 / 60.f);
    EXPECT_EQ(zone->delta(), Vector2(0, 0));
    EXPECT_TRUE(zone->isDragging());
    InputFeed::TouchUp(2, Screen({103, -2}));
    world.StepFrames(2);
    EXPECT_FALSE(zone->isDragging());
}

}  // namespace
