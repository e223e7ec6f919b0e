#include "game/visitors/ControllerMaterial.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"
#include "game/visitors/Controller.h"

namespace Controllers {

bool ControllerMaterial::PlayerInDialogue() const {
    Passengers::IPassengersManager* m = passengersManagerSocket ? passengersManagerSocket->Instance.get() : nullptr;
    return m && m->HasActivePassenger();
}

void ControllerMaterial::Start() { _mainCam = engine::Camera::main(); }

void ControllerMaterial::SetMaterial(const std::shared_ptr<const engine::Material>& m) {
    for (auto& r : meshRenderers)
        if (engine::Renderer* renderer = r.get()) renderer->SetSharedMaterial(m);
}

void ControllerMaterial::Update() {
    Controller* body = regularController.get();
    if (body && body->CaughtPlayer()) {
        if (!_changedMatToTranslucent) return;
        SetMaterial(defaultMat);
        _changedMatToTranslucent = false;
    }
    engine::Camera* cam = _mainCam.get();
    const bool close = cam && glm::length(transform().position() - cam->transform().position()) < hideDistance;
    if (PlayerInDialogue() && close) {
        if (!_changedMatToTranslucent) {
            if (_materialCoroutine) StopCoroutine(_materialCoroutine);
            _materialCoroutine = StartCoroutine(ChangeMatToTranslucent());
            _changedMatToTranslucent = true;
        }
        return;
    }
    if (_changedMatToTranslucent) {
        if (_materialCoroutine) StopCoroutine(_materialCoroutine);
        _materialCoroutine = StartCoroutine(ChangeMatToDefault());
        _changedMatToTranslucent = false;
    }
}

// The fade runs inside the material routine, so stopping that routine stops its fade too.
engine::Routine ControllerMaterial::ChangeMatToTranslucent() {
    SetMaterial(translucentMat);
    engine::Routine fade = Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, maxTransparency,
                                                                           timeToTransparent, engine::Color::white());
    co_await std::move(fade);
}

engine::Routine ControllerMaterial::ChangeMatToDefault() {
    engine::Routine fade =
        Utils::StaticUtils::ChangeRenderersTransparency(meshRenderers, 1.f, timeToOpaque, engine::Color::white());
    co_await std::move(fade);
    SetMaterial(defaultMat);
}

}  // namespace Controllers
