// Binding overrides, interactive rebinding, display strings and the stored overrides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionRebindingOperation.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"

using namespace engine;

namespace {

// A small asset of two schemes, as the game's own is laid out.
Json SmallAsset() {
    // The tests address bindings by their position in the action. Fight and Cancel have the key at
    // 0 and the pad at 1. A composite takes one index for itself and one for each part, so Move
    // has the composite at 0, up, down, left and right at 1 to 4, and the stick at 5. The group is
    // written on the composite only, yet its parts are reset together with that group.
    return Json::parse(R"({
      "name": "Test",
      "controlSchemes": [
        {"name": "Keyboard&Mouse", "devices": ["<Keyboard>", "<Mouse>"]},
        {"name": "Gamepad", "devices": ["<Gamepad>"]}
      ],
      "maps": [{"name": "Player", "actions": [
        {"name": "Fight", "bindings": [
          {"path": "<Keyboard>/f", "groups": "Keyboard&Mouse"},
          {"path": "<Gamepad>/buttonWest", "groups": "Gamepad"}]},
        {"name": "Cancel", "bindings": [
          {"path": "<Keyboard>/escape", "groups": "Keyboard&Mouse"},
          {"path": "<Gamepad>/buttonEast", "groups": "Gamepad"}]},
        {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "bindings": [
          {"composite": "2DVector", "name": "WASD", "groups": "Keyboard&Mouse", "parts": [
            {"name": "up", "path": "<Keyboard>/w"}, {"name": "down", "path": "<Keyboard>/s"},
            {"name": "left", "path": "<Keyboard>/a"}, {"name": "right", "path": "<Keyboard>/d"}]},
          {"path": "<Gamepad>/leftStick", "groups": "Gamepad"}]}
      ]}]
    })");
}

// Member order matters: the world is built first and destroyed last, and the references are looked
// up in the asset declared above them. They stay valid only while the asset lives. FindAction
// takes a full "Map/Action" name or, as for Cancel, the bare action name.
struct BindingTest : testing::Test {
    World world;
    std::shared_ptr<InputActionAsset> asset = InputActionAsset::FromJson(SmallAsset());
    InputAction& fight = *asset->FindAction("Player/Fight");
    InputAction& cancel = *asset->FindAction("Cancel");
    InputAction& move = *asset->FindAction("Player/Move");
    int fightPerformed = 0;

    // Enables every action of the asset, so the tests can feed input straight away, and counts how
    // often Fight is performed.
    BindingTest() {
        asset->Enable();
        fight.performed.Add([this](const InputAction::CallbackContext&) { ++fightPerformed; });
    }
    void Step() { world.Step(1.f / 60.f); }
};

