// A Suburbs day as the conductor rides it: the riders board past the conductor at the front door,
// sit and stand. Pictures at chosen game times from the conductor's eyes (turned by --turn
// degrees), from the front of the aisle looking back (--view aisle) or across the aisle at
// the left row of seats (--view seats), or in front of a seated rider (--view seated). Run it under a display:
//   ride_look --at 8,14,30 --turn 0 --out /tmp/ride
// writes /tmp/ride-8.png and so on, and prints the riders standing inside the conductor and the
// seated ones whose body leaves their seat.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Screen.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/Seat.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/InteractableRaycast.h"
#include "game/scenes/GameContent.h"

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

// Keeps a camera at a place of the bus looking at another.
struct FollowBus : Component {
    Ref<Bus::BusUnit> bus;
    Vector3 offset{0.f};
    Vector3 lookAt{0.f};
    void LateUpdate() override {
        Bus::BusUnit* b = bus.get();
        if (!b) return;
        const Transform& t = b->transform();
        transform().SetPosition(t.TransformPoint(offset));
        transform().LookAt(t.TransformPoint(lookAt));
    }
};

std::vector<float> ParseTimes(const std::string& s) {
    std::vector<float> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::stof(item));
    return out;
}

void Report(World& world, Transform* conductor, float t) {
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    if (!crowd || !conductor) return;
    Transform* bus = conductor->parent();
    for (Passengers::Passenger* p : crowd->AllPassengers()) {
        Vector3 d = p->transform().position() - conductor->position();
        d.y = 0.f;
        if (glm::length(d) < 0.5f)
            std::printf("t=%.1f %s stands %.2f m from the conductor\n", t, p->gameObject().name().c_str(), glm::length(d));
        auto* ai = p->aiController.get();
        if (!ai || !ai->IsSitting() || !bus) continue;
        Bus::Seats::Seat* seat = ai->ChosenSeat();
        Transform* hipsBone = p->ragdollController ? p->ragdollController->RagdollRoot() : nullptr;
        if (!seat || !hipsBone) continue;
        // The hips in the seat's frame: x across, y above the floor, z forward of the seat's middle.
        const Vector3 hips = seat->transform().InverseTransformPoint(hipsBone->position());
        const Vector3 root = seat->transform().InverseTransformPoint(p->transform().position());
        std::printf("t=%.1f %s sits: hips (%.2f, %.2f, %.2f) root (%.2f, %.2f, %.2f) of %s\n", t,
                    p->gameObject().name().c_str(), hips.x, hips.y, hips.z, root.x, root.y, root.z,
                    seat->gameObject().name().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    std::string out = "ride", view = "conductor";
    std::vector<float> times{10.f};
    float turn = 0.f;
    unsigned seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--at") times = ParseTimes(v);
        else if (k == "--out") out = v;
        else if (k == "--view") view = v;
        else if (k == "--turn") turn = std::stof(v);
        else if (k == "--seed") seed = static_cast<unsigned>(std::stoul(v));
        else if (k == "--size") std::sscanf(v.c_str(), "%dx%d", &w, &h);
        else {
            std::fprintf(stderr, "ride_look: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    WindowOptions wo;
    wo.title = "busfare: ride look";
    wo.width = w;
    wo.height = h;
    std::string error;
    auto window = Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "ride_look: %s\n", error.c_str());
        return 1;
    }
    ScopedDataFolder data;
    int code = 0;
    {
        World world;
        Random::InitState(seed);
        Screen::ReportSize(w, h);
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        world.LoadSceneNow(Scenes::kSuburbsDayScene);
        auto* ray = world.FindObjectOfType<Player::InteractableRaycast>();
        auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
        auto* bus = world.FindObjectOfType<Bus::BusUnit>();
        if (!ray || !bus) {
            std::fprintf(stderr, "ride_look: the scene has no conductor or bus\n");
            return 1;
        }
        Transform* conductor = &ray->transform();
        world.Step(kDt);
        // Turned with the mouse, as a player turns.
        for (float left = turn; std::abs(left) > 0.01f;) {
            const float step = std::abs(left) > 12.f ? (left > 0.f ? 12.f : -12.f) : left;
            InputFeed::MoveMouse(Vector2(step / 0.5f, 0.f));
            world.Step(kDt);
            left -= step;
        }
        FollowBus* follow = nullptr;
        if (view == "aisle" || view == "seats" || view == "seated") {
            const bool seats = view != "aisle";
            if (auto* c = ray->mainCamera.get()) c->SetEnabled(false);
            Make("AisleCamera").Tag("MainCamera").With<Camera>([](Camera& c) {
                c.fieldOfView = 60.f;
                c.backgroundColor = Color(0.55f, 0.72f, 0.9f, 1.f);
            }).With<FollowBus>([&](FollowBus& f) {
                follow = &f;
                f.bus = bus;
                // The aisle from the front, or the left row of seats from across the aisle.
                f.offset = seats ? Vector3(1.f, 2.4f, 0.4f) : Vector3(0.3f, 2.f, 3.6f);
                f.lookAt = seats ? Vector3(-0.7f, 0.5f, 0.f) : Vector3(-0.3f, 0.6f, -2.f);
            });
        }
        // Drawing starts at the first picture: until then the ride runs as fast as it steps.
        auto& renderer = world.GetSystem<GLRenderer>();
        float t = 0.f;
        for (float at : times) {
            while (t < at) {
                if (rules && rules->CanClosePanel())
                    if (GameObject* panel = rules->applySuddenRulePanel.get(); panel && panel->activeSelf())
                        rules->HideApplyRulePanelFromUI();
                world.Step(kDt);
                t += kDt;
                if (std::getenv("RIDE_LOOK_TRACE")) Report(world, conductor, t);
            }
            Report(world, conductor, t);
            // The seated view: in front of a rider who sits, a little to its side.
            if (view == "seated" && follow)
                if (auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>())
                    for (Passengers::Passenger* p : crowd->PassengersInBusList()) {
                        auto* ai = p->aiController.get();
                        Bus::Seats::Seat* seat = ai && ai->IsSitting() ? ai->ChosenSeat() : nullptr;
                        if (!seat) continue;
                        const Vector3 at = bus->transform().InverseTransformPoint(seat->transform().position());
                        follow->offset = at + Vector3(0.75f, 1.25f, 0.95f);
                        follow->lookAt = at + Vector3(0.f, 0.6f, 0.f);
                        world.Step(kDt);
                        break;
                    }
            if (!renderer.attached() && !renderer.AttachOffscreen({w, h})) {
                std::fprintf(stderr, "ride_look: no renderer\n");
                return 1;
            }
            std::ostringstream name;
            name << out << "-" << at << ".png";
            if (!renderer.CaptureNow(name.str())) code = 1;
        }
    }
    return code;
}
