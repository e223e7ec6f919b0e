// The conductor at work, seen as a player sees it: the Suburbs day scene, an input script of
// keys and mouse movement that walks from the front door down the aisle to a seated passenger,
// aims at them and presses interact. Three pictures: the aim with the HUD, the pause panel that
// Escape opens over it, and the interaction view that follows the interact. Run it under a display:
//   conductor_look --size 1280x720 --locale en --out /work/shots/player/1280
// writes 1280-aim.png, 1280-pause.png and 1280-talk.png.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "game/bus/BusUnit.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/IInteractable.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;
// Degrees of turn per pixel of mouse movement (the look zone's sensitivity).
constexpr float kDegreesPerPixel = 0.5f;

float WrapDegrees(float a) {
    while (a > 180.f) a -= 360.f;
    while (a < -180.f) a += 360.f;
    return a;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct Script {
    World& world;
    Player::InteractableRaycast* ray = nullptr;
    Transform* body = nullptr;
    Transform* eye = nullptr;
    bool walking = false;

    SuddenRules::SuddenRulesManager* rules = nullptr;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // A sudden rule's announcement holds the game until it is closed, as a player does.
            if (rules && rules->CanClosePanel())
                if (GameObject* panel = rules->applySuddenRulePanel.get(); panel && panel->activeSelf())
                    rules->HideApplyRulePanelFromUI();
            world.Step(kDt);
        }
    }
    void Walk(bool on) {
        if (on == walking) return;
        if (on) InputFeed::PressKey(KeyCode::W);
        else InputFeed::ReleaseKey(KeyCode::W);
        walking = on;
    }
    int strafing = 0;
    // -1 left, 0 none, 1 right.
    void Strafe(int side) {
        if (side == strafing) return;
        if (strafing < 0) InputFeed::ReleaseKey(KeyCode::A);
        if (strafing > 0) InputFeed::ReleaseKey(KeyCode::D);
        if (side < 0) InputFeed::PressKey(KeyCode::A);
        if (side > 0) InputFeed::PressKey(KeyCode::D);
        strafing = side;
    }
    // One frame of mouse movement toward facing `target` with the view; true once it does.
    bool Turn(const Vector3& target, float within) {
        const Vector3 d = target - eye->position();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
        const float yawErr = WrapDegrees(yaw - body->eulerAngles().y);
        const float pitchErr = pitch - WrapDegrees(eye->localEulerAngles().x);
        const Vector2 px(Clamp(yawErr / kDegreesPerPixel, -24.f, 24.f), Clamp(-pitchErr / kDegreesPerPixel, -24.f, 24.f));
        if (std::abs(px.x) > 0.01f || std::abs(px.y) > 0.01f) InputFeed::MoveMouse(px);
        return std::abs(yawErr) < within && std::abs(pitchErr) < within;
    }
};

