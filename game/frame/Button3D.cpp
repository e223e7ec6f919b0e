/*
 * Turns the hand cursor's position and the main button into hover, hold and click. Update polls
 * the mouse each frame while HandleMainInteraction takes the same press from an input action; both
 * end in Hold and Click and share _isHeld, which decides whether a release counts.
 */
#include "game/frame/Button3D.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/frame/IHandController.h"
#include "game/frame/PauseMenu.h"

namespace Utils {

using namespace engine;

void Button3D::Awake() {
    _mainCam = Camera::main();
    if (Renderer* r = GetComponent<Renderer>()) _buttonMaterial = r->material();
    _handController = FindObjectOfType<Player::IHandController>();
    // Must follow the material lookup, since SetColor does nothing without a material.
    if (!enabled()) SetColor(disabledColor);
}

void Button3D::OnEnable() { SetColor(regularColor); }

void Button3D::OnDisable() { SetColor(disabledColor); }

void Button3D::Update() {
    if (!IsMouseOver()) {
        SetColor(regularColor);
        // Leaving the button drops the hold, so a press dragged off and back does not click on
        // release.
        _isHeld = false;
        SetAnimatorBool("IsHover", false);
        SetAnimatorBool("IsHold", false);
        return;
    }
    SetColor(hoverColor);
    SetAnimatorBool("IsHover", true);
    if (Input::GetMouseButtonDown(0)) Hold();
    if (Input::GetMouseButtonUp(0) && _isHeld) Click();
}

void Button3D::HandleMainInteraction(const InputAction::CallbackContext& context) {
    // The started phase is skipped because the hold begins at performed.
    if (context.started() || Menus::PauseMenu::IsPaused || !IsMouseOver()) return;
    if (context.performed()) Hold();
    else if (context.canceled() && _isHeld) Click();
}

void Button3D::Hold() {
    _isHeld = true;
    SetColor(holdColor);
    SetAnimatorBool("IsHold", true);
    SetAnimatorBool("IsHover", false);
}

void Button3D::Click() {
    if (OnButtonClicked.HasSubscribers()) OnButtonClicked.Raise();
    // Cleared once the subscribers have run, so they still see IsHeld() as true; a release then
    // reported by the other input path finds no hold and raises nothing.
    _isHeld = false;
    SetAnimatorBool("IsHold", false);
}

bool Button3D::IsMouseOver() {
    // A scene builds its camera together with its buttons; the camera counts as the main one
    // only once enabled, which may be after this button's creation.
    if (!_mainCam) _mainCam = Camera::main();
    return RayHitsObject(_mainCam.get(), _handController.get(), maxDistance, layerMask, gameObject());
}

// Looks through all hits, not just the nearest, so another collider in front does not block the
// button. Without a camera or a hand the answer is false.
bool Button3D::RayHitsObject(const Camera* camera, const Player::IHandController* hand, float maxDistance,
                             int layerMask, const GameObject& target) {
    if (!camera || !hand) return false;
    const Ray ray = camera->ScreenPointToRay(hand->Position());
    for (const RaycastHit& hit : Physics::RaycastAll(ray, maxDistance, layerMask))
        if (hit.collider && &hit.collider->gameObject() == &target) return true;
    return false;
}

void Button3D::SetColor(const Color& c) {
    if (_buttonMaterial) _buttonMaterial->SetColor(c);
}

void Button3D::SetAnimatorBool(const char* name, bool value) {
    if (Animator* a = animator.get()) a->SetBool(name, value);
}

}  // namespace Utils
