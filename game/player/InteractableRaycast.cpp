/*
 * Turns what the camera looks at into icon, price and button states on the HUD, and into uses of
 * that object. Update keeps a fixed order: the F1 toggle, a fresh ray, the crosshair state with
 * its hold step, the grab button, and last a click. Interact relies on the target that the latest
 * ray left in interactableObject, while passenger1 outlives the ray that found it and drives the
 * grab button. Awake has to fill the sprite maps before a target is first shown.
 */
#include "game/player/InteractableRaycast.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/EventSystem.h"
#include "game/bus/BusUnit.h"
#include "game/frame/IInteractable.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/GrabManager.h"
#include "game/player/HandController.h"
#include "game/player/UIManager.h"

namespace Player {

namespace {
template <class T>
void SetComponentEnabled(const engine::Ref<T>& r, bool on) {
    if (auto* c = r.get()) c->SetEnabled(on);
}

// The interactable on an object: the first component that is one.
Frame::IInteractable* InteractableOn(engine::GameObject& go) {
    // A component already marked for destruction is passed over, so an object on its way out
    // cannot be used once more.
    for (auto& c : go.components())
        if (auto* i = dynamic_cast<Frame::IInteractable*>(c.get()); i && !c->destroyRequested()) return i;
    return nullptr;
}
}  // namespace

void InteractableRaycast::Awake() {
    baseTypeRows.clear();
    for (const TypeSprite& row : typesData) {
        // SpriteFor calls IsOfBaseType without testing it, and calling an empty std::function
        // throws, so rows without one are kept out here.
        if (row.UseBaseType && row.IsOfBaseType) baseTypeRows.push_back(row);
        // When a kind is listed twice, the later row overwrites the earlier one in the maps.
        typesSprites[row.ObjectType] = row.InteractSprite;
        typesOutlines[row.ObjectType] = row.EnableOutline;
        typesUseAdditionalKey[row.ObjectType] = row.UseAdditionalInteractKey;
    }
    currentObjTime = 0.f;
}

IMoneyManager* InteractableRaycast::Money() const {
    return engine::LiveInstance(moneyManagerSocket);
}

void InteractableRaycast::SetFill(float v) {
    if (auto* p = interactProgress.get()) p->SetFillAmount(v);
}

void InteractableRaycast::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) {
        if (!crosshairAndInteractImageDisabled) {
            // This has to run before the flag flips below, because DeactivateCrosshair leaves the
            // icon and the buttons alone once the hiding mode is on.
            DeactivateCrosshair(true);
            if (auto* c = crosshair.get()) c->gameObject().SetActive(false);
        } else if (auto* c = crosshair.get()) {
            c->gameObject().SetActive(true);
        }
        crosshairAndInteractImageDisabled = !crosshairAndInteractImageDisabled;
    }

    engine::GameObject* hitObject = nullptr;
    // Cleared before the cast, so a miss leaves no target from the frame before.
    interactableObject.reset();
    if (auto* cam = mainCamera.get()) {
        engine::RaycastHit hit;
        const engine::Transform& t = cam->transform();
        if (engine::Physics::Raycast(t.position(), t.forward(), hit, static_cast<float>(maxDistance), interactableLayer) &&
            hit.collider) {
            hitObject = &hit.collider->gameObject();
            interactableObject = InteractableOn(*hitObject);
        }
    }

    Frame::IInteractable* target = interactableObject.get();
    if (target && target->IsInteractable()) {
        // The set-up runs only when the crosshair was off or the object changed, which spares a
        // label update and perhaps a second ray while the aim rests on one thing.
        if (!isCrosshairActive || raycastedObj.get() != hitObject) {
            raycastedObj = hitObject;
            // typeid of the dereferenced pointer gives the run-time class, the same key that the
            // rows of the icon table use.
            currentType = std::type_index(typeid(*target));
            ActivateCrosshair();
        }
        if (!crosshairAndInteractImageDisabled) {
            if (target->IsHold()) HoldStep(*target);
            auto* icon = interactImage.get();
            // DeactivateCrosshair switches off the icon's whole object, but ActivateCrosshair
            // enables only its component, so the object is turned on again here.
            if (icon && !icon->gameObject().activeSelf()) {
                if (auto* hud = UIManager::instance.get()) hud->ShowInteractButton();
                icon->gameObject().SetActive(true);
            }
        }
    } else if (isCrosshairActive) {
        DeactivateCrosshair(true);
        interactableObject.reset();
    }
    UpdateGrabButton();
    if (interactAction && interactAction->WasPerformedThisFrame() && !ClickOnHudControl()) Interact();
}

