/*
 * Starts and stops a passenger's particle effects on request. Each method takes the raw pointer
 * out of its own reference and hands it to one of two file-local helpers, which do the null check
 * in one place and forward the call. Nothing here remembers which effect is running, so callers
 * must pair a Play with its Stop themselves. Effects of different kinds can run side by side,
 * because a method touches only its own reference.
 */
#include "game/passengers/PassengerParticles.h"

#include "engine/anim/ParticleSystem.h"

namespace Passengers {

namespace {
// A reference that yields null ends here as a no-op, so the methods below can pass get() on
// without a check of their own.
void Play(engine::ParticleSystem* p) {
    if (p) p->Play();
}
void Stop(engine::ParticleSystem* p) {
    if (p) p->Stop();
}
}  // namespace

void PassengerParticles::PlayDecreaseDiscontentParticles() { Play(decreaseDiscontentParticles.get()); }
void PassengerParticles::PlayIncreaseDiscontentParticles() { Play(increaseDiscontentParticles.get()); }
void PassengerParticles::PlayKnockoutParticles() { Play(knockoutParticles.get()); }
void PassengerParticles::StopKnockoutParticles() { Stop(knockoutParticles.get()); }
void PassengerParticles::PlayValuableItemParticles() { Play(valuableItemParticles.get()); }
void PassengerParticles::StopValuableItemParticles() { Stop(valuableItemParticles.get()); }
void PassengerParticles::PlayStinkyParticles() { Play(stinkyParticles.get()); }
void PassengerParticles::StopStinkyParticles() { Stop(stinkyParticles.get()); }
void PassengerParticles::PlaySandyParticles() { Play(sandyParticles.get()); }
void PassengerParticles::StopSandyParticles() { Stop(sandyParticles.get()); }
void PassengerParticles::PlaySlipperyParticles() { Play(slipperyParticles.get()); }
void PassengerParticles::StopSlipperyParticles() { Stop(slipperyParticles.get()); }
void PassengerParticles::PlayWetParticles() { Play(wetParticles.get()); }
void PassengerParticles::StopWetParticles() { Stop(wetParticles.get()); }
void PassengerParticles::PlayMouthwashedParticles() { Play(mouthwashedParticles.get()); }
void PassengerParticles::StopMouthwashedParticles() { Stop(mouthwashedParticles.get()); }
void PassengerParticles::PlayBorschedParticles() { Play(borschedParticles.get()); }
void PassengerParticles::StopBorschedParticles() { Stop(borschedParticles.get()); }
void PassengerParticles::PlayTeleportParticles() { Play(teleportParticles.get()); }
void PassengerParticles::StopTeleportParticles() { Stop(teleportParticles.get()); }

}  // namespace Passengers
