#pragma once
// How the seller looks and sounds: its animator (walking speed, wrapped hands), its sounds, and
// its see-through material while it stands close to the camera during a passenger dialogue.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/SeeThroughMaterial.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Shopkeepers {

class Shopkeeper;
class ShopkeeperAI;

class ShopkeeperAnimations : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<ShopkeeperAI> aiController;
    engine::Ref<Shopkeeper> regularController;

    void WrapHands();
    void UnwrapHands();
    /// "Speed" is 0 while the shop is open, else the walking speed as it is.
    void Update() override;
};

class ShopkeeperSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> stepSound;

private:
    float _defaultStepVolume = 1.f;

public:
    float stepMinPitch = 0.9f;
    float stepMaxPitch = 1.1f;
    float stepVolumeRange = 0.1f;
    engine::Ref<engine::AudioSource> interactSound;
    engine::Ref<engine::AudioSource> hmmSound;
    engine::Ref<engine::AudioSource> shrinkSound;

    void Awake() override;
    void Start() override;
    /// An animation event on the walking clip.
    void PlayStepSound();
    void PlayInteractSound();
    void PlayHmmSound();
    void PlayShrinkSound();
};

class ShopkeeperMaterial : public Frame::SeeThroughMaterial {
public:
    engine::Ref<Shopkeeper> regularController;

    ShopkeeperMaterial() : SeeThroughMaterial(0.25f, 0.3f, 1.5f) {}
    /// The player talks to a passenger or stands in this seller's shop.
    bool PlayerInDialogue() const override;
    /// Nothing changes while the shop is open with this seller.
    void Update() override;
};

}  // namespace Shopkeepers
