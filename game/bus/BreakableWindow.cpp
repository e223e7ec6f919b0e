/*
 * Runs one window through breaking, pulling and mending. BreakWindow swaps the material, starts
 * the hiss and the particles and empties the pull lists; from then on Update searches at intervals
 * and pulls every frame. A search adds what is new in its sphere to the pull lists, and the pull
 * methods push whatever is listed there. Interact leads to RepairWindow, which clears the broken
 * flag, and with it Update does nothing more.
 */
#include "game/bus/BreakableWindow.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/IConsumablesManager.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace Bus::Windows {

namespace {

constexpr float kPassengerKnockoutTime = 0.5f;

// Unit direction from one point to the other, so the pull is equally strong at any distance: from
// (0,0,0) to (0,3,4) the length is 5 and the result (0,0.6,0.8). Points closer than 1e-5 give a
// zero vector, which avoids a division by almost nothing and means no pull.
engine::Vector3 Towards(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : engine::Vector3(0.f);
}

bool Contains(const std::vector<engine::Ref<engine::Collider>>& list, const engine::Collider* c) {
    return std::any_of(list.begin(), list.end(), [c](const engine::Ref<engine::Collider>& r) { return r.get() == c; });
}

std::vector<engine::Ref<engine::Collider>> Refs(const std::vector<engine::Collider*>& found) {
    return {found.begin(), found.end()};
}

}  // namespace

void BreakableWindow::Start() {
    // A window built after the tape was bought mends with one press like the others.
    for (const auto* consumables : engine::FindObjectsOfType<Shop::Consumables::IConsumablesManager>())
        if (consumables->HasQuantumTape()) _isHold = false;
    // HoldTime reports this value, so it has to follow _isHold: the full repair time while holding
    // is needed, otherwise 0.
    _timeToRepair = _isHold ? timeToRepair : 0;
    // Remembered here because fades change the source's volume later and the full value could no
    // longer be read from it.
    if (auto* hiss = airHissSound.get()) _hissVolume = hiss->volume();
}

void BreakableWindow::Interact(engine::GameObject*) { RepairWindow(); }

void BreakableWindow::SetIsHold() {
    _isHold = true;
    _timeToRepair = timeToRepair;
}

void BreakableWindow::UnsetIsHold() {
    _isHold = false;
    _timeToRepair = 0;
}

void BreakableWindow::BreakWindow() {
    if (auto* r = meshRenderer.get()) r->SetSharedMaterial(brokenMaterial);
    _isBroken = true;
    _isInteractable = true;
    // Counting starts at the break, so the first search comes one interval later: broken at 10.0
    // with an interval of 0.5, nothing is searched until the first frame after 10.5.
    _checkForThingsTimer = engine::Time::time;
    // With the collider lists empty too, whatever is near counts as new, even if an earlier break
    // had already caught it.
    _passengersRagdolls.clear();
    _pickupablesRigidbodies.clear();
    _passengersColliders.clear();
    _pickupablesColliders.clear();
    FadeHiss(true, 0.25f);
    if (auto* p = airLeakParticles.get()) p->Play();
}

void BreakableWindow::RepairWindow() {
    if (auto* r = meshRenderer.get()) r->SetSharedMaterial(defaultMaterial);
    _isBroken = false;
    // The use is offered only between a break and its repair.
    _isInteractable = false;
    FadeHiss(false, 0.5f);
    if (auto* p = airLeakParticles.get()) p->Stop();
}

// A fade still running is cut off first, so a quick break and repair never leaves the hiss at
// the volume the cut-off fade had reached.
void BreakableWindow::FadeHiss(bool in, float duration) {
    engine::AudioSource* hiss = airHissSound.get();
    if (!hiss) return;
    // A negative volume means it was not read yet, as when the window breaks before Start has run.
    if (_hissVolume < 0.f) _hissVolume = hiss->volume();
    if (_hissFade) StopCoroutine(_hissFade);
    _hissFade = {};
    if (in) {
        // The cut-off fade may have left the source quieter, so the full volume is put back before
        // the hiss fades in.
        hiss->SetVolume(_hissVolume);
        _hissFade = StartCoroutine(Utils::StaticUtils::GraduallyStartAudio(airHissSound, duration));
    } else if (hiss->isPlaying()) {
        // A hiss that is not playing needs no fade out, and _hissFade then stays empty.
        _hissFade = StartCoroutine(Utils::StaticUtils::GraduallyStopAudio(airHissSound, duration));
    }
}

void BreakableWindow::Update() {
    if (!_isBroken) return;
    if (engine::Time::time - _checkForThingsTimer > checkForThingsInterval) {
        _checkForThingsTimer = engine::Time::time;
        SearchPassengers();
        SearchPickupables();
    }
    // The pulls run every frame on the lists as the last search left them, not only on frames that
    // search.
    PullPassengers();
    PullPickupables();
}

// Each passenger is hit and listed once per entry into the sphere: only colliders the last
// search did not find count.
void BreakableWindow::SearchPassengers() {
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapSphere(transform().position(), radiusToAttractPassengers, passengersMask.value);
    for (engine::Collider* c : found) {
        if (!c || Contains(_passengersColliders, c)) continue;
        // Looks up through the parents, so a collider on a child object still leads to its
        // passenger.
        auto* ai = c->gameObject().GetComponentInParent<Passengers::PassengerAI>();
        if (!ai) continue;
        _passengersRagdolls.emplace_back(ai->ragdollController.get());
        // The hit carries no push of its own; the movement comes from PullPassengers.
        ai->HandleGettingHit(engine::Vector3(0.f), kPassengerKnockoutTime, engine::ForceMode::Impulse);
    }
    // Replaces the whole list, so a collider that has left is forgotten and counts as new when it
    // returns. Colliders without a passenger are kept too and are skipped by the next search.
    _passengersColliders = Refs(found);
}

void BreakableWindow::SearchPickupables() {
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapSphere(transform().position(), radiusToAttractPickupables, pickupablesMask.value);
    for (engine::Collider* c : found) {
        if (!c || Contains(_pickupablesColliders, c)) continue;
        auto* pickup = c->gameObject().GetComponentInParent<Pickupables::PickupableItem>();
        if (!pickup) continue;
        // An item without a rigidbody leaves an empty entry, which PullPickupables passes over.
        _pickupablesRigidbodies.emplace_back(pickup->gameObject().GetComponent<engine::Rigidbody>());
    }
    _pickupablesColliders = Refs(found);
}

void BreakableWindow::PullPassengers() {
    const engine::Transform* to = attractLocation.get();
    // Without an attract location the passengers are drawn to the window itself.
    const engine::Vector3 target = to ? to->position() : transform().position();
    for (const auto& ref : _passengersRagdolls) {
        Passengers::PassengerRagdollController* ragdoll = ref.get();
        const engine::Transform* root = ragdoll ? ragdoll->RagdollRoot() : nullptr;
        if (!root) continue;
        ragdoll->ApplyForceToRagdoll(Towards(root->position(), target) * attractForce, engine::ForceMode::Force);
    }
}

void BreakableWindow::PullPickupables() {
    // Loose items go to the window's own position even when an attract location is set.
    const engine::Vector3 window = transform().position();
    for (const auto& ref : _pickupablesRigidbodies)
        if (engine::Rigidbody* body = ref.get())
            body->AddForce(Towards(body->position(), window) * attractForce, engine::ForceMode::Force);
}

}  // namespace Bus::Windows
