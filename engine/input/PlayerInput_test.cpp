/*
 * Runs a player through a simulated world and checks which scheme it ends up on and which pairing
 * notices it raises, in order. Input is queued through InputFeed and takes effect in Step, so each
 * check on a switch follows a step. The notices list is shared between the fixture's listener and
 * the tests, which clear it before the part they want to examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"

using namespace engine;

namespace {

struct PlayerInputTest : testing::Test {
    std::vector<std::string> notices;  // outlives the world, whose teardown unpairs
    World world;

    // The listener is added before the component exists, so the notices raised while enabling are
    // recorded too. The build scope has to span the assignments below, because OnEnable reads
    // actions and defaultControlScheme.
    PlayerInput& MakePlayer(std::string defaultScheme = "") {
        InputSystem::Get().onUserChange.Add([this](InputUser&, InputUserChange c, InputDevice* d) {
            std::string what = c == InputUserChange::DevicePaired     ? "paired "
                               : c == InputUserChange::DeviceUnpaired ? "unpaired "
                                                                      : "scheme";
            notices.push_back(what + (d ? d->name() : ""));
        });
        BuildScope scope;
        PlayerInput& p = *GameObject::Create("Player")->AddComponent<PlayerInput>();
        p.actions = InputActionAsset::Load("controls");
        p.defaultControlScheme = std::move(defaultScheme);
        return p;
    }
    void Step() { world.Step(1.f / 60.f); }
};

// Walks through three switches: to Gamepad by a button, back to Keyboard&Mouse by mouse motion,
// then to Touch by an on-screen control.
TEST_F(PlayerInputTest, StartsWithKeyboardAndMouseAndFollowsTheDeviceUsed) {
    PlayerInput& p = MakePlayer();
    EXPECT_EQ(p.currentControlScheme(), "Keyboard&Mouse");
    EXPECT_EQ(notices, (std::vector<std::string>{"paired Keyboard", "paired Mouse", "scheme"}));
    EXPECT_TRUE(p.actions->FindAction("Player/Fight")->enabled());

    Gamepad& pad = InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    Step();
    EXPECT_EQ(p.currentControlScheme(), "Keyboard&Mouse");  // connecting alone changes nothing
    notices.clear();
    int switches = 0;
    p.onControlsChanged.Add([&](PlayerInput&) { ++switches; });
    std::string schemeSeenByHandler;
    p.actions->FindAction("Player/Fight")->performed.Add(
        [&](const InputAction::CallbackContext&) { schemeSeenByHandler = p.currentControlScheme(); });
    // The pad is not paired yet, so its first press is what brings the switch about.
    InputFeed::PressGamepad(GamepadButton::West, &pad);
    Step();
    EXPECT_EQ(p.currentControlScheme(), "Gamepad");
    EXPECT_EQ(schemeSeenByHandler, "Gamepad");  // switched before the actions heard the press
    EXPECT_EQ(notices, (std::vector<std::string>{"unpaired Keyboard", "unpaired Mouse", "paired Gamepad", "scheme"}));
    EXPECT_EQ(switches, 1);

    InputFeed::MoveMouse({5, 0});
    Step();
    EXPECT_EQ(p.currentControlScheme(), "Keyboard&Mouse");
    // The path names a gamepad stick, yet an on-screen control has to lead to Touch and not to
    // Gamepad.
    InputFeed::SetOnScreenControl("<Gamepad>/leftStick", Vector2(1, 0));
    Step();
    EXPECT_EQ(p.currentControlScheme(), "Touch");
    // A finger fits the scheme already in use, so the count of switches stays at 3.
    InputFeed::TouchDown(0, {10, 10});
    Step();
    EXPECT_EQ(p.currentControlScheme(), "Touch");
    EXPECT_EQ(switches, 3);
}

// Losing the pad empties the pairing but raises no scheme notice; disabling then clears the scheme
// name as well.
TEST_F(PlayerInputTest, UnpluggedPadIsUnpairedAndDisablingReleasesTheActions) {
    Gamepad& pad = InputFeed::ConnectGamepad();
    PlayerInput& p = MakePlayer("Gamepad");
    EXPECT_EQ(p.currentControlScheme(), "Gamepad");
    ASSERT_EQ(p.user().pairedDevices.size(), 1u);
    notices.clear();
    InputFeed::DisconnectGamepad(pad);
    Step();
    EXPECT_EQ(notices, (std::vector<std::string>{"unpaired Gamepad"}));
    EXPECT_TRUE(p.user().pairedDevices.empty());

    p.SetEnabled(false);
    EXPECT_FALSE(p.actions->FindAction("Player/Fight")->enabled());
    EXPECT_EQ(p.currentControlScheme(), "");
    LogCapture log;
    // The default is still "Gamepad", which now fails for want of a pad, so the search falls back
    // to the asset's list.
    p.SetEnabled(true);
    EXPECT_EQ(p.currentControlScheme(), "Keyboard&Mouse");  // no pad: the first scheme that can be had
    EXPECT_FALSE(p.SwitchCurrentControlScheme("Gamepad"));
    // Fails for another reason than the line above: the name is unknown, and this is the case that
    // logs an error.
    EXPECT_FALSE(p.SwitchCurrentControlScheme("Joystick"));
    EXPECT_TRUE(log.Contains("no control scheme Joystick", LogLevel::Error));
}

}  // namespace
