// The Suburbs day scene drawn from outside while the bus stands at its first stop. The picture
// is left in the test temp folder for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/bus/BusUnit.h"
#include "game/bus/BusStop.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/scenes/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

constexpr int kW = 640, kH = 360;

TEST(RouteSceneView, BusAtTheFirstStopSeenFromThePavementAhead) {
    engine::WindowOptions o;
    o.offscreen = true;
    o.hidden = true;
    o.width = kW;
    o.height = kH;
    std::string reason;
    auto window = engine::Window::Open(o, reason);
    if (!window) GTEST_SKIP() << "no OpenGL: " << reason;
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

}  // namespace
