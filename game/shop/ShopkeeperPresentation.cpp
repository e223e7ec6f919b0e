/*
 * Feeds the seller's animator from its AI, plays its sounds on request and makes its see-through
 * material respect the shop's own conversations. Step sounds come from an animation event that
 * Awake registers, and they vary around the volume Start reads from the audio source; the other
 * sounds wait for a direct call.
 */
#include "game/shop/ShopkeeperPresentation.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperAI.h"

namespace Shopkeepers {

void ShopkeeperAnimations::WrapHands() {
    if (auto* a = animator.get()) a->SetBool("IsWrapped", true);
}

void ShopkeeperAnimations::UnwrapHands() {
    if (auto* a = animator.get()) a->SetBool("IsWrapped", false);
}

void ShopkeeperAnimations::Update() {
    engine::Animator* a = animator.get();
    if (!a) return;
    const Shopkeeper* s = regularController.get();
    const ShopkeeperAI* ai = aiController.get();
    // A null regularController does not count as an interaction, so the AI's velocity still gets
    // through.
    a->SetFloat("Speed", (s && s->InInteraction()) || !ai ? 0.f : ai->GetVelocity());
}

void ShopkeeperSounds::Awake() {
    engine::AnimationEventReceiver::Of(gameObject()).Register("PlayStepSound", this, &ShopkeeperSounds::PlayStepSound);
}

void ShopkeeperSounds::Start() {
    if (auto* s = stepSound.get()) _defaultStepVolume = s->volume();
}

void ShopkeeperSounds::PlayStepSound() {
    engine::AudioSource* s = stepSound.get();
    if (!s) return;
    s->SetPitch(engine::Random::Range(stepMinPitch, stepMaxPitch));
    // The offset is added to the volume stored in Start, not to the current one, so steps do not
    // drift: with a default of 0.5 and a range of 0.1, volumes stay between 0.4 and 0.6.
    s->SetVolume(_defaultStepVolume + engine::Random::Range(-stepVolumeRange, stepVolumeRange));
    s->Play();
}

void ShopkeeperSounds::PlayInteractSound() {
    if (auto* s = interactSound.get()) s->Play();
}
void ShopkeeperSounds::PlayHmmSound() {
    if (auto* s = hmmSound.get()) s->Play();
}
void ShopkeeperSounds::PlayShrinkSound() {
    if (auto* s = shrinkSound.get()) s->Play();
}

bool ShopkeeperMaterial::PlayerInDialogue() const {
    const auto* sellers = engine::LiveInstance(shopkeeperManagerSocket);
    return SeeThroughMaterial::PlayerInDialogue() || (sellers && sellers->ShopkeeperInInteraction());
}

void ShopkeeperMaterial::Update() {
    const Shopkeeper* s = regularController.get();
    if (s && s->InInteraction()) return;
    SeeThroughMaterial::Update();
}

}  // namespace Shopkeepers