bool ParseSize(const std::string& s, int& w, int& h) { return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    std::string locale = "en", out = "conductor";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--size" && ParseSize(v, w, h)) continue;
        if (k == "--locale") locale = v;
        else if (k == "--out") out = v;
        else {
            std::fprintf(stderr, "conductor_look: unknown option %s\n", k.c_str());
            return 2;
        }
    }

    WindowOptions wo;
    wo.title = "busfare: conductor look";
    wo.width = w;
    wo.height = h;
    std::string error;
    auto window = Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "conductor_look: %s\n", error.c_str());
        return 1;
    }
    ScopedDataFolder data;
    int code = 0;
    {
        World world;
        Random::InitState(7);
        Screen::ReportSize(w, h);
        if (!LocalizationSettings::Instance().SelectLocale(locale))
            std::fprintf(stderr, "conductor_look: no locale %s\n", locale.c_str());
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        world.LoadSceneNow(Scenes::kSuburbsDayScene);
        Script s{world};
        s.ray = world.FindObjectOfType<Player::InteractableRaycast>();
        auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        if (!s.ray || !crowd || !s.ray->mainCamera) {
            std::fprintf(stderr, "conductor_look: the scene has no conductor or crowd\n");
            return 1;
        }
        s.rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
        // Whole windows: a broken one would keep drawing the riders off their seats.
        if (auto* bus = world.FindObjectOfType<Bus::BusUnit>()) bus->enableBreakableWindows = false;
        s.body = &s.ray->transform();
        s.eye = &s.ray->mainCamera->transform();
        s.Step(2);

        // A tap on the start-shift banner closes it.
        const float scale = std::exp((std::log(w / 1280.f) + std::log(h / 720.f)) / 2.f);
        const Vector2 banner(w / 2.f, h - 125.f * scale);
        InputFeed::TouchDown(0, banner);
        s.Step();
        InputFeed::TouchUp(0, banner);
        s.Step();

        // Ride until a passenger has taken a seat.
        Passengers::Passenger* seated = nullptr;
        for (int frame = 0; frame < 60 * 180 && !seated; ++frame) {
            s.Step();
            for (Passengers::Passenger* p : crowd->PassengersInBusList())
                if (auto* ai = p->aiController.get(); ai && ai->IsSitting()) seated = p;
        }
        if (!seated) {
            std::fprintf(stderr, "conductor_look: nobody sat down\n");
            return 1;
        }
        // Everyone is aboard once the bus drives on.
        auto* busUnit = world.FindObjectOfType<Bus::BusUnit>();
        for (int frame = 0; frame < 60 * 60 && busUnit && busUnit->IsStopped(); ++frame) s.Step();
        s.Step(60);
        // The seated passenger nearest to the conductor.
        {
            float best = 1e9f;
            for (Passengers::Passenger* p : crowd->PassengersInBusList()) {
                auto* ai = p->aiController.get();
                const float d = glm::length(p->transform().position() - s.body->position());
                if (std::getenv("CONDUCTOR_LOOK_TRACE")) {
                    const Vector3 l = s.body->parent()->InverseTransformPoint(p->transform().position());
                    std::fprintf(stderr, "passenger at (%.2f, %.2f) sitting %d\n", l.x, l.z, ai && ai->IsSitting() ? 1 : 0);
                }
                if (ai && ai->IsSitting() && d < best) {
                    best = d;
                    seated = p;
                }
            }
        }

        // Walk along the aisle to beside the passenger's seat, then face them and aim low.
        Transform* bus = s.body->parent();
        const Vector3 seatLocal = bus ? bus->InverseTransformPoint(seated->transform().position()) : Vector3(0.f);
        // The middle of the aisle (between the left seats and the poles), level with the seat.
        const Vector3 aisleLocal(0.15f, 0.f, seatLocal.z);
        bool aimed = false, arrived = false;
        float lastDistance = 1e9f;
        int stuckFrames = 0;
        for (int frame = 0; frame < 60 * 30 && !aimed; ++frame) {
            const Vector3 aisle = bus ? bus->TransformPoint(aisleLocal) : aisleLocal;
            Vector3 flat = aisle - s.body->position();
            flat.y = 0.f;
            const float distance = glm::length(flat);
            if (!arrived && distance < 0.3f) arrived = true;
            // Someone standing in the way: talk from here.
            stuckFrames = s.walking && distance > lastDistance - 0.001f ? stuckFrames + 1 : 0;
            if (stuckFrames > 60) arrived = true;
            lastDistance = distance;
            if (!arrived) {
                // Face down the aisle, walk, and side-step onto its middle line (clear of the poles).
                const Vector3 me = bus ? bus->InverseTransformPoint(s.body->position()) : s.body->position();
                const float dz = aisleLocal.z - me.z;
                const Vector3 aheadLocal(me.x, 0.f, me.z + (dz > 0.f ? 5.f : -5.f));
                const Vector3 ahead = bus ? bus->TransformPoint(aheadLocal) : aheadLocal;
                const bool facing = s.Turn(ahead + Vector3(0.f, 1.6f, 0.f), 8.f);
                s.Walk(facing);
                // Round a passenger standing in the aisle ahead on the side away from the poles.
                // The door side of the poles until level with the seat.
                float laneX = std::abs(dz) > 0.6f ? 0.8f : aisleLocal.x;
                for (Passengers::Passenger* p : crowd->PassengersInBusList()) {
                    const Vector3 l = bus ? bus->InverseTransformPoint(p->transform().position()) : p->transform().position();
                    const float ahead = (me.z - l.z) * (dz > 0.f ? -1.f : 1.f);
                    if (p != seated && ahead > -0.3f && ahead < 1.3f && std::abs(l.x - laneX) < 0.55f) laneX = l.x + 0.6f;
                }
                const Vector3 right = bus ? bus->InverseTransformDirection(s.eye->right()) : s.eye->right();
                const float dx = laneX - me.x;
                s.Strafe(!facing || std::abs(dx) < 0.04f ? 0 : (right.x * dx > 0.f ? 1 : -1));
            } else {
                s.Strafe(0);
                s.Walk(false);
                const Vector3 chest = seated->transform().position() + Vector3(0.f, 0.85f, 0.f);
                if (s.Turn(chest, 2.f)) {
                    Frame::IInteractable* aim = s.ray->InteractableObject();
                    aimed = aim && dynamic_cast<Component*>(aim) &&
                            &dynamic_cast<Component*>(aim)->gameObject() == &seated->gameObject();
                }
            }
            if (std::getenv("CONDUCTOR_LOOK_TRACE") && frame % 10 == 0) {
                const Vector3 me = bus ? bus->InverseTransformPoint(s.body->position()) : s.body->position();
                std::fprintf(stderr, "frame %d at (%.2f, %.2f) to (%.2f, %.2f) seat (%.2f, %.2f) yaw %.1f pitch %.1f"
                             " walking %d arrived %d\n",
                             frame, me.x, me.z, aisleLocal.x, aisleLocal.z, seatLocal.x, seatLocal.z,
                             s.body->eulerAngles().y, WrapDegrees(s.eye->localEulerAngles().x), s.walking ? 1 : 0,
                             arrived ? 1 : 0);
                for (Passengers::Passenger* p : crowd->PassengersInBusList()) {
                    const Vector3 l = bus->InverseTransformPoint(p->transform().position());
                    std::fprintf(stderr, "  passenger (%.2f, %.2f)\n", l.x, l.z);
                }
            }
            s.Step();
        }
        s.Walk(false);
        s.Strafe(0);
        // Drawing starts here: the ride and the walk run as fast as the machine steps them.
        auto& renderer = world.GetSystem<GLRenderer>();
        if (!renderer.AttachOffscreen({w, h})) {
            std::fprintf(stderr, "conductor_look: no renderer\n");
            return 1;
        }
        s.Step(10);
        if (!aimed) {
            RaycastHit hit;
            const bool any = Physics::Raycast(s.eye->position(), s.eye->forward(), hit, 5.f, s.ray->interactableLayer);
            std::fprintf(stderr, "conductor_look: the aim did not find the passenger (the ray meets %s, layer %d)\n",
                         any && hit.collider ? hit.collider->gameObject().name().c_str() : "nothing",
                         any && hit.collider ? hit.collider->gameObject().layer() : -1);
        }
        if (!renderer.CaptureNow(out + "-aim.png")) code = 1;

        // Escape: the pause panel over the frozen view, then back to the aim.
        InputFeed::TapKey(KeyCode::Escape);
        s.Step(5);
        if (!renderer.CaptureNow(out + "-pause.png")) code = 1;
        InputFeed::TapKey(KeyCode::Escape);
        s.Step(5);

        // Interact: the left mouse button, as the interact button does.
        InputFeed::ClickMouse(MouseButton::Left);
        s.Step(90);
        if (!renderer.CaptureNow(out + "-talk.png")) code = 1;
        auto* state = world.FindObjectOfType<Frame::StateController>();
        std::printf("conductor_look: %s aimed=%d state=%d\n", out.c_str(), aimed ? 1 : 0,
                    state ? static_cast<int>(state->CurrentState()) : -1);
    }
    return code;
}
