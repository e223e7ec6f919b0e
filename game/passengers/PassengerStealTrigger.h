#pragma once
// A trigger around a passenger: when the player walks out of it in the dark, the passenger may
// take some money from the player's bag, now and then.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace Passengers {

class Passenger;

class PassengerStealTrigger : public engine::Component {
public:
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    engine::Ref<Passenger> passenger;
    engine::LayerMask playerMask;
    std::int32_t minAmountToSteal = 0;
    /// Excluded from the draw.
    std::int32_t maxAmountToSteal = 0;
    float stealCooldown = 0.f;

private:
    float _lastStealTime = 0.f;

public:
    engine::Ref<engine::AudioSource> stealSound;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("moneyManagerSocket", moneyManagerSocket);
        r.Need("passenger", passenger);
    }
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Passengers
