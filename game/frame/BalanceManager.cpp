/*
 * Holds the difficulty values of a running scene and changes them in two ways. Awake copies the
 * starting values of four of them into live ones, which then grow by fixed steps between their
 * start and maximum, so the starts must be set before it runs. The percentage methods instead
 * rescale the shake, window-break and passenger-state fields in place, so repeated calls compound.
 * The lucky charm strategy is added on reading and never stored in the live values.
 */
#include "game/frame/BalanceManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/frame/UpgradeLevelStrategy.h"

namespace Balance {

namespace {

// One growing value: a step, then no lower than its start and no higher than its maximum.
float Step(float current, float step, float initial, float max) {
    // From a start of 0.1 with step 0.25 and maximum 0.5, the value goes to 0.35, then to 0.5
    // instead of 0.6. The lower bound matters when the step is negative.
    const float v = current + step;
    if (v < initial) return initial;
    if (v > max) return max;
    return v;
}

// Sudden rules may shorten the intervals as often as they like; a zero or negative interval
// would make the bus's shake and window-break loops fire every frame.
float ShortenInterval(float bound, float p) {
    // A bound of 10 at 0.25 becomes 7.5, and at -0.25 it becomes 12.5. A share of 1 or more would
    // reach zero or below, so the minimum is returned.
    return std::max(bound * (1.f - p), BalanceManager::kMinEventInterval);
}

}  // namespace

void BalanceManager::SetValues(const BalanceValues& v) {
    static_cast<BalanceValues&>(*this) = v;
    // An empty path leaves the present strategy as it is; it does not remove it.
    if (!v.luckyCharmLevelStrategyPath.empty())
        luckyCharmLevelStrategy = engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(v.luckyCharmLevelStrategyPath);
}

void BalanceManager::Awake() {
    if (balanceManagerSocket) balanceManagerSocket->Instance = static_cast<IBalanceManager*>(this);
    _additionalItemChance = initialAdditionalItemChance;
    _valuablePickupableItemChance = initialValueablePickupableItemChance;
    _aggressiveChance = initialAggressiveChance;
    _busSpeed = initialBusSpeed;
}

float BalanceManager::ValuablePickupableItemChance() const {
    const float increase = luckyCharmLevelStrategy ? luckyCharmLevelStrategy->ValuablePickupableChanceIncrease() : 0.f;
    // The maximum limits only the stored chance: 0.3 at its cap plus an increase of 0.1 reads as
    // 0.4.
    return _valuablePickupableItemChance + increase;
}

float BalanceManager::ValuablePickupableItemCostMultiplier() const {
    return luckyCharmLevelStrategy ? luckyCharmLevelStrategy->ValuablePickupableCostMultiplier() : 1.f;
}

void BalanceManager::IncreaseAllChances() {
    IncreaseAdditionalItemChance();
    IncreaseValuablePickupableItemChance();
    IncreaseAggressiveChance();
    IncreaseBusSpeed();
}

void BalanceManager::IncreaseAdditionalItemChance() {
    _additionalItemChance =
        Step(_additionalItemChance, additionalItemChanceIncrement, initialAdditionalItemChance, maxAdditionalItemChance);
}

void BalanceManager::IncreaseValuablePickupableItemChance() {
    _valuablePickupableItemChance =
        Step(_valuablePickupableItemChance, valuablePickupableItemChanceIncrement, initialValueablePickupableItemChance,
             maxValuablePickupableItemChance);
}

void BalanceManager::IncreaseAggressiveChance() {
    _aggressiveChance = Step(_aggressiveChance, aggressiveChanceIncrement, initialAggressiveChance, maxAggressiveChance);
}

void BalanceManager::IncreaseBusSpeed() { _busSpeed = Step(_busSpeed, busSpeedIncrement, initialBusSpeed, maxBusSpeed); }

void BalanceManager::SetLuckyCharmLevelStrategy(std::shared_ptr<const Utils::LuckyCharmLevelStrategy> strategy) {
    luckyCharmLevelStrategy = std::move(strategy);
}

void BalanceManager::IncreaseBusRandomShakeFrequencyByPercentage(float p) {
    // Both ends shrink by the same share, so their order holds; at the minimum interval they may
    // become equal.
    busRandomShakeMinInterval = ShortenInterval(busRandomShakeMinInterval, p);
    busRandomShakeMaxInterval = ShortenInterval(busRandomShakeMaxInterval, p);
}

void BalanceManager::IncreaseBusRandomShakeIntensityByPercentage(float p) {
    // Two calls with 0.2 multiply by 1.2 twice, 1.44 in all.
    busRandomShakePassengersPercentageHit *= 1.f + p;
    busRandomShakePassengersKnockoutTime *= 1.f + p;
}

void BalanceManager::IncreaseBusWindowBreakFrequencyByPercentage(float p) {
    busWindowBreakMinInterval = ShortenInterval(busWindowBreakMinInterval, p);
    busWindowBreakMaxInterval = ShortenInterval(busWindowBreakMaxInterval, p);
}

void BalanceManager::IncreaseStinkyChanceByPercentage(float p) { stinkyChance *= 1.f + p; }
void BalanceManager::IncreaseSandyChanceByPercentage(float p) { sandyChance *= 1.f + p; }
void BalanceManager::IncreaseWetChanceByPercentage(float p) { wetChance *= 1.f + p; }

}  // namespace Balance
