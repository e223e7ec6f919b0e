#include "game/shop/ShopkeeperPresentation.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"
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
    const auto* passengers = passengersManagerSocket ? passengersManagerSocket->Instance.get() : nullptr;
    const auto* sellers = shopkeeperManagerSocket ? shopkeeperManagerSocket->Instance.get() : nullptr;
    return (passengers && passengers->HasActivePassenger()) || (sellers && sellers->ShopkeeperInInteraction());
}

void ShopkeeperMaterial::Start() {
    _mainCam = engine::Camera::main();
}

void ShopkeeperMaterial::StopMaterialRoutine() {
    if (_materialCoroutine) StopCoroutine(_materialCoroutine);
    if (_smoothTransparencyChangeCoroutine) StopCoroutine(_smoothTransparencyChangeCoroutine);
    _materialCoroutine = {};
    _smoothTransparencyChangeCoroutine = {};
}

void ShopkeeperMaterial::Update() {
    const Shopkeeper* s = regularController.get();
    if (s && s->InInteraction()) return;
    engine::Camera* cam = _mainCam.get();
    const bool close = cam && glm::length(cam->transform().position() - transform().position()) < hideDistance;
    if (PlayerInDialogue() && close) {
        if (!_changedMatToTranslucent) {
            StopMaterialRoutine();
            _materialCoroutine = StartCoroutine(ChangeMatToTranslucent());
            _changedMatToTranslucent = true;
        }
    } else if (_changedMatToTranslucent) {
        StopMaterialRoutine();
        _materialCoroutine = StartCoroutine(ChangeMatToDefault());
        _changedMatToTranslucent = false;
    }
}

engine::Routine ShopkeeperMaterial::ChangeMatToTranslucent() {
    for (const auto& ref : meshRenderers)
        if (engine::Renderer* r = ref.get(); r && translucentMat) r->SetSharedMaterial(translucentMat);
    const engine::Color base = translucentMat ? translucentMat->GetColor("_Color") : engine::Color(1.f, 1.f, 1.f, 1.f);
    co_await Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, maxTransparency, timeToTransparent, base);
}

engine::Routine ShopkeeperMaterial::ChangeMatToDefault() {
    const engine::Color base = translucentMat ? translucentMat->GetColor("_Color") : engine::Color(1.f, 1.f, 1.f, 1.f);
    co_await Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, 1.f, timeToOpaque, base);
    for (const auto& ref : meshRenderers)
        if (engine::Renderer* r = ref.get(); r && defaultMat) r->SetSharedMaterial(defaultMat);
}

}  // namespace Shopkeepers