// A click of the mouse on a HUD button (the pointer let go with Ctrl) is the button's, not a use
// of what the crosshair is on.
bool InteractableRaycast::ClickOnHudControl() const {
    // Only a mouse press that began this frame can belong to a HUD button; the action performed in
    // another way goes through.
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::PointerEventData* mouse = events ? events->pointer(engine::kMousePointerId) : nullptr;
    if (!mouse) return false;
    // A quick click may have closed the panel whose button it pressed before this runs (its press
    // and release came in one frame): what this frame's press met says so.
    const engine::GameObject* pressed = mouse->pointerPressRaycast.gameObject.get();
    // The unscaled time stays the same throughout a frame, so equality means that the click was
    // made in this one. The parent search lets a press on a button's label count for the button.
    if (mouse->clickTime == engine::Time::unscaledTime && pressed && !mouse->pointerPressRaycast.isPhysics &&
        pressed->GetComponentInParent<engine::Selectable>())
        return true;
    return OnHudControl(mouse->position);
}

bool InteractableRaycast::DoorsBlocked() const {
    const auto* bus = busUnit.get();
    return bus && bus->isBlock;
}

namespace {
// A passenger without a ragdoll controller counts as not ragdolled.
bool Ragdolled(const Passengers::Passenger& p) {
    const auto* r = p.ragdollController.get();
    return r && r->RagdollEnabled();
}
}  // namespace

// The button follows the ragdolled passenger under the aim, and stays while one is held.
void InteractableRaycast::UpdateGrabButton() {
    auto* hud = UIManager::instance.get();
    if (!hud) return;
    const auto* p = passenger1.get();
    const auto* grab = grabManager.get();
    // Blocked doors work like having no passenger: with nothing held the button goes, but during a
    // grab it stays, so the player can still let go.
    if (p && Ragdolled(*p) && !DoorsBlocked()) hud->ShowGrabButton();
    else if (!grab || !grab->isGrabbing) hud->HideGrabButton();
}

void InteractableRaycast::GrabButtonClicked() {
    Passengers::Passenger* p = passenger1.get();
    // The ragdoll state is tested again because the passenger may have got up since the button
    // appeared.
    if (!p || !Ragdolled(*p)) return;
    if (GrabManager* grab = grabManager.get()) grab->ToggleGrab(p);
}

void InteractableRaycast::ActivateCrosshair() {
    // Set in the hiding mode too, so that Update still notices when the aim leaves the object.
    isCrosshairActive = true;
    if (crosshairAndInteractImageDisabled) return;
    SetComponentEnabled(interactImage, true);
    if (auto* hud = UIManager::instance.get()) hud->ShowInteractButton();
    Frame::IInteractable* target = interactableObject.get();
    // A free object shows no price, not the price of the last one aimed at.
    if (auto* l = interactCostTMP.get())
        l->SetText(target && target->InteractCost() > 0 ? engine::ToString(target->InteractCost()) : std::string());
    const std::string* sprite = target ? SpriteFor(*target) : nullptr;
    // Without a matching row the search for a passenger below is skipped as well.
    if (!sprite) return;
    if (auto* icon = interactImage.get()) icon->sprite = *sprite;
    if (*sprite != "GrabIcon") return;
    auto* cam = mainCamera.get();
    if (!cam) return;
    engine::RaycastHit hit;
    const engine::Transform& t = cam->transform();
    // This second ray meets only the ragdoll bones and reaches 6 units whatever maxDistance is. A
    // bone with no Passenger above it clears passenger1.
    if (engine::Physics::Raycast(t.position(), t.forward(), hit, 6.f, Layers::kRagdollBonesMask) && hit.collider) {
        passenger1 = hit.collider->GetComponentInParent<Passengers::Passenger>();
        const auto* p = passenger1.get();
        if (p && !DoorsBlocked())
            if (auto* hud = UIManager::instance.get()) hud->ShowGrabButton();
    }
}

