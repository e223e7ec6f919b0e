#pragma once
// The on-screen hand cursor of the serving states: it moves over the screen with the pointer
// axes while enabled (or sits under the finger on a touch screen), holds one kind of thing at a
// time, and the takeables ask whether it points at them.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "engine/locale/LocalizedString.h"
#include "game/frame/Bill.h"
#include "game/frame/IHandController.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Label;
class Transform;
}  // namespace engine

namespace Handing::Shop {
class IShopController;
}

namespace Player {

class CameraDragZone;
class DialogueController;

class HandController : public engine::Component, public IHandController {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("handObject", handObject);
    }

    /// Receives the releases of held things.
    engine::Ref<DialogueController> dialogueController;
    /// Receives the releases while the seller's shop is open.
    engine::Ref<Handing::Shop::IShopController> shopController;
    /// The look zone, which does not turn the view while a pass is in the hand.
    engine::Ref<CameraDragZone> lookZone;

private:
    engine::Vector2 position{0.f};

public:
    /// Pixels of cursor motion per unit of pointer axis.
    float handSensitivity = 1.f;
    /// The cursor picture, placed at the cursor position.
    engine::Ref<engine::Transform> handObject;
    /// The pointer drawn at the cursor, shown while the cursor is enabled.
    engine::Ref<engine::GameObject> cursorImage;

    // What the hand shows it holds.
    engine::Ref<engine::GameObject> billsObj;
    engine::Ref<engine::Label> billsValueTMP;
    engine::Ref<engine::Animator> billsAnimator;
    engine::Ref<engine::GameObject> ticketsObj;
    engine::Ref<engine::Label> ticketsValueTMP;
    engine::Ref<engine::Animator> ticketsAnimator;
    engine::Ref<engine::Image> posImage;
    engine::Ref<engine::Animator> posAnimator;
    /// The three travel-pass layouts: regular, extended, space.
    engine::Ref<engine::GameObject> travelPassObj;
    engine::Ref<engine::GameObject> travelPassExtendedObj;
    engine::Ref<engine::GameObject> travelPassSpaceObj;
    engine::Ref<engine::Label> travelPassNameTMP, travelPassExtendedNameTMP, travelPassSpaceNameTMP;
    engine::Ref<engine::Label> travelPassDobTMP, travelPassExtendedDobTMP, travelPassSpaceDobTMP;
    engine::Ref<engine::Image> travelPassPhotoImage, travelPassExtendedPhotoImage, travelPassSpacePhotoImage;
    engine::Ref<engine::Label> travelPassExpTMP, travelPassExtendedExpTMP, travelPassSpaceExpTMP;
    /// Sex and age group on the extended layout, passenger type on the space layout.
    engine::Ref<engine::Label> travelPassExtendedSexLocalizeEvent;
    engine::Ref<engine::Label> travelPassExtendedAgeGroupLocalizeEvent;
    engine::Ref<engine::Label> travelPassSpacePassengerTyoeLocalizeEvent;
    engine::Ref<engine::Animator> travelPassAnimator, travelPassExtendedAnimator, travelPassSpaceAnimator;
    engine::Ref<engine::Animator> magnifyingGlassAnimator;
    engine::Ref<engine::Transform> billToCheckRectTransform;
    engine::Ref<engine::Transform> fakeBillIconRectTransform;
    engine::Ref<engine::Image> sellableItemImage;
    engine::Ref<engine::Animator> sellableItemAnimator;
    engine::Ref<engine::Image> kuliokContentImage;
    engine::Ref<engine::Animator> kuliokContentAnimator;

    /// The colour a photo's picture is drawn in (photos are coloured placeholders); none draws
    /// it white.

    /// The release of what the hand holds: the main interaction's canceled phase.
    engine::InputActionReference mainInteraction;
    /// The on-screen control a touch of the cursor presses, so the touch acts as the main
    /// interaction (the control the main interaction is bound to for touch).
    std::string touchPressControl = "<Gamepad>/rightTrigger";

private:
    engine::Vector2 fakeBillIconPosition{0.f};
    BillList handBills;
    /// The goods kind in hand, as the goods type's number.
    int handSellableItemType = 0;
    bool holdingCash = false;
    bool holdingTicket = false;
    bool holdingPOS = false;
    bool holdingTravelPass = false;
    bool holdingMagnifyingGlass = false;
    bool holdingSellableItem = false;
    bool holdingKuliokContent = false;
    bool isCashFromPassenger = false;
    /// The finger that holds the cursor, or -1.
    int touchFinger_ = -1;

public:
    engine::Event<> OnAddCashToHand;
    engine::Event<> OnAddTicketsToHand;
    engine::Event<> OnAddPOSToHand;
    engine::Event<> OnAddTravelPassToHand;
    engine::Event<> OnAddMagnifyingGlassToHand;
    engine::Event<> OnAddSellableItemToHand;
    engine::Event<> OnAddKuliokContentToHand;

