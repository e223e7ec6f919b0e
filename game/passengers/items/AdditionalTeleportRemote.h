#pragma once
// The teleport remote: now and then its holder vanishes, with a sound and a flash, and turns up
// somewhere else on the bus floor.

#include "engine/core/Routine.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace engine {
class AudioSource;
}
namespace Passengers {
class PassengerAI;
class PassengerParticles;
}  // namespace Passengers

namespace Passengers::AdditionalItems {

class AdditionalTeleportRemote : public PassengerAdditionalItem {
public:
    engine::Ref<PassengerAI> aiController;
    engine::Ref<PassengerParticles> particlesController;

private:
    double _nextTeleportTime = 0.0;

public:
    float minTeleportInterval = 0.f;
    float maxTeleportInterval = 0.f;
    float teleportDelay = 0.f;
    engine::Ref<engine::AudioSource> teleportSound;

    double NextTeleportTime() const { return _nextTeleportTime; }

    void Start() override;
    void Update() override;
    void Activate() override;
    void Deactivate(bool fully) override;

private:
    engine::Routine Teleport(float delay);
};

class AdditionalTeleportRemoteFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};

}  // namespace Passengers::AdditionalItems