// The shown name of a pad button depends on the pad's style: buttonSouth is "A" on Xbox and
// "Cross" on PlayStation. Key names are matched without regard to case, an unknown control is
// shown by its own name, and an empty path gives an empty string.
TEST(BindingDisplay, ControlNames) {
    World world;
    struct Case {
        const char* path;
        GamepadStyle style;
        const char* shown;
    };
    const Case cases[] = {
        {"<Keyboard>/e", GamepadStyle::Generic, "E"},
        {"<Keyboard>/space", GamepadStyle::Generic, "Space"},
        {"<Keyboard>/escape", GamepadStyle::Generic, "Escape"},
        {"<Keyboard>/enter", GamepadStyle::Generic, "Enter"},
        {"<Keyboard>/f1", GamepadStyle::Generic, "F1"},
        {"<Keyboard>/upArrow", GamepadStyle::Generic, "Up Arrow"},
        {"<Keyboard>/leftShift", GamepadStyle::Generic, "Left Shift"},
        {"<Keyboard>/1", GamepadStyle::Generic, "1"},
        {"<Keyboard>/SPACE", GamepadStyle::Generic, "Space"},
        {"<Mouse>/leftButton", GamepadStyle::Generic, "Left Button"},
        {"<Mouse>/rightButton", GamepadStyle::Generic, "Right Button"},
        {"<Mouse>/scroll/y", GamepadStyle::Generic, "Scroll Up/Down"},
        {"<Gamepad>/buttonSouth", GamepadStyle::Xbox, "A"},
        {"<Gamepad>/buttonSouth", GamepadStyle::PlayStation, "Cross"},
        {"<Gamepad>/buttonEast", GamepadStyle::PlayStation, "Circle"},
        {"<Gamepad>/buttonNorth", GamepadStyle::Xbox, "Y"},
        {"<Gamepad>/rightTrigger", GamepadStyle::PlayStation, "R2"},
        {"<Gamepad>/start", GamepadStyle::Xbox, "Menu"},
        {"<Gamepad>/leftStick", GamepadStyle::Generic, "Left Stick"},
        {"<Gamepad>/dpad/left", GamepadStyle::Generic, "D-Pad Left"},
        {"<Touchscreen>/primaryTouch/press", GamepadStyle::Generic, "Touch"},
        {"<Keyboard>/noSuchKey", GamepadStyle::Generic, "noSuchKey"},
        {"", GamepadStyle::Generic, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputControlPath::ToHumanReadableString(c.path, c.style), c.shown) << c.path;
}

// Without a connected pad the generic names are used, so buttonWest shows as "X"; connecting a
// PlayStation pad changes it to "Square". A composite is shown as up/left/down/right, which is not
// the order of its bindings: index 3 is the left part, "A". An index out of range gives an empty
// string.
TEST_F(BindingTest, ActionDisplayStringsFollowTheGamepadInUseAndTheGroup) {
    EXPECT_EQ(fight.GetBindingDisplayString(), "F | X");
    EXPECT_EQ(fight.GetBindingDisplayString("Keyboard&Mouse"), "F");
    EXPECT_EQ(fight.GetBindingDisplayString("Gamepad"), "X");
    EXPECT_EQ(move.GetBindingDisplayString(), "W/A/S/D | Left Stick");
    EXPECT_EQ(move.GetBindingDisplayString("Keyboard&Mouse"), "W/A/S/D");
    EXPECT_EQ(move.GetBindingDisplayString(0), "W/A/S/D");
    EXPECT_EQ(move.GetBindingDisplayString(3), "A");  // one part of the composite
    EXPECT_EQ(move.GetBindingDisplayString(99), "");

    InputFeed::ConnectGamepad(GamepadStyle::PlayStation);
    EXPECT_EQ(fight.GetBindingDisplayString("Gamepad"), "Square");
}

TEST_F(BindingTest, OverrideChangesWhatTriggersAndWhatIsShown) {
    // The index of the binding that belongs to the group, here the keyboard one at 0.
    const int key = fight.GetBindingIndex("Keyboard&Mouse");
    ASSERT_EQ(key, 0);
    fight.ApplyBindingOverride(key, "<Keyboard>/h");
    EXPECT_EQ(fight.GetBindingDisplayString(key), "H");
    EXPECT_EQ(fight.GetBindingDisplayString(), "H | X");
    EXPECT_TRUE(fight.bindings()[key].hasOverride());
    EXPECT_EQ(fight.bindings()[key].path, "<Keyboard>/f");  // the original is kept

    // The original key must have stopped working while the override is in place, so F leaves the
    // counter at 0 and only H raises it.
    InputFeed::TapKey(KeyCode::F);
    Step();
    EXPECT_EQ(fightPerformed, 0);
    InputFeed::TapKey(KeyCode::H);
    Step();
    EXPECT_EQ(fightPerformed, 1);

    // Taking the override away brings F back without having to name it, because the original path
    // was never overwritten.
    fight.RemoveBindingOverride(key);
    InputFeed::TapKey(KeyCode::F);
    Step();
    EXPECT_EQ(fightPerformed, 2);
    EXPECT_EQ(fight.GetBindingDisplayString(key), "F");
}

TEST_F(BindingTest, OverridingACompositePartMovesIt) {
    // Only the up part is replaced; the other three keep their keys, and the new key yields the
    // same direction as the old one.
    move.ApplyBindingOverride(1, "<Keyboard>/i");  // "up"
    EXPECT_EQ(move.GetBindingDisplayString("Keyboard&Mouse"), "I/A/S/D");
    InputFeed::PressKey(KeyCode::I);
    Step();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0, 1));

    // Captures the log from here on, so that the error of the refused call can be checked. The
    // path of a composite holds its type, "2DVector", not a control, so it cannot take an
    // override.
    LogCapture log;
    move.ApplyBindingOverride(0, "<Keyboard>/x");  // the composite itself
    EXPECT_TRUE(log.Contains("composite", LogLevel::Error));
    EXPECT_FALSE(move.bindings()[0].hasOverride());
}