    /// The cursor's screen position in pixels, origin at the lower left.
    const engine::Vector2& Position() const override { return position; }
    engine::GameObject* TravelPassObj() const { return travelPassObj.get(); }
    engine::GameObject* TravelPassExtendedObj() const { return travelPassExtendedObj.get(); }
    engine::GameObject* TravelPassSpaceObj() const { return travelPassSpaceObj.get(); }
    engine::Animator* TravelPassAnimator() const { return travelPassAnimator.get(); }
    engine::Animator* TravelPassExtendedAnimator() const { return travelPassExtendedAnimator.get(); }
    engine::Animator* TravelPassSpaceAnimator() const { return travelPassSpaceAnimator.get(); }
    engine::Animator* MagnifyingGlassAnimator() const { return magnifyingGlassAnimator.get(); }
    const BillList& HandBills() const { return handBills; }
    int HandSellableItemType() const { return handSellableItemType; }
    bool HoldingCash() const { return holdingCash; }
    bool HoldingTicket() const { return holdingTicket; }
    bool HoldingPOS() const { return holdingPOS; }
    bool HoldingTravelPass() const { return holdingTravelPass; }
    bool HoldingMagnifyingGlass() const { return holdingMagnifyingGlass; }
    bool HoldingSellableItem() const { return holdingSellableItem; }
    bool HoldingKuliokContent() const { return holdingKuliokContent; }
    bool IsCashFromPassenger() const { return isCashFromPassenger; }
    void SetIsCashFromPassenger(bool value) { isCashFromPassenger = value; }
    bool HoldingAnything() const {
        return holdingCash || holdingTicket || holdingPOS || holdingTravelPass || holdingMagnifyingGlass ||
               holdingSellableItem || holdingKuliokContent;
    }
    bool CanHoldCash() const {
        return !(holdingTicket || holdingPOS || holdingTravelPass || holdingSellableItem || holdingKuliokContent ||
                 holdingMagnifyingGlass);
    }
    bool CanHoldTickets() const {
        return !(holdingCash || holdingPOS || holdingTravelPass || holdingSellableItem || holdingKuliokContent ||
                 holdingMagnifyingGlass);
    }
    bool CanHoldPOS() const {
        return !(holdingCash || holdingTicket || holdingTravelPass || holdingSellableItem || holdingKuliokContent ||
                 holdingMagnifyingGlass);
    }
    bool CanHoldTravelPass() const { return !HoldingAnything(); }
    bool CanHoldMagnifyingGlass() const {
        return !(holdingCash || holdingTicket || holdingPOS || holdingTravelPass || holdingSellableItem ||
                 holdingKuliokContent);
    }
    bool CanHoldSellableItem() const { return !HoldingAnything(); }

    void AddCashToHand(const BillList& bills);
    void AddTicketToHand();
    void AddPOSToHand();
    /// Fills and shows the layout the route selects (space, else extended, else regular).
    void AddTravelPassToHand(const std::string& fullName, const std::string& dateOfBirth, const std::string& photo,
                             const std::string& expireDate, const engine::LocalizedString& sex,
                             const engine::LocalizedString& ageGroup, const engine::LocalizedString& passengerType);
    void AddMagnifyingGlassToHand(bool isFake);
    void AddSellableItemToHand(int type);
    void AddKuliokContentToHand();
    /// Empties the hand; the travel pass and magnifying glass pictures stay.
    void ClearHand();
    void HideTravelPass();
    void HideMagnifyingGlass() { fakeBillIconPosition = engine::Vector2(0.f); }
    void SetSensitivity(float value) { handSensitivity = value; }
    /// Blends the cursor toward `target` over `duration` seconds.
    engine::Routine SetCursorPositionSmoothly(engine::Vector2 target, float duration);
    /// Puts the cursor at a screen point (scripted play and the touch cursor).
    void SetPosition(const engine::Vector2& at);

    /// The release: hands what is held to the dialogue, clears the hand and asks the passenger
    /// whether it is done.
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);
    void ReleaseToDialogue();

    void Start() override;
    void OnDestroy() override;
    /// Puts the cursor at the middle of the screen.
    void OnEnable() override;
    /// Clears the hand and gives the look and the joystick back.
    void OnDisable() override;
    /// Follows the pointer axes (or the finger) while the game is not paused.
    void Update() override;

private:
    void Place();
    void ClampToScreen();
    void FollowTouch();
};

/// Whether the hand cursor points at `target`: false while the cursor is absent or disabled or
/// lies on a HUD control (the press there is the control's); otherwise the 3D buttons' pointer
/// test from the main camera (a collider of `target` among the hits up to `maxDistance` on
/// `layerMask`).
bool IsHandPointerOver(const HandController* hand, const engine::GameObject& target, int layerMask, float maxDistance);

/// Whether a screen point lies on a HUD control: a button, the joystick or an on-screen control
/// (labels, pictures and the look zone are none). A press there belongs to the control, not to
/// what lies behind it in the world.
bool OnHudControl(const engine::Vector2& screenPoint);

}  // namespace Player
