/*
 * Runs the orbit camera together with a real drag area, calling the area's pointer handlers
 * directly. The fixture places the camera under a rig and links a separate body, so pitch and yaw
 * can be read from different transforms. The test covers the pitch limit, an ignored drag outside
 * the area, turning the body, and loss of control.
 */
#include "game/player/RTSCam.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "game/player/MoveCamUI.h"
#include "tests/support/UITestKit.h"

namespace {

struct RTSCamTest : engine::uitest::UIFixture {
    Player::MoveCamUI* area = nullptr;
    Player::RTSCam* cam = nullptr;
    engine::Transform* rig = nullptr;
    engine::Transform* body = nullptr;
    RTSCamTest() {
        auto* image = MakeImage("Area", {0, 0}, {400, 400});
        area = image->gameObject().AddComponent<Player::MoveCamUI>();
        area->imgCamControlArea = image;
        area->speed = 10.f;
        rig = &engine::GameObject::Create("Rig")->transform();
        body = &engine::GameObject::Create("Body")->transform();
        // The camera needs a parent because its pitch is applied there, not to its own transform.
        cam = engine::GameObject::Create("Cam", rig)->AddComponent<Player::RTSCam>();
        cam->moveCamUI = area;
        cam->bodyTransform = body;
        world.StepFrames(1);
    }
    void DragBy(engine::Vector2 d, engine::Vector2 at) {
        engine::PointerEventData e;
        e.position = Screen(at);
        e.delta = d;
        area->OnDrag(e);
    }
};

TEST_F(RTSCamTest, DragsInsideTheAreaTiltTheRigWithinItsLimitsAndTurnTheBody) {
    engine::PointerEventData down;
    down.position = Screen({0, 0});
    area->OnPointerDown(down);
    DragBy({0.f, -20.f}, {0, 0});
    DragBy({0.f, 500.f}, {900, 0});  // outside the area: ignored
    EXPECT_EQ(area->LastPos(), engine::Vector2(0.f, -20.f));
    // Three seconds is long enough for the tilt to reach maxRotX, whose default is 70.
    world.StepSeconds(3.f);
    float pitch = rig->localEulerAngles().x;
    EXPECT_NEAR(pitch, 70.f, 0.01f) << "held at the upper limit";

    DragBy({10.f, 0.f}, {0, 0});
    world.StepSeconds(0.5f);
    EXPECT_GT(body->localEulerAngles().y, 1.f);
    // Withdrawing control must clear the area's drag state as well as the camera's speeds.
    cam->SetCanControl(false);
    world.StepFrames(2);
    EXPECT_FALSE(area->Drag());
    EXPECT_EQ(area->Delta(), engine::Vector2(0.f));
    EXPECT_EQ(cam->orbitSpeedX, 0.f);
}

}  // namespace
