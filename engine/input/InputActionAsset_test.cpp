/*
 * Checks the action asset in two ways: the "controls" asset loaded by name, and JSON written
 * inside the tests with faults placed in it. The tests that drive input share one order: build a
 * World, load the asset, enable the action, feed controls through InputFeed, step the world, then
 * read values or what the callbacks recorded. The fault tests open a LogCapture before parsing,
 * then compare both the messages and what survived in the asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/InputFeed.h"

using namespace engine;

namespace {

// Ties the shipped asset to the names looked up in it: renaming an action or a scheme there fails
// here.
TEST(InputActionAsset, GameControlsLoadCleanlyWithTheActionsTheGameBinds) {
    World world;
    LogCapture log;
    auto asset = InputActionAsset::Load("controls");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Turns each captured entry, whatever its level, into a failure that shows its text, so a mere
    // warning during the load fails the test too.
    for (const LogEntry& e : log.entries()) ADD_FAILURE() << e.message;

    // EXPECT rather than ASSERT lets the loop go on after a miss, so one run reports all the
    // absent names.
    for (const char* name : {"Player/Move",
                             "Player/InteractionMain",
                             "Player/InteractionAdditional",
                             "Player/Proceed",
                             "Player/Cancel",
                             "Player/Pause",
                             "Player/Fight",
                             "Player/SkipFight",
                             "Player/StopAnnoyance",
                             "Player/TakeTravelPass",
                             "Player/LeftPunch",
                             "Player/RightPunch",
                             "Player/ChoosePuttablePanel",
                             "Player/ActivateConsumable",
                             "Player/ScrollConsumables",
                             "Hub/FlipPageLeft",
                             "Hub/FlipPageRight",
                             "Hub/ShowLeaderboard",
                             "Hub/ArcadeMove",
                             "UI/Navigate",
                             "UI/Submit",
                             "UI/Cancel",
                             "UI/Point",
                             "UI/Click",
                             "UI/ScrollWheel"})
        EXPECT_NE(asset->FindAction(name), nullptr) << name;
    for (const char* scheme : {"Keyboard&Mouse", "Gamepad", "Touch"})
        EXPECT_NE(asset->FindControlScheme(scheme), nullptr) << scheme;

    // Every binding belongs to a scheme of the asset, so per-scheme reset and hints reach it.
    for (const auto& map : asset->actionMaps()) {
        for (const auto& action : map->actions()) {
            for (const InputBinding& b : action->bindings()) {
                // A composite's parts are bindings of their own in the same list, so skipping the
                // composite entry still leaves the parts to be checked.
                if (b.isComposite) continue;
                bool known = false;
                // One matching scheme is enough, so a binding may belong to several.
                for (const InputControlScheme& s : asset->controlSchemes()) known = known || b.InGroup(s.name);
                EXPECT_TRUE(known) << action->fullName() << " " << b.path;
            }
        }
    }
    // One instance per world.
    EXPECT_EQ(InputActionAsset::Load("controls"), asset);
}

// Feeds the same action from a key and then from an on-screen stick, checking the value and the
// device class reported with it.
TEST(InputActionAsset, GameMoveActionReadsKeysStickAndTheOnScreenJoystick) {
    World world;
    auto asset = InputActionAsset::Load("controls");
    ASSERT_NE(asset, nullptr);
    InputActionReference move = InputActionReference::Create(asset, "Player/Move");
    ASSERT_TRUE(move);
    move->Enable();
    // Starts at a value other than the expected one; the key press also reports a device here, so
    // only the later stick callback can leave Touchscreen behind.
    DeviceKind from = DeviceKind::Keyboard;
    move->performed.Add([&](const InputAction::CallbackContext& c) { from = c.deviceClass(); });

    InputFeed::PressKey(KeyCode::W);
    world.Step(1.f / 60.f);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));
    // The key goes up in the same step that moves the stick, so the value read next has to come
    // from the stick alone.
    InputFeed::ReleaseKey(KeyCode::W);
    InputFeed::SetOnScreenControl("<Gamepad>/leftStick", Vector2(-0.5f, 0.f));
    world.Step(1.f / 60.f);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(-0.5f, 0.f));
    // The control was named by a <Gamepad> path, yet the callback has to report touch, because it
    // was set as an on-screen control.
    EXPECT_EQ(from, DeviceKind::Touchscreen);
    // Parts of one composite are joined by "/" and the alternatives within the scheme by " | ";
    // the stick is absent because it is outside the group asked for.
    EXPECT_EQ(move->GetBindingDisplayString("Keyboard&Mouse"), "W/A/S/D | Up Arrow/Left Arrow/Down Arrow/Right Arrow");
}

TEST(InputActionAsset, GameTouchControlsActThroughOnScreenControls) {
    World world;
    auto asset = InputActionAsset::Load("controls");
    ASSERT_NE(asset, nullptr);
    asset->Enable();
    InputAction& main = *asset->FindAction("Player/InteractionMain");
    InputAction& left = *asset->FindAction("Player/LeftPunch");
    InputAction& right = *asset->FindAction("Player/RightPunch");
    InputAction& cancel = *asset->FindAction("Player/Cancel");
    std::vector<DeviceKind> mainFrom;
    main.onAnyPhase.Add([&](const InputAction::CallbackContext& c) { mainFrom.push_back(c.deviceClass()); });

    // A finger on a HUD button is no main interaction by itself...
    InputFeed::TouchDown(0, {100, 100});
    world.Step(1.f / 60.f);
    EXPECT_TRUE(mainFrom.empty());
    // ...the hand cursor presses it when the touch is not on the HUD.
    InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 1.f);
    world.Step(1.f / 60.f);
    InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 0.f);
    world.Step(1.f / 60.f);
    // One press and release of the trigger gives three phase callbacks, all from touch. The check
    // comes before the trigger is pressed again below, as that could add further entries.
    EXPECT_EQ(mainFrom, (std::vector<DeviceKind>(3, DeviceKind::Touchscreen)));

    // Two thumbs on the two punch buttons hold both; the on-screen cancel is touch, not gamepad.
    InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", 1.f);
    InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 1.f);
    // Starts at Gamepad, the wrong answer, so the check below fails both when the callback never
    // runs and when the device is taken from the control's path.
    DeviceKind cancelFrom = DeviceKind::Gamepad;
    cancel.performed.Add([&](const InputAction::CallbackContext& c) { cancelFrom = c.deviceClass(); });
    InputFeed::SetOnScreenControl("<Gamepad>/buttonEast", 1.f);
    // All three on-screen controls are set before this single step, so the two punches and the
    // cancel must be handled together.
    world.Step(1.f / 60.f);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed());
    EXPECT_EQ(cancelFrom, DeviceKind::Touchscreen);
}

// Mixes good and bad entries at each level of the record to show that a bad one costs only itself,
// not its neighbours.
TEST(InputActionAsset, BadEntriesAreLoggedAndLeftOut) {
    World world;
    LogCapture log;
    auto asset = InputActionAsset::FromJson(Json::parse(R"({
      "name": 5,
      "controlSchemes": [{"name": "Pad", "devices": ["<Joystick>"]}, {"devices": ["<Gamepad>"]}],
      "maps": [
        {"name": "A", "actions": [
          {"name": "Good", "bindings": [{"path": "<Keyboard>/e"}, {"path": "<Keyboard>/nope"}, {"path": 3}]},
          {"name": "Good"},
          {"name": "Typed", "type": "Sometimes"},
          {"name": "Comp", "type": "Value", "bindings": [
            {"composite": "3DVector", "parts": [{"name": "up", "path": "<Keyboard>/w"}]},
            {"composite": "2DVector", "parts": [{"name": "sideways", "path": "<Keyboard>/w"},
                                                {"name": "up", "path": "<Keyboard>/i"}]}]}]},
        {"name": "A"},
        "not a map"
      ]})"));
    ASSERT_NE(asset, nullptr);
    InputAction* good = asset->FindAction("A/Good");
    ASSERT_NE(good, nullptr);
    // Of the three bindings only <Keyboard>/e stays: one path names no control and one is a
    // number. The second "Good" adds no action.
    EXPECT_EQ(good->bindings().size(), 1u);
    EXPECT_EQ(asset->actionMaps().size(), 1u);
    // An unknown type does not drop the action; it falls back to Button.
    EXPECT_EQ(asset->FindAction("A/Typed")->type(), InputActionType::Button);
    EXPECT_EQ(asset->FindAction("A/Comp")->bindings().size(), 2u);  // the 2D composite and its "up"
    EXPECT_EQ(asset->controlSchemes().size(), 1u);
    EXPECT_TRUE(log.Contains("names no control"));
    EXPECT_TRUE(log.Contains("unknown composite"));
    EXPECT_TRUE(log.Contains("has no part 'sideways'"));
    EXPECT_TRUE(log.Contains("unknown action type"));
    // Nine faults besides the nameless scheme: the asset name, two paths, the repeated action, the
    // type, the composite, the part, the repeated map and the string among the maps. It is a lower
    // bound, so additional messages do no harm.
    EXPECT_GE(log.Count(LogLevel::Error), 9);

    LogCapture missing;
    EXPECT_EQ(InputActionAsset::Load("no-such-asset"), nullptr);
    EXPECT_TRUE(missing.Contains("could not be read", LogLevel::Error));
    InputActionReference none = InputActionReference::Create(asset, "A/Missing");
    EXPECT_FALSE(none);
}

}  // namespace

// A bad field of an action is named with the origin and the field's place; the rest still loads.
TEST(InputActionAsset, BadFieldNamesOriginAndField) {
    // One row of the table. `action` is JSON spliced in as the second action of the map, which is
    // why each expected `field` begins with maps[0].actions[1].
    struct Case {
        const char* action;
        const char* field;
        LogLevel level;
        std::size_t bindings;  // of the second action; npos: the action is left out
    };
    // Kept apart from 0, which means the action exists but has lost its bindings.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // A value of the wrong kind is logged as an error, an absent or unsupported one as a warning.
    // Only a bad name costs the whole action. The 1DAxis rows show the counting: with its single
    // part lost the composite goes too, giving 0, while a bad mode keeps composite and part,
    // giving 2.
    const Case cases[] = {
        {R"({"name": "Fire", "type": 1e99, "bindings": [{"path": "<Keyboard>/f"}]})",
         "\"maps[0].actions[1].type\" is not a string", LogLevel::Error, 1},
        {R"({"name": 1e99})", "\"maps[0].actions[1].name\" is not a string", LogLevel::Error, kNone},
        {R"({"type": "Button"})", "\"maps[0].actions[1].name\" is missing", LogLevel::Warning, kNone},
        {R"({"name": "Fire", "bindings": {"path": "<Keyboard>/f"}})", "\"maps[0].actions[1].bindings\" is not a list",
         LogLevel::Error, 0},
        {R"({"name": "Fire", "bindings": [{"path": "<Keyboard>/f", "groups": 7}]})",
         "\"maps[0].actions[1].bindings[0].groups\" is not a string", LogLevel::Error, 1},
        {R"({"name": "Fire", "bindings": [{"composite": "1DAxis", "parts": [{"name": "positive"}]}]})",
         "\"maps[0].actions[1].bindings[0].parts[0].path\" is missing", LogLevel::Warning, 0},
        {R"({"name": "Fire", "bindings": [{"composite": "1DAxis", "mode": "Sometimes",
             "parts": [{"name": "positive", "path": "<Keyboard>/f"}]}]})",
         "\"maps[0].actions[1].bindings[0].mode\" is an unknown composite mode", LogLevel::Error, 2},
        {R"({"name": "Fire", "interactions": "hold", "bindings": [{"path": "<Keyboard>/f"}]})",
         "\"maps[0].actions[1].interactions\" is not supported", LogLevel::Warning, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new world and capture for each row, so a message logged for one row cannot satisfy the
        // next.
        World world;
        LogCapture log;
        // The closing text "]}]}" ends, in turn, the action list, the map, the map list and the
        // record, so a row supplies just one action object.
        auto asset = InputActionAsset::FromJson(
            Json::parse(std::string(R"({"name": "Controls", "controlSchemes": [{"name": "Keys", "devices": ["<Keyboard>"]}],
                "maps": [{"name": "Player", "actions": [
                  {"name": "Jump", "type": "Button", "bindings": [{"path": "<Keyboard>/space", "groups": "Keys"}]}, )") +
                        c.action + "]}]}"),
            "input/controls.json");
        // The level is part of the match: the right text logged at another level still fails.
        EXPECT_TRUE(log.Contains(std::string("input/controls.json: field ") + c.field, c.level)) << c.field;
        EXPECT_EQ(asset->name(), "Controls");
        ASSERT_EQ(asset->controlSchemes().size(), 1u);
        InputAction* jump = asset->FindAction("Player/Jump");
        ASSERT_NE(jump, nullptr);
        // ASSERT, because the next line indexes the first binding.
        ASSERT_EQ(jump->bindings().size(), 1u);
        EXPECT_EQ(jump->bindings()[0].path, "<Keyboard>/space");
        InputAction* fire = asset->FindAction("Player/Fire");
        if (c.bindings == kNone) {
            // Just Jump is left; counting the actions also catches a nameless one that a lookup of
            // "Player/Fire" would miss.
            EXPECT_EQ(asset->actionMaps()[0]->actions().size(), 1u);
        } else {
            ASSERT_NE(fire, nullptr);
            EXPECT_EQ(fire->bindings().size(), c.bindings);
            // Holds for all kept rows: the one with a numeric type falls back to Button, and the
            // others give either no type or a valid one.
            EXPECT_EQ(fire->type(), InputActionType::Button);
        }
    }
}
