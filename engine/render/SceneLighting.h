#pragma once
// The light one frame is drawn with, gathered from the world's LightSet: one directional light
// (the brightest enabled one; a default sun when the scene has no directional light at all), the point and spot
// lights nearest the viewer, and the ambient colour.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class LightSet;

struct SceneLighting {
    /// A point or spot light as the shader sees it.
    struct Local {
        Vector3 position{0.f};
        /// Colour times intensity.
        Vector3 color{0.f};
        float range = 10.f;
        bool spot = false;
        /// Direction a spot light shines in.
        Vector3 direction{0.f, 0.f, 1.f};
        /// Cosine of half the cone angle.
        float cosHalfAngle = 0.f;
    };

    /// Direction the directional light travels in (unit).
    Vector3 sunDirection{0.f, -1.f, 0.f};
    /// Colour times intensity of the directional light.
    Vector3 sunColor{1.f};
    Vector3 ambient{0.38f, 0.40f, 0.45f};
    /// Nearest first, at most LightSet::kMaxLocalLights.
    std::vector<Local> locals;

    /// Gathers from `set` (nullptr: the default sun and ambient only) as seen from `viewer`.
    static SceneLighting Gather(const LightSet* set, const Vector3& viewer);
    /// Direction of the sun used when a scene has no directional light.
    static Vector3 DefaultSunDirection();
};

}  // namespace engine
