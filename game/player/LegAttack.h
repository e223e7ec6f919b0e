#pragma once
// The player's kick. The state machine switches it, with its object, on in the regular and the
// decorating modes; the tutorial allows and forbids it.

#include <memory>

#include "engine/core/Component.h"
#include "game/visitors/UpgradeLevelStrategy.h"

namespace Player {

class LegAttack : public engine::Component {
private:
    bool canAttack = true;
    std::shared_ptr<const Utils::LegLevelStrategy> levelStrategy;

public:
    /// Radius of the kick's hit sphere; follows the level.
    float impactRadius = 0.5f;

    /// Whether the kick may be used (the tutorial clears it before its kick lesson).
    bool CanAttack() const { return canAttack; }
    void SetCanAttack(bool value) { canAttack = value; }
    /// The kick's current level.
    const std::shared_ptr<const Utils::LegLevelStrategy>& LevelStrategy() const { return levelStrategy; }
    /// A new level also sets the hit sphere's radius.
    void SetLevelStrategy(std::shared_ptr<const Utils::LegLevelStrategy> level) {
        levelStrategy = std::move(level);
        if (levelStrategy) impactRadius = levelStrategy->ImpactRadius();
    }
};

}  // namespace Player
