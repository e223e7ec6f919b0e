/*
 * Turns a touch on the inspector's trigger into a capture. OnTriggerEnter takes away the player's
 * controls, raises the caught camera's priority, switches the player off and hands over to the
 * AI's HandleCatchingPlayer, which walks to a door. DetachCamera comes last, called through the
 * AI: it gives the camera to physics, throws it and schedules the end of the game.
 */
#include "game/visitors/CatchPlayerTrigger.h"

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/frame/GameManager.h"
#include "game/frame/StaticUtils.h"
#include "game/player/CameraDragZone.h"
#include "game/player/UIManager.h"
#include "game/visitors/ControllerAI.h"

namespace Controllers {

void CatchPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!playerMask.Contains(other.gameObject().layer())) return;
    Player::UIManager* hud = Player::UIManager::instance.get();
    if (hud) {
        hud->HideGrabButton();
        hud->HideJoytick();
    }
    if (Frame::GameManager* gm = Frame::GameManager::instance.get())
        if (Player::ICameraDragZone* zone = gm->tSCam.get()) zone->SetCanRotate(false);
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::CameraBrain* brain = cam->GetComponent<engine::CameraBrain>();
        if (!brain) brain = cam->gameObject().AddComponent<engine::CameraBrain>();
        brain->SetEnabled(true);
    }
    if (engine::VirtualCamera* v = caughtVirtualCamera.get()) v->priority = kCaughtPriority;
    DisablePlayer(other.gameObject());
    // The routine runs on the AI because this trigger's own object is switched off and on during
    // the visit.
    if (ControllerAI* ai = aiController.get()) ai->StartCoroutine(ai->HandleCatchingPlayer());
}

void CatchPlayerTrigger::DisablePlayer(engine::GameObject& player) {
    for (const auto& c : player.components()) {
        engine::Component* comp = c.get();
        // The body stays: the caught player still stands in the bus.
        if (dynamic_cast<engine::Transform*>(comp) || dynamic_cast<engine::Collider*>(comp) ||
            dynamic_cast<engine::Rigidbody*>(comp))
            continue;
        comp->SetEnabled(false);
    }
    // The child list is copied first, so switching objects off cannot disturb the loop.
    if (engine::Camera* cam = engine::Camera::main())
        for (engine::Transform* child : std::vector<engine::Transform*>(cam->transform().children()))
            child->gameObject().SetActive(false);
}

void CatchPlayerTrigger::DetachCamera() {
    engine::VirtualCamera* v = caughtVirtualCamera.get();
    if (!v) return;
    engine::Transform& cam = v->transform();
    cam.SetParent(nullptr, true);
    if (engine::Rigidbody* rb = caughtCameraRb.get()) {
        rb->SetUseGravity(true);
        // The body must stop being kinematic before the impulse below, since a kinematic body does
        // not respond to forces.
        rb->SetIsKinematic(false);
    }
    if (engine::Collider* c = caughtCameraCollider.get()) c->SetEnabled(true);
    ControllerAI* ai = aiController.get();
    const engine::Vector3 forward = ai ? ai->transform().forward() : transform().forward();
    if (engine::Rigidbody* rb = caughtCameraRb.get()) rb->AddForce(forward * kickedOutForce, engine::ForceMode::Impulse);
    // It looks back at the inspector while it flies.
    v->StartCoroutine(Utils::StaticUtils::RotateInDirection(&cam, -forward, 0.7f));
    // The delayed call holds its own copy of the socket and asks for the live manager only when it
    // fires, so it does not depend on this component still existing a second later.
    std::shared_ptr<GameEnd::GameEndManagerSocket> end = gameEndManagerSocket;
    engine::Tweens::DelayedCall(
        1.f, [end] {
            if (GameEnd::IGameEndManager* g = engine::LiveInstance(end)) g->EndGame(false, true);
        },
        true);
}

}  // namespace Controllers