// F starts and performs the action, and the override cancels it at once, which makes three phases.
// H is already down when it becomes the binding, so the next step adds none. Only releasing and
// pressing H again performs the action a second time.
TEST_F(BindingTest, OverrideOfAHeldBindingCancelsAndWaitsForANewPress) {
    std::vector<InputActionPhase> phases;
    fight.onAnyPhase.Add([&](const InputAction::CallbackContext& c) { phases.push_back(c.phase); });
    InputFeed::PressKey(KeyCode::F);
    InputFeed::PressKey(KeyCode::H);
    Step();
    fight.ApplyBindingOverride(0, "<Keyboard>/h");  // H is already down
    EXPECT_EQ(phases.back(), InputActionPhase::Canceled);
    Step();
    EXPECT_EQ(phases.size(), 3u);
    InputFeed::ReleaseKey(KeyCode::H);
    Step();
    InputFeed::PressKey(KeyCode::H);
    Step();
    EXPECT_EQ(fightPerformed, 2);
}

// Overrides one key and one pad binding in each of two actions, then clears one scheme at a time.
// Index 2 of Move is the down part of the composite and index 5 the stick, so the reset has to
// reach composite parts as well as plain bindings.
TEST_F(BindingTest, OverridesAreResetPerControlScheme) {
    fight.ApplyBindingOverride(0, "<Keyboard>/h");
    fight.ApplyBindingOverride(1, "<Gamepad>/buttonNorth");
    move.ApplyBindingOverride(2, "<Keyboard>/k");
    move.ApplyBindingOverride(5, "<Gamepad>/rightStick");

    asset->RemoveBindingOverrides("Keyboard&Mouse");
    EXPECT_FALSE(fight.bindings()[0].hasOverride());
    EXPECT_FALSE(move.bindings()[2].hasOverride());
    EXPECT_TRUE(fight.bindings()[1].hasOverride());
    EXPECT_TRUE(move.bindings()[5].hasOverride());
    // The key is back to F while the pad's override to buttonNorth, shown as "Y", is still there.
    EXPECT_EQ(fight.GetBindingDisplayString(), "F | Y");

    asset->RemoveBindingOverrides("Gamepad");
    EXPECT_FALSE(fight.bindings()[1].hasOverride());
    EXPECT_FALSE(move.bindings()[5].hasOverride());

    // A group is matched whole, not as part of another name.
    fight.ApplyBindingOverride(0, "<Keyboard>/h");
    asset->RemoveBindingOverrides("Keyboard");
    EXPECT_TRUE(fight.bindings()[0].hasOverride());
    asset->RemoveAllBindingOverrides();
    EXPECT_FALSE(fight.bindings()[0].hasOverride());
}

TEST_F(BindingTest, GroupOverrideReplacesEveryMatchingBinding) {
    // This overload picks bindings by group instead of by index, so the pad binding is left alone.
    fight.ApplyBindingOverride("<Keyboard>/j", "Keyboard&Mouse");
    EXPECT_EQ(fight.GetBindingDisplayString(), "J | X");
    // With an empty group the choice is made by the original path alone: only the binding on
    // buttonEast is replaced, and Escape stays.
    cancel.ApplyBindingOverride("<Gamepad>/select", "", "<Gamepad>/buttonEast");
    EXPECT_EQ(cancel.GetBindingDisplayString(), "Escape | Select");
    InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    EXPECT_EQ(cancel.GetBindingDisplayString(), "Escape | View");
}

