#pragma once
// The tuning values of one route scene that change while the shift goes on. The chances and the
// bus speed grow a step at every stop, each between its initial value and its maximum; the
// sudden rules raise or lower the others by percentages; the lucky charm adds to the valuable
// chance. The values start from the scene's initial values and are not saved.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IBalanceManager.h"

namespace Balance {

/// The scene values of a BalanceManager, as a data asset (assets/data/balance/<name>.json).
struct BalanceValues {
    float initialAdditionalItemChance = 0.f, additionalItemChanceIncrement = 0.f, maxAdditionalItemChance = 0.f;
    float initialValueablePickupableItemChance = 0.f, valuablePickupableItemChanceIncrement = 0.f,
          maxValuablePickupableItemChance = 0.f;
    float initialAggressiveChance = 0.f, aggressiveChanceIncrement = 0.f, maxAggressiveChance = 0.f;
    float initialBusSpeed = 0.f, busSpeedIncrement = 0.f, maxBusSpeed = 0.f;
    /// Path of the first lucky-charm level asset.
    std::string luckyCharmLevelStrategy;
    float stinkyChance = 0.f, sandyChance = 0.f, wetChance = 0.f;
    float busRandomShakePassengersPercentageHit = 0.f, busRandomShakePassengersKnockoutTime = 0.f;
    float busRandomShakeMinInterval = 0.f, busRandomShakeMaxInterval = 0.f;
    float busWindowBreakMinInterval = 0.f, busWindowBreakMaxInterval = 0.f;
};

/// Reads every field; a missing or mistyped field keeps its default and is logged.
void from_json(const engine::Json& j, BalanceValues& v);

class BalanceManager : public engine::Component, public IBalanceManager {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("balanceManagerSocket", balanceManagerSocket);
    }

    /// Least interval the sudden rules' percentages leave between two shakes or window breaks.
    static constexpr float kMinEventInterval = 0.1f;

    /// Its socket (set in the scene).
    std::shared_ptr<BalanceManagerSocket> balanceManagerSocket;

    float initialAdditionalItemChance = 0.f;
    float additionalItemChanceIncrement = 0.f;
    float maxAdditionalItemChance = 0.f;

private:
    float _additionalItemChance = 0.f;

public:
    float initialValueablePickupableItemChance = 0.f;
    float valuablePickupableItemChanceIncrement = 0.f;
    float maxValuablePickupableItemChance = 0.f;

private:
    float _valuablePickupableItemChance = 0.f;

public:
    float initialAggressiveChance = 0.f;
    float aggressiveChanceIncrement = 0.f;
    float maxAggressiveChance = 0.f;

private:
    float _aggressiveChance = 0.f;

public:
    float initialBusSpeed = 0.f;
    float busSpeedIncrement = 0.f;
    float maxBusSpeed = 0.f;

private:
    float _busSpeed = 0.f;

public:
    /// The lucky-charm level in force.
    std::shared_ptr<const Utils::LuckyCharmLevelStrategy> luckyCharmLevelStrategy;
    float stinkyChance = 0.f;
    float sandyChance = 0.f;
    float wetChance = 0.f;
    float busRandomShakePassengersPercentageHit = 0.f;
    float busRandomShakePassengersKnockoutTime = 0.f;
    float busRandomShakeMinInterval = 0.f;
    float busRandomShakeMaxInterval = 0.f;
    float busWindowBreakMinInterval = 0.f;
    float busWindowBreakMaxInterval = 0.f;

    /// Copies the scene values of a data asset (the lucky-charm level is loaded by its path).
    void SetValues(const BalanceValues& v);

    // IBalanceManager.
    float AdditionalItemChance() const override { return _additionalItemChance; }
    float ValuablePickupableItemChance() const override;
    float ValuablePickupableItemCostMultiplier() const override;
    float AggressiveChance() const override { return _aggressiveChance; }
    float BusSpeed() const override { return _busSpeed; }
    float StinkyChance() const override { return stinkyChance; }
    float SandyChance() const override { return sandyChance; }
    float WetChance() const override { return wetChance; }
    std::shared_ptr<const Utils::LuckyCharmLevelStrategy> LuckyCharmLevelStrategy() const override {
        return luckyCharmLevelStrategy;
    }
    float BusRandomShakePassengersPercentageHit() const override { return busRandomShakePassengersPercentageHit; }
    float BusRandomShakePassengersKnockoutTime() const override { return busRandomShakePassengersKnockoutTime; }
    float BusRandomShakeMinInterval() const override { return busRandomShakeMinInterval; }
    float BusRandomShakeMaxInterval() const override { return busRandomShakeMaxInterval; }
    float BusWindowBreakMinInterval() const override { return busWindowBreakMinInterval; }
    float BusWindowBreakMaxInterval() const override { return busWindowBreakMaxInterval; }
    void IncreaseAllChances() override;
    void IncreaseAdditionalItemChance() override;
    void IncreaseValuablePickupableItemChance() override;
    void IncreaseAggressiveChance() override;
    void SetLuckyCharmLevelStrategy(std::shared_ptr<const Utils::LuckyCharmLevelStrategy> strategy) override;
    void IncreaseBusRandomShakeFrequencyByPercentage(float p) override;
    void IncreaseBusRandomShakeIntensityByPercentage(float p) override;
    void IncreaseBusWindowBreakFrequencyByPercentage(float p) override;
    void IncreaseStinkyChanceByPercentage(float p) override;
    void IncreaseSandyChanceByPercentage(float p) override;
    void IncreaseWetChanceByPercentage(float p) override;

    /// The same step for the bus speed alone.
    void IncreaseBusSpeed();
    /// Sets the current bus speed (the route driver's passenger draw does so).
    void SetBusSpeed(float speed) { _busSpeed = speed; }

    /// Registers in the socket and starts the four growing values at their initial values.
    void Awake() override;
};

}  // namespace Balance
