/*
 * Forwards the static physics calls to the PhysicsSystem of the current world and keeps no state
 * of its own, so switching worlds also switches the settings and results seen here. The query
 * variants differ mainly in where the hits go: into a returned vector, into the caller's vector or
 * hit record, or nowhere when just a yes or no is wanted.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsSystem& Sys() { return World::Current().GetSystem<PhysicsSystem>(); }
}  // namespace

Vector3 Physics::gravity() { return Sys().gravity(); }
void Physics::SetGravity(const Vector3& g) { Sys().SetGravity(g); }
bool Physics::queriesHitTriggers() { return Sys().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { Sys().SetQueriesHitTriggers(on); }
// The system stores which layers do collide, the opposite sense to this call, so the flag is
// inverted here and the answer is inverted back in GetIgnoreLayerCollision.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Sys().SetLayersCollide(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Sys().LayersCollide(a, b); }

// Goes through lookups that may yield null instead of Sys(), so asking for the cause does not
// create a physics system. With no world or no system there is no exit being reported, hence
// Separated.
TriggerExitCause Physics::triggerExitCause() {
    World* w = World::TryCurrent();
    auto* sys = w ? w->FindSystem<PhysicsSystem>() : nullptr;
    return sys ? sys->exitCause() : TriggerExitCause::Separated;
}

void Physics::SyncTransforms() { Sys().Prepare(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // A null hit pointer asks only whether something was hit.
    return Sys().Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return Sys().Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Sys().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    Sys().RaycastAll(origin, direction, maxDistance, layerMask, q, out);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    // Unpacks the ray and calls the overload above, so both forms share one path.
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The caller's vector goes straight to the system, so keeping it between calls lets its
    // storage be reused.
    return Sys().RaycastAll(origin, direction, maxDistance, layerMask, q, results);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Sys().SphereCast(origin, radius, direction, maxDistance, layerMask, q, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    Sys().OverlapSphere(center, radius, layerMask, q, &out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction q) {
    return Sys().OverlapSphere(center, radius, layerMask, q, &results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q) {
    // No output list is passed: the returned count is enough, and one collider or more means the
    // sphere is touched.
    return Sys().OverlapSphere(center, radius, layerMask, q, nullptr) > 0;
}

}  // namespace engine
