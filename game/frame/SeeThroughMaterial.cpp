/*
 * Swaps the renderers between the default and the translucent material and fades their alpha as a
 * dialogue near the object starts or ends. Update compares the wanted state with
 * _changedMatToTranslucent and, on a change, stops the running routine before it starts the
 * opposite one, so that two fades do not work on the same renderers at once.
 */
#include "game/frame/SeeThroughMaterial.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"

namespace Frame {

SeeThroughMaterial::SeeThroughMaterial(float fadeTime, float maxAlpha, float distance)
    : timeToTransparent(fadeTime), timeToOpaque(fadeTime), maxTransparency(maxAlpha), hideDistance(distance) {}

bool SeeThroughMaterial::PlayerInDialogue() const {
    // Without a live passengers manager there is no dialogue.
    const auto* passengers = engine::LiveInstance(passengersManagerSocket);
    return passengers && passengers->HasActivePassenger();
}

void SeeThroughMaterial::Start() { _mainCam = engine::Camera::main(); }

void SeeThroughMaterial::SetMaterial(const std::shared_ptr<const engine::Material>& m) {
    if (!m) return;
    for (const auto& ref : meshRenderers)
        if (engine::Renderer* r = ref.get()) r->SetSharedMaterial(m);
}

void SeeThroughMaterial::StopMaterialRoutine() {
    if (_materialCoroutine) StopCoroutine(_materialCoroutine);
    if (_smoothTransparencyChangeCoroutine) StopCoroutine(_smoothTransparencyChangeCoroutine);
    _materialCoroutine = {};
    _smoothTransparencyChangeCoroutine = {};
}

void SeeThroughMaterial::Update() {
    engine::Camera* cam = _mainCam.get();
    // With no camera this is false, so a translucent body fades back.
    const bool close = cam && glm::length(transform().position() - cam->transform().position()) < hideDistance;
    if (PlayerInDialogue() && close) {
        if (!_changedMatToTranslucent) {
            StopMaterialRoutine();
            _materialCoroutine = StartCoroutine(ChangeMatToTranslucent());
            // Set when the fade begins, not when it ends, so later frames do not restart it.
            _changedMatToTranslucent = true;
        }
    } else if (_changedMatToTranslucent) {
        StopMaterialRoutine();
        _materialCoroutine = StartCoroutine(ChangeMatToDefault());
        _changedMatToTranslucent = false;
    }
}

engine::Routine SeeThroughMaterial::ChangeMatToTranslucent() {
    SetMaterial(translucentMat);
    engine::Routine fade = Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, maxTransparency,
                                                                           timeToTransparent, engine::Color::white());
    co_await std::move(fade);
}

engine::Routine SeeThroughMaterial::ChangeMatToDefault() {
    engine::Routine fade =
        Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, 1.f, timeToOpaque, engine::Color::white());
    co_await std::move(fade);
    // Comes last so that the swap happens at full alpha; a routine stopped during the fade leaves
    // the translucent material on.
    SetMaterial(defaultMat);
}

}  // namespace Frame
