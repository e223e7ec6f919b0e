/*
 * Reduces the world's lights to what one frame uses. A single pass over the set picks the
 * brightest directional light and collects the usable point and spot lights with their distance
 * from the viewer. The collected ones are then sorted and cut to the limit. Without a set the
 * default sun and ambient are returned.
 */
#include "engine/render/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace engine {

namespace {
Vector3 Rgb(const Light& l) { return Vector3(l.color.r, l.color.g, l.color.b) * std::max(l.intensity, 0.f); }
float Brightness(const Vector3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }
}  // namespace

Vector3 SceneLighting::DefaultSunDirection() { return Quat::Euler(50.f, -30.f, 0.f) * Vec3::forward; }

SceneLighting SceneLighting::Gather(const LightSet* set, const Vector3& viewer) {
    SceneLighting out;
    out.sunDirection = DefaultSunDirection();
    if (!set) return out;
    out.ambient = Vector3(set->ambient.r, set->ambient.g, set->ambient.b);

    const Light* sun = nullptr;
    // Starts below zero so that a black sun, with brightness 0, is still picked and gives its
    // direction.
    float sunBrightness = -1.f;
    struct Candidate {
        float distance;
        Local local;
    };
    std::vector<Candidate> candidates;
    for (const Ref<Light>& ref : set->lights()) {
        const Light* l = ref.get();
        if (!l || !l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) {
            // Ties keep the first switched on, so the pick does not flicker between equals.
            float b = Brightness(Rgb(*l));
            if (b > sunBrightness) {
                sun = l;
                sunBrightness = b;
            }
            continue;
        }
        if (l->range <= 0.f || Brightness(Rgb(*l)) <= 0.f) continue;
        Local local;
        local.position = l->transform().position();
        local.color = Rgb(*l);
        local.range = l->range;
        local.spot = l->type == LightType::Spot;
        local.direction = l->transform().forward();
        local.cosHalfAngle = std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
        // How far the light's reach is from the viewer: lights around the viewer matter most.
        float d = std::max(0.f, Vec3::Distance(local.position, viewer) - local.range);
        // With range 10, a light 12 units away gets distance 2, and one 4 units away gets 0.
        candidates.push_back({d, local});
    }
    if (sun) {
        out.sunDirection = Vec3::Normalized(sun->transform().forward());
        out.sunColor = Rgb(*sun);
    } else {
        // No enabled directional light was found. One that is merely switched off turns the sun
        // black; with none at all, sunColor keeps its default white.
        bool hasDirectional = std::any_of(set->allLights().begin(), set->allLights().end(), [](const Ref<Light>& l) {
            return l && l->type == LightType::Directional;
        });
        if (hasDirectional) out.sunColor = Vector3(0.f);
    }
    // A stable sort keeps lights at equal distance, such as several that reach the viewer, in the
    // set's order, so the cut below does not vary between them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : candidates) {
        if (static_cast<int>(out.locals.size()) >= LightSet::kMaxLocalLights) break;
        out.locals.push_back(c.local);
    }
    return out;
}

}  // namespace engine
