// The main camera on the player's virtual cameras along a route: the bag view and the end of a
// payment switch the driver off, and the regular mode hands the view back to it once the bag's
// reset tween has ended, so looking and shaking keep reaching the main camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/player/CameraController.h"
#include "game/player/CameraDragZone.h"
#include "game/player/DialogueController.h"
#include "game/player/InteractableRaycast.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using testing_support::RouteHarness;

float DegreesBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::min(1.f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.f * std::acos(d));
}

struct CameraDriver : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    CameraDriver() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Prefs::SetInt("screenshake", 1);
    }
    ~CameraDriver() override { GameEnd::GameEndManager::IsGameEnd = false; }

    std::unique_ptr<RouteHarness> h;
    std::unique_ptr<testing_support::ScriptedConductor> conductor;
    engine::Camera* main = nullptr;
    engine::CameraBrain* driver = nullptr;
    Player::CameraController* cams = nullptr;
    Player::DialogueController* dialogue = nullptr;
    engine::VirtualCamera* view = nullptr;

    // The Suburbs day with the scripted conductor serving, and the cameras it drives.
    void Load() {
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h->loaded());
        conductor = std::make_unique<testing_support::ScriptedConductor>(*h);
        h->SetConductor(conductor.get());
        main = engine::Camera::main();
        ASSERT_NE(main, nullptr);
        driver = main->GetComponent<engine::CameraBrain>();
        cams = main->GetComponent<Player::CameraController>();
        dialogue = engine::FindObjectsOfType<Player::DialogueController>(true).front();
        ASSERT_TRUE(driver && cams && dialogue);
        view = cams->regularVirtualCamera.get();
        ASSERT_NE(view, nullptr);
    }

    // Serves until a cash passenger's dialogue that opened the bag view has ended, then stops
    // serving; the one served.
    static Passengers::Passenger* ServeACashPassenger(RouteHarness& h, testing_support::ScriptedConductor& conductor,
                                                      Player::DialogueController& dialogue) {
        bool cashBagView = false;
        engine::Ref<Passengers::Passenger> served;
        const bool ended = h.RunUntil(
            [&] {
                if (dialogue.isActiveAndEnabled()) {
                    Passengers::Passenger* p = dialogue.ActivePassenger();
                    if (p && p->PaymentType() == Passengers::PaymentTypes::Cash && dialogue.IsBagViewOn()) {
                        cashBagView = true;
                        served = p;
                    }
                    return false;
                }
                return cashBagView;
            },
            400.0);
        conductor.servePassengers = false;
        return ended ? served.get() : nullptr;
    }
};

TEST_F(CameraDriver, AfterACashPaymentByButtonsTheViewLooksAndShakesAgain) {
    ASSERT_NO_FATAL_FAILURE(Load());
    RouteHarness& h = *this->h;
    testing_support::ScriptedConductor& conductor = *this->conductor;
    auto* look = engine::FindObjectsOfType<Player::CameraDragZone>(true).front();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(driver->enabled()) << "the route starts on the driver";
    h.StepFrames(2);
    EXPECT_EQ(driver->ActiveVirtualCamera(), view);

    ASSERT_NE(ServeACashPassenger(h, conductor, *dialogue), nullptr) << "a cash passenger is served by the buttons";
    EXPECT_FALSE(driver->enabled()) << "the payment's end leaves the driver off";
    h.RunUntil([] { return false; }, 0.3);
    EXPECT_FALSE(driver->enabled()) << "the bag's reset tween is still turning the camera";
    h.RunUntil([] { return false; }, 0.25);
    ASSERT_TRUE(driver->enabled()) << "0.5 s on, the regular mode has switched the driver on";
    h.StepFrames(1);
    EXPECT_LT(DegreesBetween(main->transform().rotation(), view->transform().rotation()), 0.01f)
        << "the main camera is on the regular view";

    // The look turns the view, and the main camera with it.
    const engine::Vector3 before = main->transform().forward();
    look->Drag(engine::Vector2(0.f, -40.f));
    h.RunUntil([] { return false; }, 0.3);
    const float turned = glm::degrees(std::acos(std::min(1.f, glm::dot(before, main->transform().forward()))));
    EXPECT_GT(turned, 5.f) << "a drag after the bag view turns the main camera";

    // A kick's shake moves the main camera off the regular view's own pose, and lets it go again.
    ASSERT_TRUE(conductor.Kick());
    engine::VirtualCameraNoise* noise = cams->Noise();
    ASSERT_NE(noise, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return noise->amplitudeGain > 0.f; }, 3.0)) << "the kick lands its shake";
    float shaken = 0.f;
    const double end = engine::Time::time + 0.2;
    while (engine::Time::time < end) {
        h.Step();
        shaken = std::max(shaken, DegreesBetween(main->transform().rotation(), view->transform().rotation()));
    }
    EXPECT_GT(shaken, 0.2f) << "the shake reaches the main camera";
    h.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(noise->amplitudeGain, 0.f);
    EXPECT_LT(DegreesBetween(main->transform().rotation(), view->transform().rotation()), 0.01f);
}

// The next passenger spoken to before the view has come back up from the bag: the view turns to
// them on the screen too, from where the camera was.
TEST_F(CameraDriver, ATalkBeforeTheViewHasComeUpFromTheBagTurnsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Load());
    RouteHarness& h = *this->h;
    testing_support::ScriptedConductor& conductor = *this->conductor;
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>(true).front();
    ASSERT_NE(ray, nullptr);
    Passengers::Passenger* served = ServeACashPassenger(h, conductor, *dialogue);
    ASSERT_NE(served, nullptr);
    h.SetConductor(nullptr);
    ASSERT_FALSE(driver->enabled()) << "the payment's end leaves the driver off";

    Passengers::Passenger* next = nullptr;
    for (engine::GameObject* o : h.crowd()->PassengersInBus())
        if (auto* p = o ? o->GetComponent<Passengers::Passenger>() : nullptr; p && p != served && !p->WasServed()) {
            next = p;
            break;
        }
    ASSERT_NE(next, nullptr) << "someone aboard is still to be served";
    const engine::Quaternion was = main->transform().rotation();
    next->Interact(&ray->gameObject());  // what the aim's press does
    h.StepFrames(1);
    ASSERT_TRUE(dialogue->isActiveAndEnabled());
    EXPECT_TRUE(driver->enabled()) << "the driver follows the view again";
    const float firstFrame = DegreesBetween(main->transform().rotation(), was);
    h.RunUntil([] { return false; }, 1.0);
    EXPECT_LT(DegreesBetween(main->transform().rotation(), view->transform().rotation()), 0.01f);
    // The turn glides a tenth of the way a frame: no cut from where the camera was.
    EXPECT_LT(firstFrame, 0.25f * DegreesBetween(main->transform().rotation(), was) + 1.f);
    const engine::Vector3 to = next->transform().position() - main->transform().position();
    const engine::Vector3 flat = glm::normalize(engine::Vector3(to.x, 0.f, to.z));
    const engine::Vector3 fwd = main->transform().forward();
    EXPECT_GT(glm::dot(flat, glm::normalize(engine::Vector3(fwd.x, 0.f, fwd.z))), 0.9f) << "the screen faces them";
}

}  // namespace
