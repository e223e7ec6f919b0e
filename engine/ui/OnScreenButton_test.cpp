/*
 * Checks on-screen buttons from touch to input action: simulated fingers press them, the buttons
 * write their control paths, and actions bound to the same paths report the press. The world has
 * to step between a touch and its check.
 */
#include "engine/ui/OnScreenButton.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Image.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

struct OnScreenButtonTest : uitest::UIFixture {
    // Two buttons far apart on different controls, so that one finger cannot touch both.
    OnScreenButton* left;
    OnScreenButton* right;
    OnScreenButtonTest() {
        left = Make("left", {-400, -150}, "<Gamepad>/leftTrigger");
        right = Make("right", {400, -150}, "<Gamepad>/rightTrigger");
    }
    OnScreenButton* Make(const char* name, Vector2 at, const char* path) {
        RectTransform* r = Element(name, at, {160, 160});
        // The image gives the button a graphic that takes pointer hits.
        r->gameObject().AddComponent<Image>();
        BuildScope scope;
        auto* b = r->gameObject().AddComponent<OnScreenButton>();
        b->controlPath = path;
        return b;
    }
};

// Two thumbs hold both buttons at once: both bound actions read pressed, from the touch
// device; each lets go with its own finger, and a hidden button lets go too.
TEST_F(OnScreenButtonTest, EachFingerHoldsItsOwnButtonsAction) {
    InputAction l("L", InputActionType::Button);
    l.AddBinding("<Gamepad>/leftTrigger");
    InputAction r("R", InputActionType::Button);
    r.AddBinding("<Gamepad>/rightTrigger");
    l.Enable();
    r.Enable();
    // Starts as another device kind, so Touchscreen can only come from the callback.
    DeviceKind seen = DeviceKind::Keyboard;
    l.performed.Add([&](const InputAction::CallbackContext& c) { seen = c.deviceClass(); });

    InputFeed::TouchDown(0, Screen({-400, -150}));
    InputFeed::TouchDown(1, Screen({400, -150}));
    world.StepFrames(2);
    EXPECT_TRUE(left->isHeld());
    EXPECT_TRUE(right->isHeld());
    EXPECT_TRUE(l.IsPressed());
    EXPECT_TRUE(r.IsPressed());
    EXPECT_EQ(seen, DeviceKind::Touchscreen);

    InputFeed::TouchUp(0, Screen({-400, -150}));
    world.StepFrames(2);
    EXPECT_FALSE(l.IsPressed());
    EXPECT_TRUE(r.IsPressed()) << "the other finger still holds its button";

    // Finger 1 is still down here, so the release comes from hiding the button and not from a
    // lift.
    right->gameObject().SetActive(false);
    world.StepFrames(2);
    EXPECT_FALSE(r.IsPressed()) << "a hidden button lets go";
    // Lifts the finger afterwards, so no touch is left open when the test ends.
    InputFeed::TouchUp(1, Screen({400, -150}));
    world.StepFrames(1);
    l.Disable();
    r.Disable();
}

}  // namespace
