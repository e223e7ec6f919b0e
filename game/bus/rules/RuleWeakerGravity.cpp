/*
 * Adds to each gravity axis the drawn share of its absolute size: at 0.25, a y of -10 becomes
 * -7.5.
 */
#include "game/bus/rules/RuleWeakerGravity.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace SuddenRules::Rules {

void RuleWeakerGravity::Apply() {
    const float p = DrawPercentage();
    const engine::Vector3 g = engine::Physics::gravity();
    engine::Physics::SetGravity({g.x + p * std::fabs(g.x), g.y + p * std::fabs(g.y), g.z + p * std::fabs(g.z)});
}

}  // namespace SuddenRules::Rules
