#pragma once
// What the extra items and their drops share: the two shapes of hit they give passengers, the
// launch impulse of a drop, the burst that ends a bursting drop, and finding the passenger a
// collider belongs to.

#include <memory>

#include "engine/core/Math.h"
#include "game/frame/IStatsManager.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace Pickupables {
class PickupableItem;
}

namespace Passengers {

class Passenger;
class PassengerAI;

namespace ItemHits {

/// Knock-out time of every hit an item gives.
inline constexpr float kKnockoutTime = 0.5f;

/// knockPower × (forward + up) of the holder, not normalised.
engine::Vector3 SwingForce(const engine::Transform& holder, float knockPower);
/// The horizontal unit direction from `source` to `target` times F, with half of F upward.
engine::Vector3 RadialForce(const engine::Vector3& source, const engine::Vector3& target, float strength);
/// A hit through the passenger's movement part (impulse, the items' knock-out time).
void Hit(PassengerAI& ai, const engine::Vector3& force);
/// A radial hit on the object when it carries a passenger movement part of its own.
void RadialHitIfPassenger(engine::GameObject& target, const engine::Vector3& source, float strength);
/// Radial hits on every collider of `mask` within `radius` whose own object is a passenger.
void RadialHitAround(const engine::Vector3& source, float radius, int mask, float strength);
/// A uniformly drawn launch vector in the given ranges, times `scale`.
engine::Vector3 LaunchImpulse(const engine::Vector3& min, const engine::Vector3& max, float scale);
/// The passenger on the collider's object or its nearest ancestor that has one.
Passenger* PassengerOf(const engine::Collider& c);
/// The explode sound at the drop, its particles handed to the bus it entered, the drop gone.
void Burst(Pickupables::PickupableItem& drop, engine::AudioSource* explodeSound, engine::ParticleSystem* particles);
/// Plays the source's clip once at a point with its volume (a sound that outlives its object).
void PlayAtPoint(engine::AudioSource* source, const engine::Vector3& at);
/// Reads a statistic and writes it back plus one, when the socket holds a service.
void Count(const std::shared_ptr<Stats::StatsManagerSocket>& socket, int (Stats::IStatsManager::*get)() const,
           void (Stats::IStatsManager::*set)(int));

}  // namespace ItemHits
}  // namespace Passengers
