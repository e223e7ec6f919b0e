// Keyboard and gamepad navigation between controls, through the input devices.

#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInputModule.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

// Fixture for moving the selection in two ways: directly with events->SendMove, which takes effect
// at once, or with Set, Tap and Key, which queue device events that are handled when the world
// steps.
struct NavigationTest : uitest::UIFixture {
    // A 2 x 2 block of buttons and one far to the right:
    //   a b     e
    //   c d
    Button *a, *b, *c, *d, *e;
    // y grows upward here, so a and b at 50 are the upper row and c and d at -50 the lower one. e
    // shares the upper row, 400 to the right of b.
    NavigationTest() {
        a = MakeButton("a", {-100, 50});
        b = MakeButton("b", {100, 50});
        c = MakeButton("c", {-100, -50});
        d = MakeButton("d", {100, -50});
        e = MakeButton("e", {500, 50});
    }
    GameObject* Selected() const { return events->currentSelectedGameObject(); }

    // Only queues the change; the caller has to step the world before checking its effect. A
    // button or key uses just the first component of the value.
    void Set(InputDevice& dev, std::string_view control, float v) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Set;
        ev.deviceId = dev.deviceId();
        ev.control = std::string(control);
        ev.value = {v, 0.f};
        InputSystem::Get().QueueEvent(ev);
    }
    /// One frame with the key down, one with it up.
    void Tap(InputDevice& dev, std::string_view control) {
        Set(dev, control, 1.f);
        world.Step(1 / 60.f);
        // The release lets a later Tap of the same control count as a new press rather than a held
        // one.
        Set(dev, control, 0.f);
        world.Step(1 / 60.f);
    }
    void Key(KeyCode k) { Tap(InputSystem::Get().keyboard(), Keyboard::ControlName(k)); }
};

TEST_F(NavigationTest, AutomaticNavigationPicksTheNearestControlInTheDirection) {
    struct Case {
        Button* from;
        MoveDirection dir;
        Button* to;
    };
    // A null target means that nothing lies in that direction and the selection has to stay where
    // it was.
    const Case cases[] = {
        {a, MoveDirection::Right, b}, {b, MoveDirection::Right, e}, {a, MoveDirection::Down, c},
        {d, MoveDirection::Up, b},    {d, MoveDirection::Left, c},  {c, MoveDirection::Left, nullptr},
        {c, MoveDirection::Down, nullptr},
    };
    for (const Case& k : cases) {
        // Each case sets its own starting control, so a failed case does not upset the next.
        events->SetSelectedGameObject(&k.from->gameObject());
        events->SendMove(k.dir);
        GameObject* want = k.to ? &k.to->gameObject() : &k.from->gameObject();
        EXPECT_EQ(Selected(), want) << k.from->name() << " " << static_cast<int>(k.dir);
    }
}

TEST_F(NavigationTest, ModesExplicitLinksAndUnusableControls) {
    Navigation n;
    n.mode = NavigationMode::Horizontal;
    a->SetNavigation(n);
    a->Select();
    events->SendMove(MoveDirection::Down);
    EXPECT_EQ(Selected(), &a->gameObject());  // horizontal only
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &b->gameObject());

    // e lies level with b, not below it, so a move down can reach it only through the explicit
    // link.
    Navigation ex;
    ex.mode = NavigationMode::Explicit;
    ex.selectOnDown = Ref<Selectable>(e);
    b->SetNavigation(ex);
    events->SendMove(MoveDirection::Down);
    EXPECT_EQ(Selected(), &e->gameObject());

    // Controls that cannot be used, or are hidden, are passed over.
    c->Select();
    // From c the plain neighbour on the right is d. With d unusable, b is nearest at 200 across
    // and 100 up, while e is 600 across.
    d->SetInteractable(false);
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &b->gameObject());  // the next nearest to the right
    // Made usable again before it is hidden, so the second check depends on the hiding alone.
    d->SetInteractable(true);
    d->gameObject().SetActive(false);
    c->Select();
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &b->gameObject());
    // With d back in play the same move picks it again, which shows that the two detours came from
    // its state and not from the geometry.
    d->gameObject().SetActive(true);
    c->Select();
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &d->gameObject());
    // A control with navigation None is never a target.
    Navigation none;
    // None on b also keeps others from landing on it, so a moves right to d, 200 across and 100
    // down, rather than to e, which is level but 600 away.
    none.mode = NavigationMode::None;
    b->SetNavigation(none);
    a->Select();
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &d->gameObject());
}

TEST_F(NavigationTest, WrapAroundInARow) {
    Navigation n;
    n.mode = NavigationMode::Horizontal;
    n.wrapAround = true;
    e->SetNavigation(n);
    e->Select();
    // Nothing lies to the right of e. In its row, a is 600 to the left and b 400, so the wrap ends
    // on a.
    events->SendMove(MoveDirection::Right);
    EXPECT_EQ(Selected(), &a->gameObject());  // the farthest the other way, in the same row
}

TEST_F(NavigationTest, ArrowKeysMoveTheSelectionAndEnterClicks) {
    int clicks = 0;
    d->onClick.Add([&] { ++clicks; });
    a->Select();
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), &b->gameObject());
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &d->gameObject());
    // Return clicks the selected control and leaves the selection on it.
    Key(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Selected(), &d->gameObject());
}

