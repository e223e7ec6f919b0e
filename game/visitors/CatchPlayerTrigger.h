#pragma once
// The catch: a trigger on the chasing inspector. When it touches the player, the player's view
// goes to the inspector's caught camera, the player is switched off and the inspector carries
// the view to a door and throws it out; a second later the shift is lost.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IGameEndManager.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class VirtualCamera;
}  // namespace engine

namespace Controllers {

class ControllerAI;

class CatchPlayerTrigger : public engine::Component {
public:
    std::shared_ptr<ControllerManagerSocket> controllerManagerSocket;
    engine::Ref<ControllerAI> aiController;
    engine::LayerMask playerMask;
    /// The caught player's view, a child of the inspector.
    engine::Ref<engine::VirtualCamera> caughtVirtualCamera;
    /// Kinematic and without gravity until the throw.
    engine::Ref<engine::Rigidbody> caughtCameraRb;
    /// Off until the throw.
    engine::Ref<engine::Collider> caughtCameraCollider;
    float kickedOutForce = 4.f;
    std::shared_ptr<GameEnd::GameEndManagerSocket> gameEndManagerSocket;

    /// The priority that puts the caught view above every other virtual camera.
    static constexpr int kCaughtPriority = 5;

    void OnTriggerEnter(engine::Collider& other) override;
    /// Switches off every component of the player object that is not part of its body, and
    /// every child of the main camera (the hands and what they hold).
    void DisablePlayer(engine::GameObject& player);
    /// The throw of the caught view.
    void DetachCamera();
};

}  // namespace Controllers
