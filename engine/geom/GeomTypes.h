#pragma once
// Enums shared by meshes, renderers and splines.

namespace engine {

/// The built-in shapes (sizes as the usual engine's: unit cube, sphere of diameter 1,
/// capsule and cylinder 2 high with radius 0.5, plane 10 x 10 facing up, quad 1 x 1 facing -Z).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

/// What happened to a spline, as carried by Spline::Changed.
enum class SplineModification { Default, KnotModified, KnotInserted, KnotRemoved, ClosedModified };

/// Sorting bands of the renderer; lower draws first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

}  // namespace engine
