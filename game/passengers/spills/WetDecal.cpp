/*
 * Adds a slip to the slowing spill: a dry passenger becomes wet, is knocked forward and sets off
 * the disappearing animation.
 */
#include "game/passengers/spills/WetDecal.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"

namespace Utils {

using namespace engine;

namespace {
constexpr float kSlipKnockoutTime = 0.5f;
}

void WetDecal::OnTriggerEnter(Collider& other) {
    SpeedModifyingDecal::OnTriggerEnter(other);
    if (!npcsMask.Contains(other.gameObject().layer())) return;
    auto* p = other.gameObject().GetComponent<Passengers::Passenger>();
    // A passenger who is already wet is still slowed by the base call, but does not slip or use up
    // the spill.
    if (!p || p->IsWet()) return;
    p->SetWet();
    if (Passengers::PassengerAI* ai = p->aiController.get())
        ai->HandleGettingHit(p->transform().forward() * slipForce, kSlipKnockoutTime, ForceMode::Impulse);
    if (AudioSource* s = slipSound.get()) s->Play();
    // Set directly rather than through CleanDecal, so _isCleaned stays false and the cleaned sound
    // is not played.
    if (Animator* a = animator.get()) a->SetBool("Disappear", true);
}

}  // namespace Utils
