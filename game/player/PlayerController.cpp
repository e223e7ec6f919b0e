/*
 * Turns stick or key input into character-controller motion once per frame, relative to the
 * camera's horizontal facing, and drives the footsteps and hand animation from the same direction.
 * Enabling or disabling the component also switches the camera controller and the on-screen
 * controls. Update works out direction, ground state, fall speed and walking speed in that order,
 * moves the body, and then applies the height lock. The locked height comes from the collision
 * callback that Awake subscribes and OnDestroy removes.
 */
#include "game/player/PlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Cursor.h"
#include "engine/ui/OnScreenStick.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/player/CameraController.h"
#include "game/player/HandsAnimations.h"

namespace Player {

namespace {
bool Stopped() { return Menus::PauseMenu::IsPaused || GameEnd::GameEndManager::IsGameEnd; }

// Renormalising after dropping the height keeps walking speed independent of camera pitch: (0,
// 0.6, 0.8) becomes (0, 0, 1). A vertical vector has no horizontal length left, so it yields zero
// instead of a division by zero.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len < 0.00001f ? engine::Vector3(0.f) : v / len;
}
}  // namespace

// Levels outside 1 to 4, including the default 0 for an unsaved level, keep the base speed. With
// walkSpeed 5, level 4 gives 6.
float PlayerController::SpeedMultiplier(int level) {
    switch (level) {
        case 1: return 1.2f;
        case 2: return 1.1f;
        case 3: return 1.1f;
        case 4: return 1.2f;
        default: return 1.f;
    }
}

void PlayerController::Awake() {
    controller = GetComponent<engine::CharacterController>();
    if (auto* c = controller.get())
        hitToken = c->colliderHit.AddFor(this, [this](const engine::ControllerColliderHit& h) { OnColliderHit(h); });
    if (auto* sc = stateController.get()) sc->OnStunnedState.Add(this, &PlayerController::ShowControls);
}

void PlayerController::OnDestroy() {
    // The handler is a lambda capturing this, so it is removed by the token saved in Awake.
    if (auto* c = controller.get()) c->colliderHit.Remove(hitToken);
    if (auto* sc = stateController.get()) sc->OnStunnedState.Remove(this, &PlayerController::ShowControls);
}

void PlayerController::ShowControls() {
    if (auto* ui = controlsUI.get()) ui->SetActive(true);
}

void PlayerController::OnEnable() {
    if (auto* cam = cameraController.get()) cam->SetEnabled(true);
    ShowControls();
    if (moveAction) moveAction->Enable();
}

void PlayerController::OnDisable() {
    if (auto* ui = controlsUI.get()) ui->SetActive(false);
    if (auto* cam = cameraController.get()) cam->SetEnabled(false);
    if (auto* hands = handsAnimations.get()) hands->UnsetEverything();
    // Update does not run while disabled, so the lock it applies each frame has to be released
    // here.
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

// The joystick, or the keys and the pad when the joystick is untouched; nothing while it is
// hidden (the serving views hide it).
engine::Vector2 PlayerController::ReadMove() const {
    auto* stick = joystick.get();
    if (!stick || !stick->gameObject().activeInHierarchy()) return engine::Vector2(0.f);
    engine::Vector2 v = stick->value();
    // The comparison is with exact zero, so even a slight deflection of the joystick overrides the
    // keys.
    if (v == engine::Vector2(0.f) && moveAction) v = moveAction->ReadValue<engine::Vector2>();
    return v;
}

float PlayerController::H() const { return ReadMove().x; }
float PlayerController::V() const { return ReadMove().y; }

void PlayerController::Update() {
    // The mouse turns the view while walking; menus and the pause panel get the pointer back.
    engine::Cursor::SetLockState(Stopped() ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    if (Stopped()) return;
    auto* body = controller.get();
    const float dt = engine::Time::deltaTime;

    const engine::Vector2 hv = ReadMove();
    engine::Vector3 dir(hv.x, 0.f, hv.y);
    // Only the direction survives: (0.3, 0.4) becomes (0.6, 0.8), so a half-pushed stick walks at
    // full speed and diagonals are no faster. Zero is kept apart because it cannot be normalised.
    moveDirection = glm::length(dir) > 0.00001f ? glm::normalize(dir) : engine::Vector3(0.f);

    const bool grounded = body && body->isGrounded();
    if (glm::length(moveDirection) > 0.1f && grounded) {
        if (!isFootstepPlaying) StartCoroutine(FootstepRoutine());
    } else {
        isFootstepPlaying = false;
    }

    // Resetting before gravity is added stops fall speed building up while standing, yet still
    // leaves a small downward push. At -9.81 and a 0.02 s frame it is about -0.196.
    if (grounded) velocityY = 0.f;
    velocityY += gravity * dt;

    currentSpeed = SpeedMultiplier(engine::Prefs::GetInt("ShopItem_2_Level", 0)) * walkSpeed;

    engine::Vector3 forward(0.f), right(0.f);
    if (auto* cam = camTransform.get()) {
        forward = Flat(cam->forward());
        right = Flat(cam->right());
    }
    // Fall speed is added after the multiplication by currentSpeed, so shop upgrades do not change
    // how fast the player falls.
    const engine::Vector3 motion =
        ((forward * moveDirection.z + right * moveDirection.x) * currentSpeed + engine::Vector3(0.f, velocityY, 0.f)) * dt;
    if (body) body->Move(motion);

    if (auto* hands = handsAnimations.get()) {
        if (moveDirection == engine::Vector3(0.f)) hands->UnsetEverything();
        else if (isRunning) hands->SetIsRunning();
        else hands->SetIsWalking();
    }

    // A floorYPos of -1 means no floor has been recorded yet. Once it is, this overrides whatever
    // height Move produced.
    if (isInLevel && floorYPos != -1.f) {
        engine::Vector3 p = transform().position();
        p.y = floorYPos;
        transform().SetPosition(p);
    }
}

// The first floor contact fixes the height for good.
void PlayerController::OnColliderHit(const engine::ControllerColliderHit& hit) {
    if (!isInLevel || floorYPos != -1.f || !hit.collider) return;
    // The mask holds one bit per layer, so layer 3 is tested against 8. The stored height is the
    // player's own position, not the contact point.
    if ((floorMask & (1 << hit.gameObject().layer())) != 0) floorYPos = transform().position().y;
}

engine::Routine PlayerController::FootstepRoutine() {
    isFootstepPlaying = true;
    while (isFootstepPlaying) {
        auto* body = controller.get();
        if (auto* audio = footstepAudio.get(); audio && body && body->isGrounded()) audio->Play();
        co_await engine::WaitForSeconds(footstepDelay);
    }
}

}  // namespace Player
