#pragma once
// The paper bag: it collects, as banknotes, the worth of the valuables picked up on the bus. It
// is shown with its total while the player deals with the travelling seller, and handing its
// content over moves the banknotes into the bag of banknotes.

#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/Bill.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Collider;
class Image;
class Label;
}  // namespace engine

namespace Player {

class HandController;

class KuliokUnit : public Frame::TakeableItem {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("col", col);
        r.Need("moneyAmountTMP", moneyAmountTMP);
        r.Need("handController", handController);
    }

    /// The paper bag's click target.
    engine::Ref<engine::Collider> col;

private:
    BillCounts _bills;

public:
    /// The total.
    engine::Ref<engine::Label> moneyAmountTMP;
    /// The money icon beside the total.
    engine::Ref<engine::Image> moneyIcon;
    /// The paper bag's main input action (its performed phase takes the content).
    engine::InputActionReference mainInteraction;
    /// The hand cursor; a take needs it to point at the paper bag.
    engine::Ref<HandController> handController;
    /// The scene's takeables layers and the reach of the pointer test.
    int takeablesMask = ~0;
    float maxDistance = 100.f;

    /// A new list of the distinct denominations held.
    BillList Bills() const;
    /// Counts each banknote in and redraws the total.
    void AddBills(const BillList& bills);
    /// A new list with one entry per banknote held, denomination by denomination.
    BillList GetBillsList() const;
    /// Empties the content and redraws.
    void ClearBills();
    /// Writes the total into the label.
    void RenderAmount();
    /// Writes "0" into the label without touching the content.
    void ResetAmountTMP();
    void TurnOnCollider();
    void TurnOffCollider();
    /// Shows or hides the paper bag with its total and icon.
    void ShowKuliok();
    void HideKuliok();
    /// The sum of value × count of the content.
    int TotalAmount() const { return TotalOf(_bills); }

    /// The main input action's handler: takes the content unless paused or empty.
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);
};

}  // namespace Player
