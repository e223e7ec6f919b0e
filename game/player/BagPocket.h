#pragma once
// One pocket of the bag of banknotes: the bills of one denomination. It shows its denomination
// and count, lets the player take bills out one at a time, and reports every change of its
// count so that the money service keeps the count of record.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/Bill.h"

namespace engine {
class Button;
class Collider;
class Label;
}  // namespace engine

namespace Player {

class BagPocket : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("billsAmountTMP", billsAmountTMP);
        r.Need("col", col);
    }

private:
    BillPtr bill;
    int _billsAmount = 0;

public:
    /// The count label (may be absent).
    engine::Ref<engine::Label> billsAmountTMP;
    /// The denomination label (may be absent).
    engine::Ref<engine::Label> denominationTMP;
    /// The pocket's button in the bills panel.
    engine::Ref<engine::Button> billButton;
    /// The pocket's click target in the 3D bag (may be absent).
    engine::Ref<engine::Collider> col;
    /// Raised with a one-bill list when a bill is taken out.
    engine::Event<const BillList&> ItemTaken;

private:
    bool _forbidInteraction = false;

public:
    /// Label colour while the pocket holds bills.
    engine::Color defaultTextColor = engine::Color::white();
    /// Label colour while it holds none.
    engine::Color noBillsTextColor = engine::Color::white();
    /// Least seconds of game time between two repeated takes.
    float takeMoneyCooldown = 0.f;

private:
    float _lastTimeMoneyTaken = 0.f;

public:
    /// Raised with (bill, new count) on every change of the count.
    engine::Event<const BillPtr&, int> OnBillsUpdated;

    const BillPtr& Bill() const { return bill; }
    void SetBill(BillPtr b);
    void SetForbidInteraction(bool value) { _forbidInteraction = value; }
    bool ForbidInteraction() const { return _forbidInteraction; }
    /// The bills in the pocket.
    int Amount() const { return _billsAmount; }

    /// Lowers the count by `n`; refuses (false, nothing changes) below 0.
    bool ReduceAmount(int n);
    /// Whether the count minus `n` is 0 or more.
    bool ReduceAmountCheck(int n) const;
    /// Raises the count (no lower bound).
    void AddAmount(int n);
    /// Sets the count (no lower bound).
    void SetAmount(int n);
    void TurnOnCollider();
    void TurnOffCollider();
    /// The pocket's button is usable exactly when the route earnings reach the bill's value.
    void CheckUIButton();
    /// Takes one bill (a click on the pocket).
    void TakeOneBill();
    /// Takes one bill, at most once per cooldown (a hold on the pocket).
    void TakeMultipleBills();

    void Start() override;

private:
    bool CanTake() const;
    void RenderDenomination();
    void RenderAmount();
    void Updated();
};

/// The touch area of a pocket: holding on it takes a bill at once and then every 0.3 s.
class HoldToTake : public engine::Component {
public:
    /// The pocket it serves.
    engine::Ref<BagPocket> bagPocket;

    /// Pointer down: start taking.
    void OnPointerDown();
    /// Pointer up: stop taking.
    void OnPointerUp();
    /// One take through the pocket's cooldown.
    void TakeBill();

private:
    engine::Routine TakeRepeatedly();
    engine::Coroutine routine_;
};

}  // namespace Player
