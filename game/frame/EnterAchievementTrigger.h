#pragma once
// A trigger volume scenes place where an achievement was once meant to unlock on entry; it holds
// its settings and does nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace Utils {

class EnterAchievementTrigger : public engine::Component {
public:
    engine::LayerMask enterMask;
    std::string achievementID;
};

}  // namespace Utils
