#pragma once
// The releasing kinds: the first accepted hit on the holder lets the item loose as a drop at the
// item's pose; the holder then no longer counts as carrying that kind.

#include "engine/core/Prefab.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace Passengers {

class ReleasingAdditionalItem : public PassengerAdditionalItem {
public:
    engine::Prefab dropPrefab;

    void Start() override;
    void Activate() override;
    void Deactivate(bool fully) override;

protected:
    /// Destroys the item's object and makes the drop where it was; the drop, or none.
    engine::GameObject* Release();
};

}  // namespace Passengers
