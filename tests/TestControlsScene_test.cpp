// Scene 3, the test scene of the alternative and test controls: the start button loads it, and
// each control in it acts on what it drives.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/frame/AsyncLoader.h"
#include "game/player/CameraTouchZone.h"
#include "game/player/InputScreen.h"
#include "game/player/MoveCamUI.h"
#include "game/player/PlayerControllrFP.h"
#include "game/player/PlayerKey.h"
#include "game/player/StartGame.h"
#include "game/player/TutorialCheck.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"

namespace {

// A fixed step makes frame counts mean time: 60 frames are one second, whatever the speed of the
// machine.
constexpr float kFrame = 1.f / 60.f;

// Every test starts in the loaded scene with two frames behind it. Those frames come before any
// test asks where a control lies on the screen.
struct TestControlsScene : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    TestControlsScene() {
        Scenes::RegisterScenes();
        world.LoadSceneNow(Scenes::kTestScene);
        world.StepFrames(2, kFrame);
    }
    // The input feed is shared by all tests, so keys and fingers still down are released before
    // the next one starts.
    ~TestControlsScene() override { engine::InputFeed::ReleaseAll(); }

    // Gives the middle of a control in screen coordinates, where input is sent. For an unknown
    // name it records a failure and returns the origin, so the caller goes on without touching
    // null.
    engine::Vector2 CentreOf(const char* name) {
        engine::GameObject* go = world.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? engine::RectTransformUtility::ScreenRect(*go->GetComponent<engine::RectTransform>()).center()
                  : engine::Vector2(0.f);
    }
    // A finger drags from the middle of `area` by `by` over a few frames and lifts.
    void Drag(engine::Vector2 from, engine::Vector2 by, int frames = 10) {
        // The press gets a frame of its own before the first move. The finger is still down when
        // the method returns, so callers can check the running drag and then send TouchUp
        // themselves.
        engine::InputFeed::TouchDown(0, from);
        world.Step(kFrame);
        for (int i = 1; i <= frames; ++i) {
            // Each position is reckoned from the start, so no rounding adds up. A drag by 60 over
            // 10 frames is at 6 after the first and at exactly 60 after the last.
            engine::InputFeed::TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            world.Step(kFrame);
        }
    }
};

// Starts from the main menu with a button made by hand and calls its handler directly. The scene's
// number, its name and the walker in it together show that the test scene has arrived.
TEST(TestControlsStart, TheStartButtonLoadsTheTestScene) {
    engine::ScopedDataFolder data;
    engine::World world;
    Scenes::RegisterScenes();
    world.LoadSceneNow(Scenes::kMainMenuScene);
    Player::StartGame* start = nullptr;
    {
        engine::BuildScope scope;
        auto* go = engine::GameObject::Create("Start");
        start = go->AddComponent<Player::StartGame>();
        start->asyncLoader = go->AddComponent<Utils::AsyncLoader>();
    }
    world.StepFrames(1, kFrame);
    start->StartGameViaButton();
    // The load goes through the async loader, so it gets ten frames before the active scene is
    // checked.
    world.StepFrames(10, kFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, Scenes::kTestScene);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TestControls");
    EXPECT_NE(world.FindObjectOfType<Player::PlayerControllrFP>(), nullptr);
}

// A click on the start button reloads the scene, and the UI logger names what it hit.
TEST_F(TestControlsScene, StartButtonReloadsAndTheLoggerNamesTheClickedUi) {
    ASSERT_NE(world.FindObjectOfType<Player::TutorialCheck>(), nullptr);
    // A Ref turns false once its object is destroyed. A plain pointer would dangle after the
    // reload and could not be tested.
    engine::Ref<engine::GameObject> oldFigure = world.Find("KeyTester");
    ASSERT_TRUE(oldFigure);
    engine::LogCapture log;
    // Moving, pressing and releasing each fall in a different frame, so the UI sees the pointer
    // arrive, go down and come up.
    engine::InputFeed::SetMousePosition(CentreOf("StartButton"));
    world.Step(kFrame);
    engine::InputFeed::PressMouse(engine::MouseButton::Left);
    world.Step(kFrame);
    engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
    world.StepFrames(10, kFrame);
    EXPECT_TRUE(log.Contains("User is interacting with UI: StartButton")) << "the logger names the button";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, Scenes::kTestScene);
    EXPECT_FALSE(oldFigure) << "the old scene has gone";
    EXPECT_NE(world.Find("KeyTester"), nullptr) << "and a fresh one stands";
}

