#pragma once
// A bundle of banknotes with its total printed on it.

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/Bill.h"
#include "game/passengers/PassengerItem.h"

namespace engine {
class Label;
}

namespace Passengers {

class CashUnit : public PassengerItem {
public:
    engine::Ref<engine::Label> valueTMP;

private:
    Player::BillList _bills;

public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override { r.Need("valueTMP", valueTMP); }
    const Player::BillList& Bills() const { return _bills; }
    void SetBills(Player::BillList bills) { _bills = std::move(bills); }

    /// The sum of the banknotes' values.
    int TotalCashNumber() const { return GetTotalValue(); }
    int GetTotalValue() const { return Player::TotalOf(_bills); }
    /// The label shows `value` as a plain number.
    void RenderValue(int value);

    void HideItem(std::function<void()> callback = {}, bool immediately = false) override;
    void RenderItem(std::function<void()> callback = {}) override;
    /// Writes the label; takes the place of the takeable item's start step.
    void Start() override;
};

}  // namespace Passengers
