/*
 * Declares a component that is a set of references plus thin calls on them. The references are
 * public, so whoever builds the passenger fills them in, and the class adds no record of what is
 * playing. The two discontent effects can only be started here; the other effects have a Play and
 * a Stop.
 */
#pragma once
// A passenger's particle effects: one system per status mark, mood change, knock-out, carried
// valuable and teleport; an effect the template leaves unset does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
// The forward declaration is enough for the references below; the full type is needed just where
// the systems are really played, which keeps the particle header out of this one's includes.
class ParticleSystem;
}

namespace Passengers {

class PassengerParticles : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> decreaseDiscontentParticles;
    engine::Ref<engine::ParticleSystem> increaseDiscontentParticles;
    engine::Ref<engine::ParticleSystem> knockoutParticles;
    engine::Ref<engine::ParticleSystem> valuableItemParticles;
    engine::Ref<engine::ParticleSystem> stinkyParticles;
    engine::Ref<engine::ParticleSystem> sandyParticles;
    engine::Ref<engine::ParticleSystem> slipperyParticles;
    engine::Ref<engine::ParticleSystem> wetParticles;
    engine::Ref<engine::ParticleSystem> mouthwashedParticles;
    engine::Ref<engine::ParticleSystem> borschedParticles;
    engine::Ref<engine::ParticleSystem> teleportParticles;

    void PlayDecreaseDiscontentParticles();
    void PlayIncreaseDiscontentParticles();
    void PlayKnockoutParticles();
    void StopKnockoutParticles();
    void PlayValuableItemParticles();
    void StopValuableItemParticles();
    void PlayStinkyParticles();
    void StopStinkyParticles();
    void PlaySandyParticles();
    void StopSandyParticles();
    void PlaySlipperyParticles();
    void StopSlipperyParticles();
    void PlayWetParticles();
    void StopWetParticles();
    void PlayMouthwashedParticles();
    void StopMouthwashedParticles();
    void PlayBorschedParticles();
    void StopBorschedParticles();
    void PlayTeleportParticles();
    void StopTeleportParticles();
};

}  // namespace Passengers
