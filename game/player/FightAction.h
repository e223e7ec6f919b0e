#pragma once
// One row of the fists' action table: the animator trigger that plays the action and the two
// fist pictures it shows.

#include <string>

#include "engine/core/Math.h"
#include "game/player/FightActionType.h"

namespace Player {

struct FightAction {
    FightActionType fightActionType = FightActionType::Default;
    std::string animatorAppearTrigger;
    std::string leftSprite;
    engine::Vector3 defaultLeftPosition{0.f};
    float defaultLeftRotationAngle = 0.f;
    std::string rightSprite;
    engine::Vector3 defaultRightPosition{0.f};
    float defaultRightRotationAngle = 0.f;
};

}  // namespace Player
