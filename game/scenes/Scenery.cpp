/*
 * Turns a layout box into engine objects, one for each copy in its row, and fits the bus with
 * glowing lamps and a spot light. The centres of the copies are worked out first, then each
 * becomes a primitive with its scale, layer and paint and, if the box asks, emission and a
 * collider. The bus lamps are boxes as well and go through the same routine, placed in the bus's
 * local space.
 */
#include "game/scenes/Scenery.h"

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/Layers.h"
#include "game/scenes/prefabs/BusPrefab.h"

namespace Scenes {

namespace {
// An unknown name falls back to a cube, so a bad name has to be caught by IsSceneryShape. A new
// shape must be added to both functions.
engine::PrimitiveType ShapeOf(const std::string& shape) {
    if (shape == "sphere") return engine::PrimitiveType::Sphere;
    if (shape == "cylinder") return engine::PrimitiveType::Cylinder;
    return engine::PrimitiveType::Cube;
}
}  // namespace

bool IsSceneryShape(const std::string& shape) { return shape == "cube" || shape == "sphere" || shape == "cylinder"; }

std::vector<engine::Vector3> SceneryCenters(const BoxLayout& box) {
    std::vector<engine::Vector3> out;
    // A repeat of zero or less still gives one copy. With repeat 4, centre z 0 and step z 3, the
    // copies stand at z 0, 3, 6 and 9.
    const int n = box.repeat < 1 ? 1 : box.repeat;
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) out.push_back(box.center + box.step * static_cast<float>(k));
    return out;
}

void BuildSceneryBox(const BoxLayout& box, engine::Transform* parent, bool local) {
    const engine::PrimitiveType shape = ShapeOf(box.shape);
    // Primitive spheres and columns are a unit across, the cube too: the size is the bounds.
    for (const engine::Vector3& c : SceneryCenters(box)) {
        auto b = engine::Make(box.name, parent);
        if (local) {
            b.Local(c);
            b.transform().SetLocalRotation(engine::Quat::Euler(0.f, box.yaw, 0.f));
        } else {
            b.At(c).Euler({0.f, box.yaw, 0.f});
        }
        // A unit cylinder is 2 high.
        const engine::Vector3 scale =
            shape == engine::PrimitiveType::Cylinder ? engine::Vector3(box.size.x, box.size.y / 2.f, box.size.z) : box.size;
        b.Scale(scale).Layer(Layers::kGround).Mesh(shape).Paint(box.color, box.color.a < 1.f);
        if (box.glow)
            if (auto* r = b.go()->GetComponent<engine::Renderer>()) {
                auto m = r->material();
                m->DefineColor("_EmissionColor", box.color);
                m->EnableKeyword("_EMISSION");
            }
        if (box.solid) b.Collider();
    }
}

void BuildBusNightLights(engine::GameObject* busRoot) {
    if (!busRoot) return engine::Debug::LogError("the bus's night lights are not built: there is no bus");
    // The lamps are 0.05 deep, so their inner face lies 0.03 - 0.025 = 0.005 beyond half the bus's
    // length.
    constexpr float kFront = BusShape::kLength / 2.f + 0.03f;
    for (float x : {-0.85f, 0.85f}) {
        BoxLayout lamp;
        lamp.name = "Headlamp";
        lamp.center = {x, 0.15f, kFront};
        lamp.size = {0.4f, 0.25f, 0.05f};
        lamp.color = {1.f, 0.97f, 0.85f, 1.f};
        lamp.solid = false;
        lamp.glow = true;
        BuildSceneryBox(lamp, &busRoot->transform(), true);
        // The same box is reused: glow on and solid off carry over from the headlamp.
        lamp.name = "TailLamp";
        lamp.center = {x, 0.3f, -kFront};
        lamp.size = {0.3f, 0.3f, 0.05f};
        lamp.color = {0.9f, 0.08f, 0.05f, 1.f};
        BuildSceneryBox(lamp, &busRoot->transform(), true);
    }
    // The beam down the road ahead of the bus.
    engine::Make("HeadlampBeam", busRoot).Local({0.f, 0.4f, kFront + 0.5f}).With<engine::Light>([](engine::Light& l) {
        l.type = engine::LightType::Spot;
        l.color = engine::Color(1.f, 0.95f, 0.8f, 1.f);
        l.intensity = 3.f;
        l.range = 30.f;
        l.spotAngle = 60.f;
    });
}

}  // namespace Scenes