// The key tester's keys set the figure's animator; the walker walks on W.
TEST_F(TestControlsScene, KeysDriveTheFigureAndTheWalker) {
    auto* figure = world.FindObjectOfType<Player::PlayerKey>();
    auto* walker = world.FindObjectOfType<Player::PlayerControllrFP>();
    ASSERT_TRUE(figure && walker);
    engine::Animator* animator = figure->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Both keys are tapped before a frame is stepped, so the figure has to handle the two
    // together.
    engine::InputFeed::TapKey(engine::KeyCode::Q);
    engine::InputFeed::TapKey(engine::KeyCode::Tab);
    world.StepFrames(2, kFrame);
    EXPECT_TRUE(animator->GetBool("Hands"));
    EXPECT_EQ(animator->GetInteger("Attack"), 2);

    world.StepFrames(30, kFrame);  // the walker settles on the ground
    const engine::Vector3 before = walker->transform().position();
    engine::InputFeed::PressKey(engine::KeyCode::W);
    world.StepFrames(60, kFrame);
    // Read while W is still held, because the value belongs to a figure on the move.
    EXPECT_GT(animator->GetFloat("Speed"), 0.5f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    EXPECT_GT(walker->transform().position().z - before.z, 1.f) << "forward along its view";
}

// Dragging the orbit area turns the figure and tilts the orbit; the other area smooths its
// drag; a finger in the open middle is tracked by the look reader.
TEST_F(TestControlsScene, DragAreasAndTheTouchReader) {
    engine::Transform& figure = world.Find("KeyTester")->transform();
    engine::Transform& pivot = world.Find("OrbitPivot")->transform();
    // These are copies. References would follow the drag and compare equal afterwards.
    const engine::Quaternion yaw = figure.rotation(), tilt = pivot.rotation();
    Drag(CentreOf("MoveCamUI"), {60.f, 40.f});
    // For two unit quaternions the size of the dot product is 1 when the rotation is the same,
    // also when their signs differ. Below 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(yaw, figure.rotation())), 0.9999f) << "the figure turns";
    EXPECT_LT(std::abs(glm::dot(tilt, pivot.rotation())), 0.9999f) << "the orbit tilts";
    // Both drags use finger 0, so it has to be lifted before the next one begins.
    engine::InputFeed::TouchUp(0, CentreOf("MoveCamUI"));
    world.StepFrames(2, kFrame);

    auto* zone = world.FindObjectOfType<Player::CameraTouchZone>();
    ASSERT_NE(zone, nullptr);
    // The search by type can also return the orbit area, which is a touch zone too. The loop picks
    // the zone that is not one.
    for (auto* z : world.FindObjectsOfType<Player::CameraTouchZone>())
        if (!dynamic_cast<Player::MoveCamUI*>(z)) zone = z;
    Drag(CentreOf("CameraTouchZone"), {50.f, 0.f});
    // Still true because the finger is down; it turns false below, after the lift and two more
    // frames.
    EXPECT_TRUE(zone->Drag());
    EXPECT_GT(zone->Delta().x, 0.f);
    engine::InputFeed::TouchUp(0, CentreOf("CameraTouchZone"));
    world.StepFrames(2, kFrame);
    EXPECT_FALSE(zone->Drag());

    auto* reader = Player::InputScreen::Instance.get();
    ASSERT_NE(reader, nullptr);
    const engine::Vector2 middle(640.f, 400.f);
    // Read once and dropped, so that the reading checked below is a later one, taken after the
    // drag.
    reader->GetMouseX();
    Drag(middle, {30.f, 0.f}, 5);
    EXPECT_TRUE(reader->IsTouchingScreen());
    EXPECT_GT(reader->GetMouseX(), 0.f);
    // Lifting the finger has to end the tracking, which the reader shows after two frames.
    engine::InputFeed::TouchUp(0, middle);
    world.StepFrames(2, kFrame);
    EXPECT_FALSE(reader->IsTouchingScreen());
}

}  // namespace
