#pragma once
// The difficulty balance of a route scene, reached through its socket: the chances that decide
// what a new passenger is like, the bus speed, and the bus's random shakes and window breaks.

#include <memory>

#include "engine/core/Socket.h"

namespace Utils {
struct LuckyCharmLevelStrategy;
}

namespace Balance {

class IBalanceManager {
public:
    virtual ~IBalanceManager() = default;
    /// Chance that a new passenger carries an extra item.
    virtual float AdditionalItemChance() const = 0;
    /// Chance that a hit passenger drops a valuable, the lucky charm's increase included.
    virtual float ValuablePickupableItemChance() const = 0;
    /// The lucky charm's multiplier of a valuable's worth.
    virtual float ValuablePickupableItemCostMultiplier() const = 0;
    /// Chance that a new passenger turns aggressive.
    virtual float AggressiveChance() const = 0;
    virtual float BusSpeed() const = 0;
    virtual float StinkyChance() const = 0;
    virtual float SandyChance() const = 0;
    virtual float WetChance() const = 0;
    /// The lucky-charm level in force.
    virtual std::shared_ptr<const Utils::LuckyCharmLevelStrategy> LuckyCharmLevelStrategy() const = 0;
    /// Share of the passengers a random shake knocks down, and for how long.
    virtual float BusRandomShakePassengersPercentageHit() const = 0;
    virtual float BusRandomShakePassengersKnockoutTime() const = 0;
    /// Bounds of the random time between two shakes.
    virtual float BusRandomShakeMinInterval() const = 0;
    virtual float BusRandomShakeMaxInterval() const = 0;
    /// Bounds of the random time between two window breaks.
    virtual float BusWindowBreakMinInterval() const = 0;
    virtual float BusWindowBreakMaxInterval() const = 0;
    /// The per-stop step of the three growing chances and the bus speed.
    virtual void IncreaseAllChances() = 0;
    virtual void IncreaseAdditionalItemChance() = 0;
    virtual void IncreaseValuablePickupableItemChance() = 0;
    virtual void IncreaseAggressiveChance() = 0;
    /// Makes `strategy` the lucky-charm level in force.
    virtual void SetLuckyCharmLevelStrategy(std::shared_ptr<const Utils::LuckyCharmLevelStrategy> strategy) = 0;
    /// Both shake interval bounds become bound × (1 − p).
    virtual void IncreaseBusRandomShakeFrequencyByPercentage(float p) = 0;
    /// The shake's hit share and knock-down time each become value × (1 + p).
    virtual void IncreaseBusRandomShakeIntensityByPercentage(float p) = 0;
    /// Both window-break interval bounds become bound × (1 − p).
    virtual void IncreaseBusWindowBreakFrequencyByPercentage(float p) = 0;
    /// That chance becomes chance × (1 + p).
    virtual void IncreaseStinkyChanceByPercentage(float p) = 0;
    virtual void IncreaseSandyChanceByPercentage(float p) = 0;
    virtual void IncreaseWetChanceByPercentage(float p) = 0;
};

using BalanceManagerSocket = engine::Socket<IBalanceManager>;

}  // namespace Balance
