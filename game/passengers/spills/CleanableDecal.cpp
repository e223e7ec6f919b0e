/*
 * Runs a spill from its appearance to its removal. Start plays the opening effects and hangs the
 * burst particles on the bus. Mop contact adds up in OnTriggerStay until CleanDecal sets
 * _isCleaned and starts the disappearing animation, whose event then calls Disappear to destroy
 * the object. Once set, _isCleaned stops both wiping and squelching.
 */
#include "game/passengers/spills/CleanableDecal.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/bus/BusUnit.h"

namespace Utils {

using namespace engine;

void CleanableDecal::Awake() {
    if (Animator* a = animator.get()) {
        // The events arrive at the animator's object, which may differ from this one, so the
        // handlers are registered there. The names must match those in the animation.
        AnimationEventReceiver& r = AnimationEventReceiver::Of(a->gameObject());
        r.Register("PlayCleanSound", this, &CleanableDecal::PlayCleanSound);
        r.Register("Disappear", this, &CleanableDecal::Disappear);
    }
}

void CleanableDecal::Start() {
    if (Bus::BusUnit* bus = gameObject().world().FindObjectOfType<Bus::BusUnit>()) _busTransform = &bus->transform();
    _walkSoundCooldownTimer = 0.0;
    if (ParticleSystem* idle = idleParticles.get()) idle->Play();
    if (AudioSource* s = appearSound.get()) AudioSource::PlayClipAtPoint(s->clip(), transform().position(), s->volume(), s->outputAudioMixerGroup);
    if (ParticleSystem* burst = appearParticles.get()) {
        burst->Play();
        Transform& t = burst->transform();
        if (Transform* bus = _busTransform.get()) t.SetParent(bus, true);
        // Read after the parent change, so x and z are relative to the bus when one was found, and
        // only the height is replaced.
        const Vector3 local = t.localPosition();
        t.SetLocalPosition(Vector3(local.x, busFloorHeight, local.z));
        t.SetLocalRotation(Quat::Euler(Vector3(0.f, static_cast<float>(Random::Range(0, 360)), 0.f)));
    }
}

void CleanableDecal::OnTriggerStay(Collider& other) {
    if (_isCleaned || !mopMask.Contains(other.gameObject().layer())) return;
    // The time is not reset when the mop leaves, so a spill can be wiped in several goes. With
    // steps of 0.02 s and a timeToClean of 1 s it takes about 50 steps of contact.
    _timeCleaned += Time::fixedDeltaTime;
    if (Animator* a = animator.get()) a->SetTrigger("Clean");
    if (_timeCleaned < timeToClean) return;
    CleanDecal();
    if (Stats::IStatsManager* stats = engine::LiveInstance(statsManagerSocket))
        stats->SetSpillsCleaned(Stats::Added(stats->SpillsCleaned(), 1));
}

void CleanableDecal::Squelch(Collider& other) {
    // Passengers and the player share one cooldown: a squelch at 10.0 s with a cooldown of 0.5 s
    // silences both until 10.5 s.
    if (_isCleaned || Time::time < _walkSoundCooldownTimer) return;
    const int layer = other.gameObject().layer();
    if (npcsMask.Contains(layer)) {
        if (AudioSource* s = walkSound.get()) s->Play();
        _walkSoundCooldownTimer = Time::time + walkSoundCooldown;
    }
    if (playerMask.Contains(layer)) {
        if (AudioSource* s = walkSound.get()) s->Play();
        _walkSoundCooldownTimer = Time::time + walkSoundCooldown;
    }
}

void CleanableDecal::CleanDecal() {
    if (Animator* a = animator.get()) a->SetBool("Disappear", true);
    if (AudioSource* s = cleanedSound.get()) s->Play();
    _isCleaned = true;
}

void CleanableDecal::PlayCleanSound() {
    if (AudioSource* s = cleanSound.get()) s->Play();
}

void CleanableDecal::Disappear() { Destroy(&gameObject()); }

}  // namespace Utils
