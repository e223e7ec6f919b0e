/*
 * Checks how a 3D button reacts to a hand cursor, a mouse or key press and the UI in front of it.
 * The fixture puts the button on the camera's central ray, and the tests feed input or move the
 * button, step one frame and read the colour, the hold state, the animator flags and the click
 * count. A click needs a press and a release over the button with the hold kept in between. Input
 * has to be fed before the step that should see it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/frame/Button3D.h"
#include "game/frame/OutlineOnMouseOver.h"
#include "game/frame/PauseMenu.h"
#include "game/player/HandController.h"

using namespace engine;
using Utils::Button3D;

namespace {

// Four distinct colours, none equal to the grey the material starts with, so the colour shown
// identifies the state.
const Color kDisabled(0.2f, 0.2f, 0.2f, 1), kRegular(1, 1, 1, 1), kHover(0, 1, 0, 1), kHold(1, 0, 0, 1);

struct Button3DTest : testing::Test {
    World world;
    Player::HandController* hand = nullptr;
    Button3D* button = nullptr;
    Animator* animator = nullptr;
    int clicks = 0;

    // Camera at the origin looking along +Z, the cursor in the middle of the screen, and a button
    // 5 units ahead, all built in one scene build.
    Button3DTest() {
        BuildScope scope;
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        hand = GameObject::Create("Hand")->AddComponent<Player::HandController>();

        GameObject* b = GameObject::Create("Button");
        b->transform().SetPosition(Vector3(0, 0, 5));
        b->AddComponent<BoxCollider>();
        auto* r = b->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("ButtonMat");
        m->DefineColor("_BaseColor", Color(0.5f, 0.5f, 0.5f, 1));
        r->SetSharedMaterial(m);
        animator = b->AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        // Both flags are declared on the controller because the tests read them back from the
        // animator by these names.
        controller->AddParameter("IsHover", AnimatorControllerParameterType::Bool);
        controller->AddParameter("IsHold", AnimatorControllerParameterType::Bool);
        animator->SetController(controller);
        button = b->AddComponent<Button3D>();
        button->animator = animator;
        button->maxDistance = 20.f;
        button->disabledColor = kDisabled;
        button->regularColor = kRegular;
        button->hoverColor = kHover;
        button->holdColor = kHold;
        button->OnButtonClicked.Add([this] { ++clicks; });
    }
    // Fed input and the pause flag are global and outlive the fixture, so a key left down or a
    // pause would leak into the next test.
    ~Button3DTest() override {
        InputFeed::ReleaseAll();
        Menus::PauseMenu::IsPaused = false;
    }
    Color Shown() const { return button->_buttonMaterial->color(); }
    void Step() { world.Step(1.f / 60.f); }
    // 30 units to the side takes the button off the ray through the middle of the screen while its
    // depth stays the same.
    void MoveAway() { button->transform().SetPosition(Vector3(30, 0, 5)); }
    void MoveBack() { button->transform().SetPosition(Vector3(0, 0, 5)); }
};

TEST_F(Button3DTest, HoldColourOnlyInThePressFrameThenHoverWhileHeld) {
    Step();
    EXPECT_TRUE(button->IsMouseOver());
    EXPECT_EQ(Shown(), kHover);
    EXPECT_TRUE(animator->GetBool("IsHover"));

    InputFeed::PressMouse(MouseButton::Left);
    Step();
    EXPECT_EQ(Shown(), kHold);
    EXPECT_TRUE(button->IsHeld());
    EXPECT_TRUE(animator->GetBool("IsHold"));
    EXPECT_FALSE(animator->GetBool("IsHover"));

    // No new input: the mouse is still down, but the press belongs to the previous frame. The
    // colour falls back to hover while the hold itself goes on.
    Step();
    EXPECT_EQ(Shown(), kHover);
    EXPECT_TRUE(animator->GetBool("IsHold"));
    EXPECT_TRUE(button->IsHeld());

    InputFeed::ReleaseMouse(MouseButton::Left);
    Step();
    // The click is counted on the release, not on the press.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FALSE(animator->GetBool("IsHold"));
}

TEST_F(Button3DTest, ReleasingElsewhereOnlyClearsTheHold) {
    Step();
    InputFeed::PressMouse(MouseButton::Left);
    Step();
    ASSERT_TRUE(button->IsHeld());
    // The mouse button stays down. Losing the cursor is enough to end the hold within one step.
    MoveAway();
    Step();
    EXPECT_EQ(Shown(), kRegular);
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FALSE(animator->GetBool("IsHold"));
    EXPECT_FALSE(animator->GetBool("IsHover"));
    InputFeed::ReleaseMouse(MouseButton::Left);
    MoveBack();  // back over it in the frame of the release: no press began here
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Shown(), kHover);
}

TEST_F(Button3DTest, OnlyCollidersOfTheButtonItselfWithinReachAndMaskCount) {
    Step();
    ASSERT_TRUE(button->IsMouseOver());
    button->maxDistance = 4.f;  // the front face is at 4.5
    // No step is needed in between: IsMouseOver answers from the current distance, mask and layer
    // each time it is called.
    EXPECT_FALSE(button->IsMouseOver());
    button->maxDistance = 20.f;
    // The button is not on layer 8 yet, so the mask shuts it out until its own layer is changed to
    // match.
    button->layerMask = LayerMask::Layer(8);
    EXPECT_FALSE(button->IsMouseOver());
    button->gameObject().SetLayer(8);
    EXPECT_TRUE(button->IsMouseOver());
    // A collider of a child is not the button's own.
    button->layerMask = LayerMask(~0);
    GameObject* child = GameObject::Create("Cap", &button->transform());
    child->transform().SetLocalPosition(Vector3(0, 0, -2));
    child->AddComponent<BoxCollider>();
    MoveAway();
    // Set after the parent has moved, since moving the parent later would carry the child along.
    // The child is now on the ray while the button itself is 30 units aside.
    child->transform().SetPosition(Vector3(0, 0, 5));
    Step();
    EXPECT_FALSE(button->IsMouseOver());
    // Without a hand cursor nothing is over it.
    Destroy(&hand->gameObject());
    // The button is back on the ray, so only the missing hand can make the answer false. The child
    // moves with it to x = -30 and does not get in the way.
    MoveBack();
    Step();
    EXPECT_FALSE(button->IsMouseOver());
}

TEST_F(Button3DTest, DisabledColourWhileDisabledAndAtCreationWhenMadeDisabled) {
    Step();
    button->SetEnabled(false);
    // The colour changes inside SetEnabled, before any step. Enabling again gives the regular
    // colour even though the cursor is over the button, as no frame has run to find the hover.
    EXPECT_EQ(Shown(), kDisabled);
    button->SetEnabled(true);
    EXPECT_EQ(Shown(), kRegular);

    Button3D* off;
    {
        BuildScope scope;
        GameObject* b = GameObject::Create("Off");
        auto* r = b->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>("Off"));
        off = b->AddComponent<Button3D>();
        off->disabledColor = kDisabled;
        // Disabled while still inside the build scope, so it never runs enabled. Its material must
        // exist all the same and already carry the disabled colour.
        off->SetEnabled(false);
    }
    ASSERT_NE(off->_buttonMaterial, nullptr);
    EXPECT_EQ(off->_buttonMaterial->color(), kDisabled);
}

TEST_F(Button3DTest, MainInteractionPressesAndReleasesOverTheButtonUnlessPaused) {
    Step();
    InputAction interact("Interact");
    interact.AddBinding("<Keyboard>/e");
    interact.Enable();
    // All three phases go to one handler, which has to tell press from release by the context it
    // is given.
    interact.started.Add([this](const auto& c) { button->HandleMainInteraction(c); });
    interact.performed.Add([this](const auto& c) { button->HandleMainInteraction(c); });
    interact.canceled.Add([this](const auto& c) { button->HandleMainInteraction(c); });

    InputFeed::PressKey(KeyCode::E);
    Step();
    EXPECT_TRUE(button->IsHeld());
    EXPECT_TRUE(animator->GetBool("IsHold"));
    InputFeed::ReleaseKey(KeyCode::E);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsHeld());

    // A press made while paused starts no hold, so the release after it adds no click and the
    // count stays at 1.
    Menus::PauseMenu::IsPaused = true;
    InputFeed::PressKey(KeyCode::E);
    Step();
    EXPECT_FALSE(button->IsHeld());
    InputFeed::ReleaseKey(KeyCode::E);
    Step();
    EXPECT_EQ(clicks, 1);
    interact.Disable();
}

TEST_F(Button3DTest, OutlineTestIsFalseWhileThePointerIsOverTheUI) {
    hand->handSensitivity = 0.f;  // the cursor stays put while the mouse moves over the panel
    auto* outline = button->gameObject().AddComponent<Utils::OutlineOnMouseOver>();
    outline->maxDistance = 20.f;
    Step();
    EXPECT_TRUE(outline->IsMouseOver());

    // The UI gets the same size as the screen, so that the mouse position set below, half the
    // width and height, falls inside the panel.
    UISystem::Get().SetScreenSize(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", &canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas.
    rt->SetAnchors(Vector2(0.f), Vector2(1.f));
    rt->SetSizeDelta(Vector2(0.f));
    panel->AddComponent<Image>();
    InputFeed::SetMousePosition(Vector2(Screen::width() / 2.f, Screen::height() / 2.f));
    Step();
    EXPECT_FALSE(outline->IsMouseOver());
    // With only the panel gone, the outline sees the cursor again: the panel blocked it, not the
    // mere presence of a canvas or an event system.
    panel->SetActive(false);
    Step();
    EXPECT_TRUE(outline->IsMouseOver());
}

}  // namespace
