#pragma once
// How the seller looks and sounds: its animator (walking speed, wrapped hands), its sounds, and
// its see-through material while it stands close to the camera during a passenger dialogue.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Material;
class Renderer;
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

class ShopkeeperMaterial : public engine::Component {
public:
    std::shared_ptr<ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<Shopkeeper> regularController;

private:
    engine::Ref<engine::Camera> _mainCam;

public:
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::shared_ptr<const engine::Material> defaultMat;
    std::shared_ptr<const engine::Material> translucentMat;
    float timeToTransparent = 0.25f;
    float timeToOpaque = 0.25f;
    float maxTransparency = 0.3f;

private:
    engine::Coroutine _smoothTransparencyChangeCoroutine;
    bool _changedMatToTranslucent = false;
    engine::Coroutine _materialCoroutine;

public:
    float hideDistance = 1.5f;

    /// The player talks to a passenger or stands in this seller's shop.
    bool PlayerInDialogue() const;
    bool ChangedMatToTranslucent() const { return _changedMatToTranslucent; }

    void Start() override;
    void Update() override;

private:
    engine::Routine ChangeMatToTranslucent();
    engine::Routine ChangeMatToDefault();
    void StopMaterialRoutine();
};

}  // namespace Shopkeepers
