#pragma once
// The tuning values of one route scene that change while the shift goes on. The chances and the
// bus speed grow a step at every stop, each between its initial value and its maximum; the
// sudden rules raise or lower the others by percentages; the lucky charm adds to the valuable
// chance. The values start from the scene's initial values and are not saved.

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IBalanceManager.h"

namespace Balance {

/// The scene values of a BalanceManager, as a data asset (assets/data/balance/<name>.json).
struct BalanceValues {
    /// Least interval the sudden rules' percentages leave between two shakes or window breaks.
    static constexpr float kMinEventInterval = 0.1f;

    float initialAdditionalItemChance = 0.f, additionalItemChanceIncrement = 0.f, maxAdditionalItemChance = 0.f;
    float initialValueablePickupableItemChance = 0.f, valuablePickupableItemChanceIncrement = 0.f,
          maxValuablePickupableItemChance = 0.f;
    float initialAggressiveChance = 0.f, aggressiveChanceIncrement = 0.f, maxAggressiveChance = 0.f;
    float initialBusSpeed = 0.f, busSpeedIncrement = 0.f, maxBusSpeed = 0.f;
    /// Path of the first lucky-charm level asset ("luckyCharmLevelStrategy" in the data).
    std::string luckyCharmLevelStrategyPath;
    float stinkyChance = 0.f, sandyChance = 0.f, wetChance = 0.f;
    float busRandomShakePassengersPercentageHit = 0.f, busRandomShakePassengersKnockoutTime = 0.f;
    float busRandomShakeMinInterval = 0.f, busRandomShakeMaxInterval = 0.f;
    float busWindowBreakMinInterval = 0.f, busWindowBreakMaxInterval = 0.f;

    template <class F>
    void Fields(F& f) {
        constexpr double kAny = std::numeric_limits<double>::max();
        const engine::FieldSpec chance = engine::FieldRange(0, 1), step = engine::FieldRange(-1, 1),
                                positive = engine::FieldRange(0, kAny),
                                interval = engine::FieldRange(kMinEventInterval, kAny);
        f("initialAdditionalItemChance", initialAdditionalItemChance, chance);
        f("additionalItemChanceIncrement", additionalItemChanceIncrement, step);
        f("maxAdditionalItemChance", maxAdditionalItemChance, chance);
        f("initialValueablePickupableItemChance", initialValueablePickupableItemChance, chance);
        f("valuablePickupableItemChanceIncrement", valuablePickupableItemChanceIncrement, step);
        f("maxValuablePickupableItemChance", maxValuablePickupableItemChance, chance);
        f("initialAggressiveChance", initialAggressiveChance, chance);
        f("aggressiveChanceIncrement", aggressiveChanceIncrement, step);
        f("maxAggressiveChance", maxAggressiveChance, chance);
        f("initialBusSpeed", initialBusSpeed, positive);
        f("busSpeedIncrement", busSpeedIncrement);
        f("maxBusSpeed", maxBusSpeed, positive);
        f("luckyCharmLevelStrategy", luckyCharmLevelStrategyPath, engine::kOptionalField);
        f("stinkyChance", stinkyChance, chance);
        f("sandyChance", sandyChance, chance);
        f("wetChance", wetChance, chance);
        f("busRandomShakePassengersPercentageHit", busRandomShakePassengersPercentageHit, chance);
        f("busRandomShakePassengersKnockoutTime", busRandomShakePassengersKnockoutTime, positive);
        f("busRandomShakeMinInterval", busRandomShakeMinInterval, interval);
        f("busRandomShakeMaxInterval", busRandomShakeMaxInterval, interval);
        f("busWindowBreakMinInterval", busWindowBreakMinInterval, interval);
        f("busWindowBreakMaxInterval", busWindowBreakMaxInterval, interval);
    }
};

/// The values are its scene values, under the names the data uses.
class BalanceManager : public engine::Component, public IBalanceManager, public BalanceValues {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("balanceManagerSocket", balanceManagerSocket);
    }

    /// Its socket (set in the scene).
    std::shared_ptr<BalanceManagerSocket> balanceManagerSocket;

private:
    float _additionalItemChance = 0.f;
    float _valuablePickupableItemChance = 0.f;
    float _aggressiveChance = 0.f;
    float _busSpeed = 0.f;

public:
    /// The lucky-charm level in force.
    std::shared_ptr<const Utils::LuckyCharmLevelStrategy> luckyCharmLevelStrategy;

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
