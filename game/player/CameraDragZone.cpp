/*
 * Turns pixel movement into body yaw and camera pitch. Pointer drags pass through Drag and are
 * smoothed by tweens, while the captured mouse and the stick are gathered in Update and applied at
 * once. Both routes end in Turn, which stops the running tweens before it sets new angles.
 */
#include "game/player/CameraDragZone.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Cursor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventData.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"

namespace Player {

bool CameraDragZone::Blocked() { return Menus::PauseMenu::IsPaused || GameEnd::GameEndManager::IsGameEnd; }

void CameraDragZone::OnPointerDown(engine::PointerEventData&) {
    if (canRotate && !Blocked()) isDragging = true;
}

// Has no guard, so a release during a pause still ends the drag.
void CameraDragZone::OnPointerUp(engine::PointerEventData&) { isDragging = false; }

void CameraDragZone::OnDrag(engine::PointerEventData& e) {
    if (!isDragging) return;
    Drag(e.delta);
}

void CameraDragZone::Drag(engine::Vector2 delta) {
    // Checked on each step as well, since a pause or the game's end can come in the middle of a
    // drag.
    if (!canRotate || Blocked()) return;
    Turn(delta, true);
}

void CameraDragZone::Turn(engine::Vector2 delta, bool smooth) {
    auto* body = playerTransform.get();
    auto* cam = cameraTransform.get();
    if (!body || !cam) return;
    const float yaw = body->eulerAngles().y + delta.x * sensitivity;
    float pitch = cam->localEulerAngles().x;
    // The pitch is made signed before clamping: 350 becomes -10, and a drag of 20 pixels up at 0.5
    // gives -20. Left at 350, it would be clamped to the upper limit.
    if (pitch > 180.f) pitch -= 360.f;
    pitch = engine::Mathf::Clamp(pitch - delta.y * sensitivity, minVertical, maxVertical);
    playerTween.Kill(false);
    cameraTween.Kill(false);
    if (!smooth) {
        body->SetEulerAngles(engine::Vector3(0.f, yaw, 0.f));
        cam->SetLocalEulerAngles(engine::Vector3(pitch, 0.f, 0.f));
        return;
    }
    playerTween = engine::Tweens::Rotate(body, engine::Vector3(0.f, yaw, 0.f), 0.15f).SetEase(engine::Ease::OutQuad);
    cameraTween = engine::Tweens::LocalRotate(cam, engine::Vector3(pitch, 0.f, 0.f), 0.15f).SetEase(engine::Ease::OutQuad);
}

void CameraDragZone::OnEnable() {
    for (auto* ref : {&lookAction, &lookStickAction})
        if (*ref) (*ref)->Enable();
}

// The locked mouse and the right stick turn like a drag on the screen, at once: they report
// every frame, and a short tween restarted each frame would swallow most of the movement.
void CameraDragZone::Update() {
    if (!canRotate || Blocked()) return;
    engine::Vector2 d(0.f);
    if (lookAction && engine::Cursor::locked()) d += lookAction->ReadValue<engine::Vector2>();
    // The mouse already reports a distance, but the stick reports a position and needs the frame
    // time. Full deflection for 1/60 s is 6 pixels, or 3 degrees at 0.5 per pixel.
    if (lookStickAction) d += lookStickAction->ReadValue<engine::Vector2>() * stickPixelsPerSecond * engine::Time::unscaledDeltaTime;
    if (d != engine::Vector2(0.f)) Turn(d, false);
}

}  // namespace Player
