/*
 * Shows the banknotes' total on the label at start and passes hiding and rendering on to the
 * takeable item. SetBills does not touch the label, so later changes need a RenderValue call.
 */
#include "game/passengers/CashUnit.h"

#include <string>

#include "engine/ui/Label.h"

namespace Passengers {

void CashUnit::RenderValue(int value) {
    if (valueTMP) valueTMP->SetText(std::to_string(value));
}

void CashUnit::HideItem(std::function<void()> callback, bool immediately) {
    Frame::TakeableItem::HideItem(std::move(callback), immediately);
}

void CashUnit::RenderItem(std::function<void()> callback) { Frame::TakeableItem::RenderItem(std::move(callback)); }

void CashUnit::Start() { RenderValue(GetTotalValue()); }

}  // namespace Passengers
