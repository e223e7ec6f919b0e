#pragma once
// A spill on the bus floor: it squelches when people step on or off it, and the player wipes it
// away by holding the mop on it long enough, which counts in the lifetime statistics.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IStatsManager.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Utils {

class CleanableDecal : public engine::Component {
public:
    /// May be empty; then nothing is counted.
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    engine::LayerMask npcsMask;
    engine::LayerMask playerMask;
    engine::Ref<engine::AudioSource> walkSound;
    float walkSoundCooldown = 0.f;

protected:
    double _walkSoundCooldownTimer = 0.0;

public:
    engine::Ref<engine::ParticleSystem> appearParticles;
    engine::Ref<engine::ParticleSystem> idleParticles;
    engine::Ref<engine::AudioSource> appearSound;
    engine::LayerMask mopMask;
    float timeToClean = 0.f;

protected:
    float _timeCleaned = 0.f;

public:
    engine::Ref<engine::AudioSource> cleanSound;
    engine::Ref<engine::AudioSource> cleanedSound;
    engine::Ref<engine::Animator> animator;

protected:
    bool _isCleaned = false;
    engine::Ref<engine::Transform> _busTransform;

public:
    float busFloorHeight = 0.f;

    bool IsCleaned() const { return _isCleaned; }
    float TimeCleaned() const { return _timeCleaned; }

    /// Wipes the spill at once, without the statistic.
    void CleanDecal();
    /// Called by the mopping animation.
    void PlayCleanSound();
    /// Called at the end of the disappearing animation: destroys the spill.
    void Disappear();

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override { Squelch(other); }
    void OnTriggerExit(engine::Collider& other) override { Squelch(other); }

protected:
    void Squelch(engine::Collider& other);
};

}  // namespace Utils