TEST_F(NavigationTest, HeldArrowRepeatsAfterADelay) {
    // A row of five.
    std::vector<Button*> row;
    // The row runs from x = -400 to 400 in steps of 200, well below the fixture's buttons, so each
    // move right has one clear next target.
    for (int i = 0; i < 5; ++i) row.push_back(MakeButton("r" + std::to_string(i), {-400.f + i * 200.f, -250}));
    row[0]->Select();
    Keyboard& kb = InputSystem::Get().keyboard();
    // The key goes down once and is not released until the end, so every move after the first
    // comes from the repeat.
    Set(kb, "rightArrow", 1.f);
    world.Step(1 / 60.f);
    EXPECT_EQ(Selected(), &row[1]->gameObject());
    world.StepSeconds(0.45f);
    EXPECT_EQ(Selected(), &row[1]->gameObject());  // still inside the repeat delay
    // The key has now been held about 0.55 s since the first move: the delay has passed and one
    // repeat has fired. The next 0.1 s brings exactly one more.
    world.StepSeconds(0.1f);
    EXPECT_EQ(Selected(), &row[2]->gameObject());
    world.StepSeconds(0.1f);
    EXPECT_EQ(Selected(), &row[3]->gameObject());
    // row[4] is still free to the right, so staying on row[3] for half a second shows that the
    // release ended the repeat.
    Set(kb, "rightArrow", 0.f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(Selected(), &row[3]->gameObject());
}

TEST_F(NavigationTest, GamepadDpadStickSouthAndEast) {
    // Counts cancel events. It sits on d because the moves below leave d selected by the time East
    // is pressed.
    struct Cancelled : Component, ICancelHandler {
        int n = 0;
        void OnCancel(BaseEventData&) override { ++n; }
    };
    auto* cancel = d->gameObject().AddComponent<Cancelled>();
    int clicks = 0;
    d->onClick.Add([&] { ++clicks; });
    Gamepad& pad = InputSystem::Get().AddGamepad(GamepadStyle::Xbox);
    a->Select();
    Tap(pad, Gamepad::ControlName(GamepadButton::DpadDown));
    EXPECT_EQ(Selected(), &c->gameObject());
    // The stick navigates once it is pushed far enough.
    InputEvent ev;
    ev.kind = InputEvent::Kind::Set;
    ev.deviceId = pad.deviceId();
    ev.control = "leftStick";
    // A push of 0.3 is too small to navigate; the 0.9 sent next is enough, and its slight upward
    // part does not change the direction from right.
    ev.value = {0.3f, 0.f};
    InputSystem::Get().QueueEvent(ev);
    world.Step(1 / 60.f);
    EXPECT_EQ(Selected(), &c->gameObject());
    ev.value = {0.9f, 0.1f};
    InputSystem::Get().QueueEvent(ev);
    world.Step(1 / 60.f);
    EXPECT_EQ(Selected(), &d->gameObject());
    // The stick is centred before the buttons are tapped, so it cannot move the selection away
    // from d in the meantime.
    ev.value = {0.f, 0.f};
    InputSystem::Get().QueueEvent(ev);
    world.Step(1 / 60.f);
    Tap(pad, Gamepad::ControlName(GamepadButton::South));
    EXPECT_EQ(clicks, 1);
    Tap(pad, Gamepad::ControlName(GamepadButton::East));
    EXPECT_EQ(cancel->n, 1);
}

TEST_F(NavigationTest, NavigationCanBeSwitchedOffAndRestored) {
    int clicks = 0;
    a->onClick.Add([&] { ++clicks; });
    a->Select();
    // The switch covers both moving and submitting: neither the arrow nor Return may have an
    // effect while it is off.
    events->sendNavigationEvents = false;
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Selected(), &a->gameObject());
    EXPECT_EQ(clicks, 0);
    events->sendNavigationEvents = true;
    // Return comes before the arrow this time, since the click has to reach a while it is still
    // selected.
    Key(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), &b->gameObject());
}

TEST_F(NavigationTest, NothingSelectedMeansNavigationDoesNothing) {
    // Without a selection there is no starting point: the arrow must not pick a control by itself,
    // and Return has nothing to click.
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Selected(), nullptr);
}

// A menu's first-item rule hears the press before navigation does: that press only selects.
TEST_F(NavigationTest, APressThatSelectsTheFirstItemDoesNotMovePastIt) {
    InputAction any("any");
    any.AddBinding("<Keyboard>/downArrow");
    any.performed.Add([&](const InputAction::CallbackContext&) {
        // Acts only while nothing is selected, so the second press is left to navigation.
        if (!Selected()) a->Select();
    });
    any.Enable();
    // c lies right below a, so if the same press also moved, the selection would already be c
    // here.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &a->gameObject());
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &c->gameObject()) << "the next press moves on";
}

TEST_F(NavigationTest, SelectAndDeselectReachTheControls) {
    // Writes the object's name with + for select and - for deselect into a log shared by both
    // buttons, so the order across controls can be checked.
    struct Watch : Component, ISelectHandler, IDeselectHandler {
        std::vector<std::string>* log;
        void OnSelect(BaseEventData&) override { log->push_back(gameObject().name() + "+"); }
        void OnDeselect(BaseEventData&) override { log->push_back(gameObject().name() + "-"); }
    };
    std::vector<std::string> log;
    a->gameObject().AddComponent<Watch>()->log = &log;
    b->gameObject().AddComponent<Watch>()->log = &log;
    a->Select();
    events->SendMove(MoveDirection::Right);
    events->SetSelectedGameObject(nullptr);
    // The old control hears its deselect before the new one hears its select, and clearing the
    // selection deselects b.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-"}));
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
}

}  // namespace