// The aimed kind's own row, else the last base-kind row it derives from; none leaves the icon.
const std::string* InteractableRaycast::SpriteFor(const Frame::IInteractable& target) const {
    if (currentType)
        if (auto it = typesSprites.find(*currentType); it != typesSprites.end()) return &it->second;
    // Going backwards lets later rows win: with a row for a base kind followed by one for a kind
    // derived from it, a target deriving from both gets the second. The lookup with at() cannot
    // fail, as Awake entered every base row in typesSprites too.
    for (auto row = baseTypeRows.rbegin(); row != baseTypeRows.rend(); ++row)
        if (row->IsOfBaseType(target)) return &typesSprites.at(row->ObjectType);
    return nullptr;
}

void InteractableRaycast::DeactivateCrosshair(bool reset) {
    isCrosshairActive = false;
    // Entering the hiding mode has already cleared the hold time, and HoldStep does not run in it,
    // so no progress is left to reset.
    if (crosshairAndInteractImageDisabled) return;
    SetComponentEnabled(interactImage, false);
    if (!reset) return;
    currentObjTime = 0.f;
    SetFill(0.f);
    if (auto* icon = interactImage.get()) icon->gameObject().SetActive(false);
    if (auto* hud = UIManager::instance.get()) {
        hud->HideInteractButton();
        hud->HideGrabButton();
    }
}

// E, or the HUD's interact button held down, so that hold objects work on touch screens too.
bool InteractableRaycast::HoldHeld() const {
    if (engine::Input::GetKey(engine::KeyCode::E)) return true;
    const auto* hud = UIManager::instance.get();
    const auto* button = hud ? hud->interactButton.get() : nullptr;
    return button && button->isActiveAndEnabled() && button->IsPointerDown();
}

// The price is taken after the use, with no check first.
void InteractableRaycast::HoldStep(Frame::IInteractable& target) {
    // Letting go throws away all progress; a hold cannot be finished in parts.
    if (!HoldHeld()) {
        currentObjTime = 0.f;
        SetFill(0.f);
        return;
    }
    currentObjTime += engine::Time::deltaTime;
    const float holdTime = target.HoldTime();
    // Held for 0.5 s of 2 s, the ring shows 0.25. A hold time of zero would divide by zero, so it
    // shows a full ring, and the use follows in this same call.
    SetFill(holdTime > 0.f ? currentObjTime / holdTime : 1.f);
    if (currentObjTime < holdTime) return;
    // Read before the use, so that a use which changes the object's price does not change what is
    // charged.
    const int cost = target.InteractCost();
    target.Interact(&gameObject());
    if (auto* money = Money()) money->DeductAmountFromBag(cost);
    // A key kept down has to run through the whole hold time again before the next use.
    currentObjTime = 0.f;
    SetFill(0.f);
}

void InteractableRaycast::Interact() {
    if (Menus::PauseMenu::IsPaused) return;
    Frame::IInteractable* target = interactableObject.get();
    if (!target || target->IsHold() || !target->IsInteractable()) return;
    if (auto* sound = Utils::soundController::Instance.get()) sound->PlayClickButton();
    const int cost = target->InteractCost();
    IMoneyManager* money = Money();
    // With no money manager only free objects pass: a cost of 0 is accepted, a cost of 5 refused.
    const bool enough = money ? money->HasEnoughMoney(cost) : cost <= 0;
    if (!enough) {
        if (auto* a = interactionCostLabelAnimator.get()) a->SetTrigger("NotEnoughMoney");
        if (auto* s = notEnoughMoneySound.get()) s->Play();
        return;
    }
    target->Interact(&gameObject());
    // A second call before the next ray, such as a HUD click in the same frame, finds no target
    // and does nothing.
    interactableObject.reset();
}

void InteractableRaycast::OnEnable() {
    SetComponentEnabled(crosshair, true);
    if (interactAction) interactAction->Enable();
}

void InteractableRaycast::OnDisable() {
    isCrosshairActive = false;
    DeactivateCrosshair(false);
    SetComponentEnabled(crosshair, false);
    // DeactivateCrosshair returns early in the hiding mode and, without a reset, leaves the HUD
    // buttons as they are, so the icon and both buttons are switched off here.
    SetComponentEnabled(interactImage, false);
    if (auto* hud = UIManager::instance.get()) {
        hud->HideInteractButton();
        hud->HideGrabButton();
    }
}

}  // namespace Player
