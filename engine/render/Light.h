#pragma once
// A light in the scene. The renderer lights with the brightest enabled directional light, up to
// LightSet::kMaxLocalLights point and spot lights nearest the camera, and the ambient colour. A
// scene without any directional light (switched off or not) gets a default sun, so that a scene
// built without lights is still readable; one whose sun is switched off stays dark.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Light final : public Component {
public:
    /// Directional, point or spot.
    LightType type = LightType::Point;
    /// Colour of the light (alpha unused).
    Color color = Color::white();
    /// Multiplies the colour.
    float intensity = 1.f;
    /// Reach of a point or spot light in world units; light fades to nothing there.
    float range = 10.f;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.f;

    /// Makes the light known to the world's LightSet.
    void Awake() override;
    /// Lights shine while enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// The world's shining lights in the order they were switched on, and the scene's ambient light.
class LightSet final : public System {
public:
    SystemSlot slot() const override { return SystemSlot::Registry; }
    /// Most point and spot lights drawn at once.
    static constexpr int kMaxLocalLights = 8;

    /// Enabled lights on active objects.
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    void Add(Light* l);
    void Remove(Light* l);

    /// Every light of the world that has woken and is not destroyed, shining or not.
    const std::vector<Ref<Light>>& allLights() const { return all_; }
    void Track(Light* l);
    void Untrack(Light* l);

    /// Light that reaches every surface from all sides.
    Color ambient{0.38f, 0.40f, 0.45f, 1.f};

private:
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Light>> all_;
};

}  // namespace engine
