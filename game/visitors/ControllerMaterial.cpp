/*
 * Hands each update to the see-through base, except after a catch while the material is not
 * translucent, when it does nothing.
 */
#include "game/visitors/ControllerMaterial.h"

#include "game/visitors/Controller.h"

namespace Controllers {

void ControllerMaterial::Update() {
    Controller* body = regularController.get();
    if (body && body->CaughtPlayer()) {
        if (!_changedMatToTranslucent) return;
        SetMaterial(defaultMat);
        _changedMatToTranslucent = false;
    }
    SeeThroughMaterial::Update();
}

}  // namespace Controllers
