#pragma once
// Enums and small records shared by the physics headers (kept light: no Bullet here).

#include <cstdint>

namespace engine {

/// How a force, torque or impulse is applied by Rigidbody::AddForce and friends.
enum class ForceMode {
    /// Continuous force in newtons, scaled by the step and divided by the mass.
    Force,
    /// Continuous acceleration, scaled by the step, mass ignored.
    Acceleration,
    /// Instant change of momentum, divided by the mass.
    Impulse,
    /// Instant change of velocity, mass ignored.
    VelocityChange,
};

/// Axes a rigid body may not move or turn along (world axes); combine with | and remove with & ~.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~std::uint32_t(a) & std::uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

/// Stored for the game's interpolation switch; poses are written once per physics step.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    /// Use Physics::queriesHitTriggers (true unless changed).
    UseGlobal,
    /// Triggers are never reported.
    Ignore,
    /// Triggers are reported like solid colliders; the layer mask alone decides.
    Collide,
};

/// Why a trigger pair ended; read it with Physics::triggerExitCause() inside OnTriggerExit.
enum class TriggerExitCause {
    /// The two colliders moved apart.
    Separated,
    /// A collider was disabled, stopped being a trigger or a solid, its body stopped detecting
    /// collisions, or its world scale shrank to nothing.
    ColliderDisabled,
    /// The object of one of the colliders (or an ancestor) was deactivated.
    ObjectDeactivated,
    /// The object or component of one of the colliders was destroyed.
    ObjectDestroyed,
};

/// Which sides of a CharacterController touched something during its last Move.
enum class CollisionFlags : std::uint32_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint32_t(a) & std::uint32_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
/// True when any flag of `f` is set in `v`.
constexpr bool Any(CollisionFlags v, CollisionFlags f) { return (std::uint32_t(v) & std::uint32_t(f)) != 0; }

/// Number of layers; a layer mask is a 32-bit set of them.
inline constexpr int kLayerCount = 32;

}  // namespace engine
