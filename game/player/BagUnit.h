#pragma once
// The bag of banknotes on the bus: one pocket per denomination. It groups the pockets, switches
// their colliders and echoes every pocket's count report to the money service.

#include "engine/input/InputActionReference.h"
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frame/Bill.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace Player {

class BagPocket;
class DialogueController;
class HandController;

class BagUnit : public engine::Component {
public:
    /// The bag's mesh.
    engine::Ref<engine::MeshRenderer> bagRenderer;
    /// The bag's own collider: the drop target for bills held in the hand.
    engine::Ref<engine::BoxCollider> boxCollider;
    /// The pockets, in the order the handing states index them.
    std::vector<engine::Ref<BagPocket>> pockets;
    /// The on-screen bills panel (may be absent).
    engine::Ref<engine::GameObject> billsUI;
    /// Turns the camera back when the bag view ends.
    engine::Ref<DialogueController> dialogueController;
    /// A press of the main interaction with the hand cursor over a pocket holds on that pocket.
    engine::Ref<HandController> handController;
    engine::InputActionReference mainInteraction;
    int takeablesMask = ~0;
    float maxDistance = 10.f;
    /// Hidden once started, until a handing stage shows it.
    bool hideUntilHanding = false;

private:
    std::vector<engine::Ref<engine::Collider>> _colliders;

public:
    /// Raised with (bill, new count) whenever a pocket reports its count.
    engine::Event<const BillPtr&, int> OnBillsUpdated;

    engine::MeshRenderer* BagRenderer() const { return bagRenderer.get(); }
    engine::BoxCollider* BoxCollider() const { return boxCollider.get(); }
    void SetBoxCollider(engine::BoxCollider* c);

    /// Sets every pocket whose bill has an entry to that count; the others keep theirs.
    void SetBillsAmounts(const BillCounts& amounts);
    /// Sets the count of the first pocket of `bill`.
    void SetBillAmount(const BillPtr& bill, int count);
    /// Adds 1 to the first pocket of each bill's denomination, in order.
    void AddToPockets(const BillList& bills);
    /// The pockets' colliders on and off (not the bag's own).
    void TurnOnColliders();
    void TurnOffColliders();
    /// Blocks or allows taking bills from every pocket.
    void SetForbidPocketsInteraction(bool value);
    /// No effect.
    void TurnOnPocketsColliders() {}
    /// No effect.
    void TurnOffPocketsColliders() {}
    /// No effect.
    void TurnOnOulineOnMouseOver() {}
    /// No effect.
    void TurnOffOulineOnMouseOver() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    BagPocket* PocketOf(const BillPtr& bill) const;
    void HandlePocketUpdated(const BillPtr& bill, int count);
    void HandleMainPress(const engine::InputAction::CallbackContext& context);
    void HandleMainRelease(const engine::InputAction::CallbackContext& context);
    engine::Ref<BagPocket> heldPocket_;
};

}  // namespace Player