// Two required paths are given, and a control needs to match just one of them. The exclusion still
// applies on top: the left mouse button matches the mouse layout and is refused all the same.
TEST_F(BindingTest, InteractiveRebindingTakesTheNextButton) {
    bool completed = false;
    auto op = fight.PerformInteractiveRebinding(0);
    op->WithControlsExcluding("<Mouse>/leftButton")
        .WithControlsHavingToMatchPath("<Keyboard>")
        .WithControlsHavingToMatchPath("<Mouse>")
        .WithCancelingThrough("<Keyboard>/escape")
        .OnComplete([&](InputActionRebindingOperation& o) { completed = o.completed(); })
        .Start();

    InputFeed::MoveMouse({50, 0});                // movement is not a button
    InputFeed::ClickMouse(MouseButton::Left);    // excluded
    InputFeed::PressGamepad(GamepadButton::South);  // not of the schemes asked for
    // One step offers the movement, the click and the pad press together. None may be taken, and
    // the operation has to go on waiting afterwards.
    Step();
    EXPECT_FALSE(op->completed());
    // The first acceptable press completes the operation. The override is applied to the action
    // and the callback has run by the end of this step.
    InputFeed::PressKey(KeyCode::Q);
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(op->selectedPath(), "<Keyboard>/q");
    EXPECT_EQ(fight.bindings()[0].overridePath, "<Keyboard>/q");
    EXPECT_EQ(fight.GetBindingDisplayString(0), "Q");
    // The press that picked Q is not also a press of the action.
    EXPECT_EQ(fightPerformed, 0);
    // The press that was taken stays hidden from actions until it is released, so Q has to come up
    // before a new tap can perform Fight.
    InputFeed::ReleaseKey(KeyCode::Q);
    Step();
    InputFeed::TapKey(KeyCode::Q);
    Step();
    EXPECT_EQ(fightPerformed, 1);
}

// Escape is both the canceling control of the operation and the key bound to the Cancel action.
// The first tap belongs to the operation alone; the second, when the operation is over, performs
// the action and does not call OnCancel again.
TEST_F(BindingTest, RebindingCanceledByItsKeyChangesNothingAndEscapeDoesNotCancelTheGame) {
    int canceledOps = 0, cancelPerformed = 0;
    cancel.performed.Add([&](const InputAction::CallbackContext&) { ++cancelPerformed; });
    auto op = fight.PerformInteractiveRebinding(0);
    op->WithCancelingThrough("<Keyboard>/escape")
        .OnCancel([&](InputActionRebindingOperation&) { ++canceledOps; })
        .Start();
    InputFeed::TapKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(op->canceled());
    EXPECT_EQ(canceledOps, 1);
    EXPECT_FALSE(fight.bindings()[0].hasOverride());
    EXPECT_EQ(cancelPerformed, 0);  // the key that ended the rebinding is not a cancel of the game
    // The hidden press is also left out of the "any button" query, so code waiting for any key
    // does not react to it.
    EXPECT_FALSE(InputSystem::Get().AnyButtonPressedThisFrame());

    // Once over, presses go back to the actions.
    InputFeed::TapKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(cancelPerformed, 1);
    EXPECT_EQ(canceledOps, 1);
}

TEST_F(BindingTest, RebindingOperationDroppedBeforeAPressDoesNothing) {
    {
        // The handle goes out of scope while the operation is still waiting. A caller must
        // therefore keep it for as long as the rebinding should go on; here the next key changes
        // nothing.
        auto op = fight.PerformInteractiveRebinding(0);
        op->Start();
    }
    InputFeed::TapKey(KeyCode::Z);
    Step();
    EXPECT_FALSE(fight.bindings()[0].hasOverride());

    LogCapture log;
    auto composite = move.PerformInteractiveRebinding(0);
    // Binding 0 of Move is the composite, which has no single control to replace. Start reports
    // one error and ends the operation as canceled at once, without waiting for a press.
    composite->Start();
    EXPECT_TRUE(composite->canceled());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Loads the saved text into a second asset built from the same description. The returned number
// counts the overrides applied, and index 3 of Move is the left part, hence "W/J/S/D". Saving
// again must give identical text, so neither the order nor the ids of the entries may change on
// the way.
TEST_F(BindingTest, OverridesRoundTripAsJson) {
    fight.ApplyBindingOverride(0, "<Keyboard>/h");
    move.ApplyBindingOverride(3, "<Keyboard>/j");
    const std::string text = asset->SaveBindingOverridesAsJson();

    auto fresh = InputActionAsset::FromJson(SmallAsset());
    EXPECT_EQ(fresh->LoadBindingOverridesFromJson(text), 2);
    EXPECT_EQ(fresh->FindAction("Player/Fight")->bindings()[0].overridePath, "<Keyboard>/h");
    EXPECT_EQ(fresh->FindAction("Player/Move")->GetBindingDisplayString("Keyboard&Mouse"), "W/J/S/D");
    EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), text);
}

