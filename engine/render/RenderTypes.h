#pragma once
// Enums shared by lights and the renderers.

namespace engine {

/// How a light shines: along its forward everywhere, from a point in all directions within
/// `range`, or from a point within a cone around its forward.
enum class LightType { Directional, Point, Spot };

}  // namespace engine
