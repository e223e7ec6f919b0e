#include "game/frame/BalanceManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/visitors/UpgradeLevelStrategy.h"

namespace Balance {

namespace {

// One growing value: a step, then no lower than its start and no higher than its maximum.
float Step(float current, float step, float initial, float max) {
    const float v = current + step;
    if (v < initial) return initial;
    if (v > max) return max;
    return v;
}

// Sudden rules may shorten the intervals as often as they like; a zero or negative interval
// would make the bus's shake and window-break loops fire every frame.
float ShortenInterval(float bound, float p) {
    return std::max(bound * (1.f - p), BalanceManager::kMinEventInterval);
}

void ReadFloat(const engine::Json& j, const char* key, float& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_number()) {
        engine::Debug::LogError(std::string("Balance value \"") + key + "\" is not a number");
        return;
    }
    out = j[key].get<float>();
}

}  // namespace

void from_json(const engine::Json& j, BalanceValues& v) {
    if (!j.is_object()) throw std::runtime_error("balance values are an object");
    ReadFloat(j, "initialAdditionalItemChance", v.initialAdditionalItemChance);
    ReadFloat(j, "additionalItemChanceIncrement", v.additionalItemChanceIncrement);
    ReadFloat(j, "maxAdditionalItemChance", v.maxAdditionalItemChance);
    ReadFloat(j, "initialValueablePickupableItemChance", v.initialValueablePickupableItemChance);
    ReadFloat(j, "valuablePickupableItemChanceIncrement", v.valuablePickupableItemChanceIncrement);
    ReadFloat(j, "maxValuablePickupableItemChance", v.maxValuablePickupableItemChance);
    ReadFloat(j, "initialAggressiveChance", v.initialAggressiveChance);
    ReadFloat(j, "aggressiveChanceIncrement", v.aggressiveChanceIncrement);
    ReadFloat(j, "maxAggressiveChance", v.maxAggressiveChance);
    ReadFloat(j, "initialBusSpeed", v.initialBusSpeed);
    ReadFloat(j, "busSpeedIncrement", v.busSpeedIncrement);
    ReadFloat(j, "maxBusSpeed", v.maxBusSpeed);
    if (j.contains("luckyCharmLevelStrategy") && j["luckyCharmLevelStrategy"].is_string())
        v.luckyCharmLevelStrategy = j["luckyCharmLevelStrategy"].get<std::string>();
    ReadFloat(j, "stinkyChance", v.stinkyChance);
    ReadFloat(j, "sandyChance", v.sandyChance);
    ReadFloat(j, "wetChance", v.wetChance);
    ReadFloat(j, "busRandomShakePassengersPercentageHit", v.busRandomShakePassengersPercentageHit);
    ReadFloat(j, "busRandomShakePassengersKnockoutTime", v.busRandomShakePassengersKnockoutTime);
    ReadFloat(j, "busRandomShakeMinInterval", v.busRandomShakeMinInterval);
    ReadFloat(j, "busRandomShakeMaxInterval", v.busRandomShakeMaxInterval);
    ReadFloat(j, "busWindowBreakMinInterval", v.busWindowBreakMinInterval);
    ReadFloat(j, "busWindowBreakMaxInterval", v.busWindowBreakMaxInterval);
}

void BalanceManager::SetValues(const BalanceValues& v) {
    initialAdditionalItemChance = v.initialAdditionalItemChance;
    additionalItemChanceIncrement = v.additionalItemChanceIncrement;
    maxAdditionalItemChance = v.maxAdditionalItemChance;
    initialValueablePickupableItemChance = v.initialValueablePickupableItemChance;
    valuablePickupableItemChanceIncrement = v.valuablePickupableItemChanceIncrement;
    maxValuablePickupableItemChance = v.maxValuablePickupableItemChance;
    initialAggressiveChance = v.initialAggressiveChance;
    aggressiveChanceIncrement = v.aggressiveChanceIncrement;
    maxAggressiveChance = v.maxAggressiveChance;
    initialBusSpeed = v.initialBusSpeed;
    busSpeedIncrement = v.busSpeedIncrement;
    maxBusSpeed = v.maxBusSpeed;
    if (!v.luckyCharmLevelStrategy.empty())
        luckyCharmLevelStrategy = engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(v.luckyCharmLevelStrategy);
    stinkyChance = v.stinkyChance;
    sandyChance = v.sandyChance;
    wetChance = v.wetChance;
    busRandomShakePassengersPercentageHit = v.busRandomShakePassengersPercentageHit;
    busRandomShakePassengersKnockoutTime = v.busRandomShakePassengersKnockoutTime;
    busRandomShakeMinInterval = v.busRandomShakeMinInterval;
    busRandomShakeMaxInterval = v.busRandomShakeMaxInterval;
    busWindowBreakMinInterval = v.busWindowBreakMinInterval;
    busWindowBreakMaxInterval = v.busWindowBreakMaxInterval;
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
    busRandomShakeMinInterval = ShortenInterval(busRandomShakeMinInterval, p);
    busRandomShakeMaxInterval = ShortenInterval(busRandomShakeMaxInterval, p);
}

void BalanceManager::IncreaseBusRandomShakeIntensityByPercentage(float p) {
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
