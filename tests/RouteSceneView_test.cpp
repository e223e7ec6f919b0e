// The Suburbs day scene drawn from outside while the bus stands at its first stop. The picture
// is left in the test temp folder for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/CameraController.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

constexpr int kW = 640, kH = 360;

// One offscreen window for the whole run, kept open until the process ends: Mesa's driver
// leaks a little when its context is torn down, which the sanitizer runs' leak checker reports.
engine::Window* OffscreenWindow(std::string& reason) {
    static std::string failure;
    static engine::Window* window = [] {
        engine::WindowOptions o;
        o.offscreen = true;
        o.hidden = true;
        o.width = kW;
        o.height = kH;
        return engine::Window::Open(o, failure).release();
    }();
    reason = failure;
    return window;
}

TEST(RouteSceneView, BusAtTheFirstStopSeenFromThePavementAhead) {
    std::string reason;
    if (!OffscreenWindow(reason)) GTEST_SKIP() << "no OpenGL: " << reason;
    engine::ScopedDataFolder data;
    {
        engine::World world;
        auto& renderer = world.GetSystem<engine::GLRenderer>();
        ASSERT_TRUE(renderer.AttachOffscreen({kW, kH}));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        ASSERT_TRUE(h.RunUntil([&] { return !h.report().stops.empty(); }, 60.0));
        h.StepFrames(30);
        ASSERT_TRUE(h.bus()->IsStopped());

        // From the pavement ahead of the stop, looking back at the door side below the windows.
        engine::Transform& bus = h.bus()->transform();
        const engine::Vector3 eye = bus.position() + bus.right() * 7.f + bus.forward() * 14.f + engine::Vector3(0.f, 2.2f, 0.f);
        const engine::Vector3 aim = bus.TransformPoint({1.25f, 0.5f, 1.f});
        if (auto* main = engine::Camera::main()) main->SetEnabled(false);
        // The player's HUD is not part of this view.
        if (auto* hud = world.Find("HUD")) hud->SetActive(false);
        auto* viewObject = engine::GameObject::Create("OutsideView");
        viewObject->SetTag("MainCamera");
        viewObject->transform().SetPosition(eye);
        viewObject->transform().SetRotation(engine::Quat::LookRotation(aim - eye));
        auto* view = viewObject->AddComponent<engine::Camera>();
        view->backgroundColor = engine::Color(0.55f, 0.72f, 0.9f, 1.f);
        h.StepFrames(2);

        const std::string path = testing::TempDir() + "busfare_suburbs_outside.png";
        ASSERT_TRUE(renderer.CaptureNow(path));
        const engine::Bitmap shot = renderer.ReadPixels();
        ASSERT_FALSE(shot.empty());
        // The bus's yellow side fills the middle of the picture.
        const engine::Color mid = shot.At(kW / 2, kH / 2);
        EXPECT_GT(mid.r, 0.6f);
        EXPECT_GT(mid.g, 0.4f);
        EXPECT_LT(mid.b, 0.35f);
        GameEnd::GameEndManager::IsGameEnd = false;
    }
}

// Inside the bus as it drives on from its third stop: the conductor turns from the front door
// to look down the saloon, where passengers sit and stand.
TEST(RouteSceneView, PassengersSeatedAndStandingSeenFromTheConductorsPlace) {
    std::string reason;
    if (!OffscreenWindow(reason)) GTEST_SKIP() << "no OpenGL: " << reason;
    engine::ScopedDataFolder data;
    {
        engine::World world;
        auto& renderer = world.GetSystem<engine::GLRenderer>();
        ASSERT_TRUE(renderer.AttachOffscreen({kW, kH}));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        ASSERT_NE(crowd, nullptr);
        ASSERT_TRUE(h.RunUntil([&] { return h.report().stops.size() >= 3; }, 120.0));
        ASSERT_TRUE(h.RunUntil([&] { return !h.bus()->IsStopped(); }, 30.0));
        h.StepFrames(90);

        int sitting = 0, standing = 0;
        for (Passengers::Passenger* p : crowd->PassengersInBusList())
            if (auto* ai = p->aiController.get()) (ai->IsSitting() ? sitting : standing) += 1;
        EXPECT_GT(sitting, 0);
        EXPECT_GT(standing, 0);

        engine::Camera* eye = engine::Camera::main();
        ASSERT_NE(eye, nullptr);
        engine::Transform& bus = h.bus()->transform();
        const engine::Vector3 from = eye->transform().position();
        const engine::Vector3 aim = bus.TransformPoint({-0.3f, 1.f, -5.f});
        // The view the main camera follows turns, and the main camera with it.
        const engine::Quaternion toAim = engine::Quat::LookRotation(aim - from);
        if (auto* cams = eye->GetComponent<Player::CameraController>())
            if (auto* view = cams->regularVirtualCamera.get()) view->transform().SetRotation(toAim);
        eye->transform().SetRotation(toAim);
        world.Step(0.f);
        const std::string path = testing::TempDir() + "busfare_suburbs_inside.png";
        ASSERT_TRUE(renderer.CaptureNow(path));
        EXPECT_FALSE(renderer.ReadPixels().empty());
        GameEnd::GameEndManager::IsGameEnd = false;
    }
}

}  // namespace
