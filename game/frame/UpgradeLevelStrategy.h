#pragma once
// Upgrade levels sold by the travelling seller, as data assets (assets/data/goods/...). Each
// level has a price and a level number; a refinement adds what the level changes.

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace Utils {

/// One level of an upgrade.
struct UpgradeLevelStrategy {
    int price = 0;
    int levelNumber = 0;

    int Price() const { return price; }
    int LevelNumber() const { return levelNumber; }

    template <class F>
    void Fields(F& f) {
        f("price", price, engine::FieldRange(0, std::numeric_limits<int>::max()));
        f("levelNumber", levelNumber, engine::FieldRange(0, std::numeric_limits<int>::max()));
    }
};

/// One lucky-charm level: what it adds to the chance that a hit passenger drops a valuable,
/// and the multiplier of the valuable's worth.
struct LuckyCharmLevelStrategy : UpgradeLevelStrategy {
    float valuablePickupableChanceIncrease = 0.f;
    float valuablePickupableCostMultiplier = 1.f;

    float ValuablePickupableChanceIncrease() const { return valuablePickupableChanceIncrease; }
    float ValuablePickupableCostMultiplier() const { return valuablePickupableCostMultiplier; }

    template <class F>
    void Fields(F& f) {
        UpgradeLevelStrategy::Fields(f);
        f("valuablePickupableChanceIncrease", valuablePickupableChanceIncrease, engine::FieldRange(0, 1));
        f("valuablePickupableCostMultiplier", valuablePickupableCostMultiplier,
          engine::FieldRange(0, std::numeric_limits<float>::max()));
    }
};

/// One kick level: its push, how long a kicked passenger stays down, the hit sphere's radius and
/// the camera shake of a hit.
struct LegLevelStrategy : UpgradeLevelStrategy {
    float knockPower = 0.f;
    float knockoutTime = 0.f;
    float impactRadius = 0.f;
    float hitShakeMultiplier = 1.f;

    float KnockPower() const { return knockPower; }
    float KnockoutTime() const { return knockoutTime; }
    float ImpactRadius() const { return impactRadius; }
    float HitShakeMultiplier() const { return hitShakeMultiplier; }

    template <class F>
    void Fields(F& f) {
        UpgradeLevelStrategy::Fields(f);
        f("knockPower", knockPower, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("knockoutTime", knockoutTime, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("impactRadius", impactRadius, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("hitShakeMultiplier", hitShakeMultiplier, engine::FieldRange(0, std::numeric_limits<float>::max()));
    }
};

/// One fight level, read by the fight mini-game (no goods sell it).
struct FightLevelStrategy : UpgradeLevelStrategy {
    float minChargedDamage = 0.f;
    float maxChargedDamage = 0.f;
    int maxHealth = 1;
    float comboMultiplier = 1.f;
    float idealHitMultiplier = 1.f;

    float MinChargedDamage() const { return minChargedDamage; }
    float MaxChargedDamage() const { return maxChargedDamage; }
    int MaxHealth() const { return maxHealth; }
    float ComboMultiplier() const { return comboMultiplier; }
    float IdealHitMultiplier() const { return idealHitMultiplier; }

    template <class F>
    void Fields(F& f) {
        UpgradeLevelStrategy::Fields(f);
        f("minChargedDamage", minChargedDamage, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("maxChargedDamage", maxChargedDamage, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("maxHealth", maxHealth, engine::FieldRange(1, std::numeric_limits<int>::max()));
        f("comboMultiplier", comboMultiplier, engine::FieldRange(0, std::numeric_limits<float>::max()));
        f("idealHitMultiplier", idealHitMultiplier, engine::FieldRange(0, std::numeric_limits<float>::max()));
    }
};

/// The lucky-charm levels in the order the seller offers them, as asset paths ("goods/lucky_charm_1").
struct LuckyCharmLevelList {
    std::vector<std::string> luckyCharmLevelStrategies;

    template <class F>
    void Fields(F& f) {
        f("luckyCharmLevelStrategies", luckyCharmLevelStrategies);
    }
};

}  // namespace Utils
