#pragma once
// The dropping kinds: once per decision period a drop by a chance that grows until it drops,
// and a drop at once whenever the holder is hit, until the drops run out.

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace engine {
class Transform;
}

namespace Passengers {

class DroppingAdditionalItem : public PassengerAdditionalItem {
public:
    engine::Prefab dropPrefab;
    int totalDrops = 0;

protected:
    int _dropsLeft = 0;

public:
    float makeDecisionCooldown = 0.f;

protected:
    double _lastDecisionTime = 0.0;
    float _dropChance = 0.f;

public:
    float initialDropChance = 0.f;
    float dropChanceIncrement = 0.f;
    engine::Ref<engine::Transform> dropAppearLocation;

    int DropsLeft() const { return _dropsLeft; }
    float DropChance() const { return _dropChance; }

    void Start() override;
    void Update() override;
    void Activate() override;
    void Deactivate(bool fully) override;

protected:
    /// Whether decisions pause while the holder flies as a ragdoll.
    virtual bool PausesWhileFlying() const { return false; }
    /// What the kind adds to a drop, after the drop object is made.
    virtual void OnDropped(engine::GameObject&) {}

private:
    engine::Routine EndDropNextFrame();
};

}  // namespace Passengers
