// A look at a ticket controller checking a passenger in the Suburbs day scene (scene 91): the
// second stop is marked for a controller; half a second into its first check time stands still,
// with the camera beside the two of them. Run it like the game:
//   controller_look --scene 91 --frames 1500 --screenshot check.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BusStop.h"
#include "game/bus/RouteController.h"
#include "game/player/CameraController.h"
#include "game/scenes/RouteScene.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerManager.h"

namespace {

using namespace engine;

struct CheckShot : Component {
    Ref<Bus::RouteController> driver;
    Ref<Controllers::ControllerManager> service;
    bool marked = false;
    double checkStarted = -1.0;

    // The same steps whatever the window's frame rate, so the shot is the same every run.
    void Awake() override { Time::maximumDeltaTime = 1.f / 60.f; }

    void Update() override {
        if (!marked)
            if (auto* d = driver.get(); d && d->BusStops().size() > 1 && d->BusStops()[1]) {
                d->BusStops()[1]->AddController(false);
                marked = true;
            }
        Controllers::Controller* c = service ? service->ControllerInBus().get() : nullptr;
        if (checkStarted < 0.0) {
            if (c && c->IsCheckingPassenger()) checkStarted = Time::time;
            return;
        }
        // Half a second into the check, the moment holds.
        Time::timeScale = Time::time - checkStarted > 0.5 ? 0.f : 1.f;
    }

    void LateUpdate() override {
        Controllers::Controller* c = service ? service->ControllerInBus().get() : nullptr;
        GameObject* p = c ? c->PassengerBeingChecked() : nullptr;
        Camera* cam = Camera::main();
        if (!p || !cam) return;
        // The shot's own camera place: the player's view does not drive the main camera here.
        if (auto* cams = cam->GetComponent<Player::CameraController>()) cams->SetEnabled(false);
        if (auto* driver = cam->GetComponent<CameraBrain>()) driver->SetEnabled(false);
        const Vector3 a = c->transform().position(), b = p->transform().position();
        const Vector3 mid = (a + b) * 0.5f + Vector3(0.f, 1.2f, 0.f);
        Vector3 across = glm::cross(b - a, Vector3(0.f, 1.f, 0.f));
        if (glm::length(across) < 1e-3f) across = Vector3(1.f, 0.f, 0.f);
        across = glm::normalize(across);
        // From inside the bus: towards the aisle side of the pair.
        Transform* bus = c->transform().parent();
        if (bus && glm::dot(across, bus->right()) > 0.f) across = -across;
        cam->transform().SetPosition(mid + across * 1.9f + Vector3(0.f, 0.35f, 0.f));
        cam->transform().LookAt(mid);
    }
};

void BuildCheckShot() {
    Scenes::RouteScene scene = Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    Make("CheckShot").Add<CheckShot>([&](CheckShot& s) {
        s.driver = scene.driver;
        s.service = FindObjectOfType<Controllers::ControllerManager>();
    });
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "controller_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(91, "ControllerChecks", BuildCheckShot);
    return busfare::Run(opt);
}
