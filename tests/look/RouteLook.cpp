// A look at the route scenes from outside the bus, in a window: the Suburbs night with the
// bus's lamps (scene 95), the endless ring from above (scene 94) and the road round the
// Countryside track's first bend from above (scene 93). Run it like the game:
//   route_look --scene 95 --frames 240 --screenshot night.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BusUnit.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/RouteScene.h"

namespace {

using namespace engine;

// Keeps the camera at a fixed place in the bus's own space, looking at the bus.
struct FollowBus : Component {
    Ref<Transform> bus;
    Vector3 offset{0.f};
    Vector3 lookAt{0.f};
    void LateUpdate() override {
        Transform* b = bus.get();
        if (!b) return;
        transform().SetPosition(b->TransformPoint(offset));
        transform().LookAt(b->TransformPoint(lookAt));
    }
};

void Watch(const Scenes::RouteScene& scene, const Vector3& offset, const Vector3& lookAt) {
    if (auto* c = scene.camera.get()) c->SetEnabled(false);
    auto* bus = scene.bus.get();
    if (!bus) return;
    Make("LookCamera").Tag("MainCamera").With<Camera>([&](Camera& c) {
        c.fieldOfView = 60.f;
        c.backgroundColor = scene.camera ? scene.camera->backgroundColor : Color::black();
    }).With<FollowBus>([&](FollowBus& f) {
        f.bus = &bus->transform();
        f.offset = offset;
        f.lookAt = lookAt;
    });
}

// A camera that stands still at `position`, looking at `target`.
void WatchFrom(const Scenes::RouteScene& scene, const Vector3& position, const Vector3& target) {
    if (auto* c = scene.camera.get()) c->SetEnabled(false);
    Make("LookCamera").Tag("MainCamera").At(position).LookAt(target).With<Camera>([&](Camera& c) {
        c.fieldOfView = 60.f;
        c.backgroundColor = scene.camera ? scene.camera->backgroundColor : Color::black();
    });
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "route_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(95, "SuburbsNightOutside", [] {
        const auto scene = Scenes::BuildRouteScene(Scenes::kSuburbsNightLayout);
        BuildScope scope;
        Watch(scene, {-5.f, 3.f, 16.f}, {0.f, 1.f, 0.f});
    });
    SceneManager::Register(94, "EndlessFromAbove", [] {
        const auto scene = Scenes::BuildEndlessScene(Scenes::kEndlessLayout);
        BuildScope scope;
        Watch(scene, {-30.f, 45.f, -40.f}, {0.f, 0.f, 30.f});
    });
    SceneManager::Register(93, "CountrysideRoad", [] {
        const auto scene = Scenes::BuildRouteScene(Scenes::kCountrysideDayLayout);
        BuildScope scope;
        WatchFrom(scene, {-28.f, 34.f, 250.f}, {12.f, 0.f, 292.f});
    });
    return busfare::Run(opt);
}
