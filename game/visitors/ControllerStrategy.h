#pragma once
// One ticket-inspector level, a data asset (assets/data/inspectors/...).

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace Controllers {

struct ControllerStrategy {
    /// Health at spawn; at 0 or less the inspector leaves.
    float maxHealth = 1.f;
    /// Top walking speed on the bus while chasing; also what the walk animation's speed is divided by.
    float maxShadowAgentSpeed = 1.f;
    /// Speed gained per second of chasing.
    float speedIncrementFollowPlayer = 0.f;
    int passengersToCheckAmount = 0;
    float checkAnimationsMultiplier = 1.f;
    /// Chance per pick to go first to a scammer or a passenger without a ticket.
    float scammerPriorityChance = 0.f;

    float MaxHealth() const { return maxHealth; }
    float MaxShadowAgentSpeed() const { return maxShadowAgentSpeed; }
    float SpeedIncrementFollowPlayer() const { return speedIncrementFollowPlayer; }
    int PassengersToCheckAmount() const { return passengersToCheckAmount; }
    float CheckAnimationsMultiplier() const { return checkAnimationsMultiplier; }
    float ScammerPriorityChance() const { return scammerPriorityChance; }

    template <class F>
    void Fields(F& f) {
        constexpr double kBig = std::numeric_limits<float>::max();
        // A level with no health would leave at its first hit; one with no speed never moves.
        f("maxHealth", maxHealth, engine::FieldRange(1e-3, kBig));
        f("maxShadowAgentSpeed", maxShadowAgentSpeed, engine::FieldRange(1e-3, kBig));
        f("speedIncrementFollowPlayer", speedIncrementFollowPlayer, engine::FieldRange(0, kBig));
        f("passengersToCheckAmount", passengersToCheckAmount, engine::FieldRange(0, std::numeric_limits<int>::max()));
        f("checkAnimationsMultiplier", checkAnimationsMultiplier, engine::FieldRange(1e-3, kBig));
        f("scammerPriorityChance", scammerPriorityChance, engine::FieldRange(0, 1));
    }
};

/// The inspector levels of the scenes, lowest first, as asset paths ("inspectors/level_1").
struct ControllerStrategyList {
    std::vector<std::string> controllerStrategies;

    template <class F>
    void Fields(F& f) {
        f("controllerStrategies", controllerStrategies);
    }
};

}  // namespace Controllers
