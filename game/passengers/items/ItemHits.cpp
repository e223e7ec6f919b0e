/*
 * Collects the hits, throws, sounds and counting that items have in common. A radial hit goes from
 * a sphere query to the AI on each object found, and its force, like that of a swing, reaches the
 * AI through Hit as an impulse with one shared knockout time. Burst and Count stand apart from the
 * hits: one ends a drop with its effects, the other raises a statistic.
 */
#include "game/passengers/items/ItemHits.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace Passengers::ItemHits {

using namespace engine;

// The sum is not normalized: with unit axes and a knockPower of 10 it is 10 forward and 10 up,
// about 14.1 in length.
Vector3 SwingForce(const Transform& holder, float knockPower) { return knockPower * (holder.forward() + holder.up()); }

// Distance does not weaken the push, and the lift is half the strength whatever the height
// difference. From (0, 0, 0) to (3, 0, 4) with strength 10, the direction is (0.6, 0, 0.8) and the
// force (6, 5, 8). When the points coincide only the lift is left, which avoids a division by
// zero.
Vector3 RadialForce(const Vector3& source, const Vector3& target, float strength) {
    const Vector3 delta = target - source;
    const float length = glm::length(delta);
    const Vector3 d = length > 1e-5f ? delta / length : Vector3(0.f);
    return Vector3(d.x * strength, 0.5f * strength, d.z * strength);
}

void Hit(PassengerAI& ai, const Vector3& force) { ai.HandleGettingHit(force, kKnockoutTime, ForceMode::Impulse); }

// Looks on the object itself and not its parents, unlike PassengerOf, so colliders on child
// objects bring no extra hits.
void RadialHitIfPassenger(GameObject& target, const Vector3& source, float strength) {
    if (auto* ai = target.GetComponent<PassengerAI>()) Hit(*ai, RadialForce(source, target.transform().position(), strength));
}

void RadialHitAround(const Vector3& source, float radius, int mask, float strength) {
    for (Collider* c : Physics::OverlapSphere(source, radius, mask))
        if (c) RadialHitIfPassenger(c->gameObject(), source, strength);
}

Vector3 LaunchImpulse(const Vector3& min, const Vector3& max, float scale) {
    return Vector3(Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)) * scale;
}

Passenger* PassengerOf(const Collider& c) { return c.gameObject().GetComponentInParent<Passenger>(); }

void PlayAtPoint(AudioSource* source, const Vector3& at) {
    if (source) AudioSource::PlayClipAtPoint(source->clip(), at, source->volume(), source->outputAudioMixerGroup);
}

// The sound plays at a point and the particles are moved to the bus or the world before the drop
// is destroyed, so neither depends on the drop afterwards.
void Burst(Pickupables::PickupableItem& drop, AudioSource* explodeSound, ParticleSystem* particles) {
    PlayAtPoint(explodeSound, drop.transform().position());
    if (particles) {
        particles->Play();
        // Without a bus the splash stays where it is in the world.
        particles->transform().SetParent(drop.BusTransform(), true);
    }
    Destroy(&drop.gameObject());
}

// The getter and setter must belong to the same counter; without a live manager nothing is
// counted.
void Count(const std::shared_ptr<Stats::StatsManagerSocket>& socket, int (Stats::IStatsManager::*get)() const,
           void (Stats::IStatsManager::*set)(int)) {
    Stats::IStatsManager* stats = engine::LiveInstance(socket);
    if (stats) (stats->*set)(Stats::Added((stats->*get)(), 1));
}

}  // namespace Passengers::ItemHits
