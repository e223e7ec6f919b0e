// A look at a broken window from inside the bus, in a window: the Suburbs day ride with the
// pane across the aisle broken at once (scene 93), and the same on the night bus (scene 92).
// Run it like the game:
//   window_look --scene 93 --frames 120 --screenshot broken.png
#include <cstdio>
#include <limits>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusUnit.h"
#include "game/scenes/RouteScene.h"

namespace {

using namespace engine;

// Keeps the camera at a place in the bus's own space looking at a point of it, and breaks the
// window nearest that point on its first frame.
struct LookAtBrokenWindow : Component {
    Ref<Bus::BusUnit> bus;
    Vector3 offset{0.f};
    Vector3 lookAt{0.f};
    bool broken = false;
    void LateUpdate() override {
        Bus::BusUnit* b = bus.get();
        if (!b) return;
        const Transform& t = b->transform();
        if (!broken) {
            broken = true;
            Bus::Windows::BreakableWindow* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (auto& ref : b->windows)
                if (auto* w = ref.get()) {
                    const float d = glm::length(t.InverseTransformPoint(w->transform().position()) - lookAt);
                    if (d < best) best = d, nearest = w;
                }
            if (nearest) nearest->BreakWindow();
        }
        transform().SetPosition(t.TransformPoint(offset));
        transform().LookAt(t.TransformPoint(lookAt));
    }
};

void Watch(const Scenes::RouteScene& scene, const Vector3& offset, const Vector3& lookAt) {
    if (auto* c = scene.camera.get()) c->SetEnabled(false);
    if (!scene.bus) return;
    Make("LookCamera").Tag("MainCamera").With<Camera>([&](Camera& c) {
        c.fieldOfView = 60.f;
        c.backgroundColor = scene.camera ? scene.camera->backgroundColor : Color::black();
    }).With<LookAtBrokenWindow>([&](LookAtBrokenWindow& f) {
        f.bus = scene.bus.get();
        f.offset = offset;
        f.lookAt = lookAt;
    });
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "window_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(93, "BrokenWindowDay", [] {
        const auto scene = Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
        BuildScope scope;
        Watch(scene, {0.6f, 1.6f, 1.2f}, {-1.2f, 1.7f, -1.f});
    });
    SceneManager::Register(92, "BrokenWindowNight", [] {
        const auto scene = Scenes::BuildRouteScene(Scenes::kSuburbsNightLayout);
        BuildScope scope;
        Watch(scene, {0.6f, 1.6f, 1.2f}, {-1.2f, 1.7f, -1.f});
    });
    return busfare::Run(opt);
}
