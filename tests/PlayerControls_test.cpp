// The player in the frame scene: walking and looking from the keys, the joystick and drags,
// the pauses that stop them, the camera shake and the floor lock.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/OnScreenStick.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/player/CameraController.h"
#include "game/player/CameraDragZone.h"
#include "game/player/HandsAnimations.h"
#include "game/player/PlayerController.h"
#include "game/player/UIManager.h"
#include "tests/support/FrameScene.h"

namespace {

// Holds one frame scene in a world that can be thrown away and built anew within a test. The data
// folder is declared first, so it is in place before the first world and outlives each one; values
// stored by a test are therefore still there after Rebuild.
struct PlayerControls : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;

    PlayerControls() { Build(); }
    // The two flags and the cursor are global and would carry over into the next test. The world
    // is dropped by hand at the end, while the scene's record is still alive; left to member
    // order, the record would go first.
    ~PlayerControls() override {
        Menus::PauseMenu::IsPaused = false;
        GameEnd::GameEndManager::IsGameEnd = false;
        engine::Cursor::Reset();
        world.reset();
    }
    void Build() {
        s = Scenes::BuildFrameScene();
        s.stateController->ChangeState(Frame::States::RegularState);
        world->StepSeconds(0.5f);  // lands on the floor
    }
    // The old world is destroyed before the new one is made, so two never exist together. Build
    // then refills the scene record, and pointers a test took from it earlier must not be used any
    // more.
    void Rebuild() {
        world.reset();
        world = std::make_unique<engine::World>();
        Build();
    }
    engine::Vector3 Pos() const { return s.player->transform().position(); }
    float Yaw() const { return s.player->transform().eulerAngles().y; }
    // Euler angles come back as 0 to 360, so looking up would read as a large number. Angles above
    // 180 are shifted down: 300 becomes -60, while 60 stays 60.
    float Pitch() const {
        float p = s.camera->transform().localEulerAngles().x;
        return p > 180.f ? p - 360.f : p;
    }
    // Gives the straight distance on the floor between start and end, not the length of the path.
    // Height is left out, so falling or bobbing does not count as walking.
    float Walked(float seconds) {
        const engine::Vector3 from = Pos();
        world->StepSeconds(seconds);
        const engine::Vector3 d = Pos() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(PlayerControls, WalkingSpeedFollowsTheBoughtSpeedLevel) {
    struct Case {
        int level;
        float multiplier;
    };
    // The multipliers do not rise steadily with the level, so each level is listed by itself.
    // Level 1, for example, expects 3 * 1.2 = 3.6.
    for (Case c : {Case{0, 1.f}, Case{1, 1.2f}, Case{2, 1.1f}, Case{3, 1.1f}, Case{4, 1.2f}, Case{5, 1.f}}) {
        // Stored before the rebuild, so the new player starts with this level.
        engine::Prefs::SetInt("ShopItem_2_Level", c.level);
        Rebuild();
        engine::InputFeed::PressKey(engine::KeyCode::W);
        // Two frames let the key take effect before the measured second begins. The distance still
        // gets a wider tolerance than the speed, as it adds up over many steps.
        world->StepFrames(2);
        const float walked = Walked(1.f);
        engine::InputFeed::ReleaseKey(engine::KeyCode::W);
        EXPECT_NEAR(s.playerController->CurrentSpeed(), 3.f * c.multiplier, 1e-4f) << "level " << c.level;
        EXPECT_NEAR(walked, 3.f * c.multiplier, 0.08f) << "level " << c.level;
    }
}

TEST_F(PlayerControls, TheKeysWalkAlongTheViewAndTheBodyStaysOnTheFloor) {
    const float floorY = Pos().y;
    // A quarter turn about y points the body along +x, so a walk that ignored the view would show
    // up in z.
    s.player->transform().SetEulerAngles(engine::Vector3(0.f, 90.f, 0.f));
    engine::InputFeed::PressKey(engine::KeyCode::W);
    world->StepSeconds(1.f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    // One second at speed 3 gives about 3; the lower limit leaves room for the start, which is not
    // stepped out here.
    EXPECT_GT(Pos().x, 2.5f) << "facing +x, forward is +x";
    EXPECT_NEAR(Pos().z, 0.f, 0.05f);
    EXPECT_NEAR(Pos().y, floorY, 1e-4f);
    EXPECT_GE(s.playerController->FloorYPos(), -0.01f) << "the first floor contact fixed the height";
}

TEST_F(PlayerControls, AnyJoystickDeflectionIsFullSpeedAndATinyOneNone) {
    // The size of the deflection is dropped and only its direction kept: 0.05 forward still covers
    // 3 units in a second, while 0.000001 is taken as no input.
    s.joystick->SetValue(engine::Vector2(0.f, 0.05f));
    world->StepFrames(1);
    EXPECT_NEAR(Walked(1.f), 3.f, 0.08f);
    s.joystick->SetValue(engine::Vector2(0.f, 0.000001f));
    world->StepFrames(1);
    EXPECT_LT(Walked(0.5f), 1e-3f);
    EXPECT_FALSE(s.playerController->IsMoving());
}

TEST_F(PlayerControls, AHiddenJoystickReadsZeroUntilANewTouch) {
    s.joystick->SetValue(engine::Vector2(1.f, 0.f));
    world->StepFrames(2);
    ASSERT_GT(s.playerController->H(), 0.99f);
    s.hud->HideJoytick();
    world->StepFrames(1);
    // Exactly zero after one frame, so the old deflection is cut off and does not fade out.
    EXPECT_EQ(s.playerController->H(), 0.f);
    EXPECT_EQ(s.playerController->V(), 0.f);
    EXPECT_LT(Walked(0.5f), 1e-3f);
    s.hud->ShowJoytick();
    world->StepFrames(1);
    // Showing the stick again must not bring back the value it had when it was hidden.
    EXPECT_EQ(s.joystick->value(), engine::Vector2(0.f));
    EXPECT_LT(Walked(0.5f), 1e-3f);
}

TEST_F(PlayerControls, PauseAndTheEndOfTheShiftStopWalkingAndLooking) {
    // Both switches are global flags, so the same steps run through a pointer to each in turn.
    for (bool* flag : {&Menus::PauseMenu::IsPaused, &GameEnd::GameEndManager::IsGameEnd}) {
        *flag = true;
        const float yaw = Yaw();
        engine::InputFeed::PressKey(engine::KeyCode::W);
        const float walked = Walked(0.5f);
        s.lookZone->Drag(engine::Vector2(40.f, 0.f));
        world->StepSeconds(0.3f);
        // Released while the flag is still set, so no walking starts once it is cleared.
        engine::InputFeed::ReleaseKey(engine::KeyCode::W);
        EXPECT_LT(walked, 1e-3f);
        EXPECT_NEAR(Yaw(), yaw, 1e-3f);
        EXPECT_FALSE(engine::Cursor::locked()) << "the pointer is free behind a pause";
        *flag = false;
        // Gives a stored drag time to show itself: at half a degree a pixel, the 40 pixels would
        // turn the body by 20 degrees.
        world->StepSeconds(0.3f);
        EXPECT_NEAR(Yaw(), yaw, 1e-3f) << "a drag during the pause is dropped, not stored";
        EXPECT_TRUE(engine::Cursor::locked());
    }
}

TEST_F(PlayerControls, DragTurnsTheBodyAndPitchesTheCameraWithinTheLimits) {
    // Half a degree a pixel, so 20 pixels make 10 degrees. The 0.3 seconds let the turn finish
    // before it is read.
    s.lookZone->Drag(engine::Vector2(20.f, 0.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(), 10.f, 0.05f);
    s.cameraController->regularVirtualCamera->transform().SetLocalEulerAngles(engine::Vector3(55.f, 0.f, 0.f));
    s.lookZone->Drag(engine::Vector2(0.f, -20.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Pitch(), 60.f, 0.05f) << "55 + 10 is held at 60";
    // 400 pixels ask for 200 degrees upwards from 60, which would be -140 and is held at -60.
    s.lookZone->Drag(engine::Vector2(0.f, 400.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Pitch(), -60.f, 0.05f) << "dragging up looks up, no further than -60";
    EXPECT_NEAR(s.player->transform().eulerAngles().x, 0.f, 1e-3f) << "the body never pitches";
    // With turning switched off the yaw must keep the 10 degrees from the first drag.
    s.lookZone->canRotate = false;
    s.lookZone->Drag(engine::Vector2(40.f, 0.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(), 10.f, 0.05f);
}

TEST_F(PlayerControls, TheLockedMouseAndTheRightStickLook) {
    ASSERT_TRUE(engine::Cursor::locked()) << "the regular mode captures the mouse";
    engine::InputFeed::MoveMouse(engine::Vector2(30.f, 0.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(), 15.f, 0.5f);
    // Connected before the rebuild, so the new scene starts with the gamepad present; the rebuild
    // also brings the yaw back to its starting value after the mouse turn.
    engine::InputFeed::ConnectGamepad();
    Rebuild();
    engine::InputFeed::SetGamepadStick(engine::GamepadStick::Right, engine::Vector2(1.f, 0.f));
    world->StepSeconds(0.5f);
    // The stick keeps its value until it is changed, so it is centred before the settling time.
    // Half a second at 360 pixels and half a degree a pixel gives the expected 90 degrees.
    engine::InputFeed::SetGamepadStick(engine::GamepadStick::Right, engine::Vector2(0.f));
    world->StepSeconds(0.3f);
    EXPECT_NEAR(Yaw(), 0.5f * 360.f * 0.5f, 3.f) << "a full deflection is 360 px a second";
}

TEST_F(PlayerControls, OtherModesStopWalkingAndFreeTheMouse) {
    // The cursor is checked with no frame in between, so the change of mode itself has to free it.
    s.stateController->ChangeState(Frame::States::StunnedState);
    EXPECT_FALSE(engine::Cursor::locked());
    engine::InputFeed::PressKey(engine::KeyCode::W);
    const float walked = Walked(0.5f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    EXPECT_LT(walked, 1e-3f);
    EXPECT_TRUE(s.joystick->gameObject().activeSelf()) << "the stunned mode shows the controls";
}

TEST_F(PlayerControls, TheHandsWalkWhileTheBodyMovesAndStopWithIt) {
    // A bare controller with one state and no clips: the hands only set bools, and these are what
    // the test reads back.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"IsRight", "LeftIsWalking", "LeftIsRunning", "RightIsWalking", "RightIsRunning"}) {
        engine::AnimatorControllerParameter p;
        p.name = name;
        p.type = engine::AnimatorControllerParameterType::Bool;
        controller->parameters.push_back(p);
    }
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    auto* left = engine::Make("LeftHand").Add<engine::Animator>();
    auto* right = engine::Make("RightHand").Add<engine::Animator>();
    left->SetController(controller);
    right->SetController(controller);
    s.handsAnimations->leftHandAnimator = left;
    s.handsAnimations->rightHandAnimator = right;
    // Switched off and on after the animators are assigned, so that the enabling step runs with
    // them. IsRight is read straight afterwards, before any frame.
    s.handsAnimations->SetEnabled(false);
    s.handsAnimations->SetEnabled(true);
    EXPECT_TRUE(right->GetBool("IsRight"));
    EXPECT_FALSE(left->GetBool("IsRight"));

    engine::InputFeed::PressKey(engine::KeyCode::D);
    world->StepFrames(3);
    EXPECT_TRUE(left->GetBool("LeftIsWalking"));
    EXPECT_TRUE(right->GetBool("RightIsWalking"));
    EXPECT_FALSE(right->GetBool("RightIsRunning"));
    engine::InputFeed::ReleaseKey(engine::KeyCode::D);
    world->StepFrames(3);
    EXPECT_FALSE(left->GetBool("LeftIsWalking"));
    EXPECT_FALSE(right->GetBool("RightIsWalking"));

    engine::InputFeed::PressKey(engine::KeyCode::D);
    world->StepFrames(3);
    // D is still held and no frame follows before the check, so the bool must be cleared by the
    // change of mode and not by the body coming to rest.
    s.stateController->ChangeState(Frame::States::StunnedState);
    EXPECT_FALSE(right->GetBool("RightIsWalking")) << "leaving the regular mode stops the hands";
    engine::InputFeed::ReleaseKey(engine::KeyCode::D);
}

TEST_F(PlayerControls, ShakeFollowsThePreferenceAndASecondShakeRestartsTheTiming) {
    engine::VirtualCameraNoise* noise = s.cameraController->Noise();
    ASSERT_NE(noise, nullptr) << "the regular view has its noise";
    EXPECT_EQ(noise->amplitudeGain, 0.f) << "still until something shakes it";

    // The options menu stores the switch (on unless the player turned it off) when the scene starts.
    EXPECT_EQ(engine::Prefs::GetInt("screenshake", -1), 1);
    engine::Prefs::SetInt("screenshake", 0);
    s.cameraController->ShakeCamera({1.f, 2.f, 3.f});
    EXPECT_EQ(noise->amplitudeGain, 0.f) << "no shaking with the switch off";

    engine::Prefs::SetInt("screenshake", 1);
    // The three values are duration, amplitude and frequency: one second, 2 and 3.
    s.cameraController->ShakeCamera({1.f, 2.f, 3.f});
    EXPECT_EQ(noise->amplitudeGain, 2.f);
    EXPECT_EQ(noise->frequencyGain, 3.f);
    world->StepSeconds(0.6f);
    // The first shake would end at 1.0 s. This one starts at 0.6 s and runs to 1.6 s, so the check
    // at 1.2 s falls after the first end and the last one, at 1.7 s, after the second.
    s.cameraController->ShakeCamera({1.f, 4.f, 5.f});
    world->StepSeconds(0.6f);
    EXPECT_EQ(noise->amplitudeGain, 4.f) << "the first shake's end does not stop the second";
    world->StepSeconds(0.5f);
    EXPECT_EQ(noise->amplitudeGain, 0.f);
    EXPECT_EQ(noise->frequencyGain, 0.f);
}

}  // namespace
