#pragma once
// Makes the ticket inspector see-through while it stands close to the camera during a
// dialogue, so that it does not hide the passenger being served.

#include "engine/core/Object.h"
#include "game/frame/SeeThroughMaterial.h"

namespace Controllers {

class Controller;

class ControllerMaterial : public Frame::SeeThroughMaterial {
public:
    engine::Ref<Controller> regularController;

    ControllerMaterial() : SeeThroughMaterial(0.3f, 0.25f, 2.f) {}
    /// Once the player is caught the inspector shows its own material at once.
    void Update() override;
};

}  // namespace Controllers