// Text that cannot be used as a whole returns -1. Otherwise each entry is judged separately and
// the result is the number applied, so one bad entry does not cost the player the good ones.
TEST_F(BindingTest, StoredOverridesFromOutsideAreCheckedEntryByEntry) {
    fight.ApplyBindingOverride(0, "<Keyboard>/h");
    struct Case {
        const char* what;
        std::string text;
        int applied;
    };
    // Ten thousand nested arrays. A parser that calls itself for each level without a limit could
    // run out of stack, so the load has to refuse the text and return -1.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // In the last case only the first entry counts. The others fail in turn on a path that names
    // no control, an id that is a number, an unknown action, a composite as the target, an entry
    // that is not an object, and an index past the last binding. An "id" such as "#0" gives the
    // position of a binding for which the asset sets no id.
    const Case cases[] = {
        {"not JSON", "{bindings:", -1},
        {"no list", R"({"bindings": 3})", -1},
        {"too deep", deep, -1},
        {"one good, others bad",
         R"({"bindings": [
            {"action": "Player/Fight", "id": "#0", "path": "<Keyboard>/k"},
            {"action": "Player/Fight", "id": "#1", "path": "rm -rf /"},
            {"action": "Player/Fight", "id": 7, "path": "<Keyboard>/l"},
            {"action": "Player/Nope", "id": "#0", "path": "<Keyboard>/l"},
            {"action": "Player/Move", "id": "#0", "path": "<Keyboard>/l"},
            "text",
            {"action": "Player/Cancel", "id": "#9", "path": "<Keyboard>/l"}]})",
         1},
    };
    // All cases load into the same asset, so their order matters: the entry that applies comes
    // last and moves Fight from H to K.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(asset->LoadBindingOverridesFromJson(c.text), c.applied);
    }
    // The failures kept the overrides; the good entry replaced them.
    EXPECT_EQ(fight.bindings()[0].overridePath, "<Keyboard>/k");
    EXPECT_FALSE(fight.bindings()[1].hasOverride());
    EXPECT_FALSE(move.bindings()[0].hasOverride());
}

// Three runs of the program in a row, each with its own world and asset. The folder is declared
// outside the blocks so that all three share it, and Prefs::Reload between them makes the next run
// depend on what was stored.
TEST(BindingPrefs, OverridesSurviveARestartAndAreResetPerScheme) {
    ScopedDataFolder folder;
    {
        World world;
        auto asset = InputActionAsset::FromJson(SmallAsset());
        InputAction& fight = *asset->FindAction("Player/Fight");
        fight.ApplyBindingOverride(0, "<Keyboard>/h");
        fight.ApplyBindingOverride(1, "<Gamepad>/buttonNorth");
        asset->SaveBindingOverridesToPrefs("inputBindings");
    }
    Prefs::Reload();
    {
        World world;
        auto asset = InputActionAsset::FromJson(SmallAsset());
        EXPECT_EQ(asset->LoadBindingOverridesFromPrefs("inputBindings"), 2);
        InputAction& fight = *asset->FindAction("Player/Fight");
        EXPECT_EQ(fight.GetBindingDisplayString(), "H | Y");
        // Removes the pad override and saves under the same key. The third run then loads one
        // entry instead of two, so saving replaces the stored list and does not add to it.
        asset->RemoveBindingOverrides("Gamepad");
        asset->SaveBindingOverridesToPrefs("inputBindings");
    }
    Prefs::Reload();
    {
        World world;
        auto asset = InputActionAsset::FromJson(SmallAsset());
        EXPECT_EQ(asset->LoadBindingOverridesFromPrefs("inputBindings"), 1);
        EXPECT_EQ(asset->FindAction("Player/Fight")->GetBindingDisplayString(), "H | X");
        // A key that was never stored is the normal state of a first start, so it gives 0
        // overrides and not the -1 of unreadable text.
        EXPECT_EQ(asset->LoadBindingOverridesFromPrefs("no such key"), 0);
    }
}

}  // namespace
