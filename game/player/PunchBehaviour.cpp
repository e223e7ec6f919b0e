/*
 * Picks a random variant index each time its animator state is entered, from a count read out of
 * the state's configuration.
 */
#include "game/player/PunchBehaviour.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

namespace Player {

void PunchBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // The upper bound is exclusive: two variants give 0 or 1.
    animator.SetInteger("PunchIndex", engine::Random::Range(0, std::max(1, animationsAmount)));
}

void PunchBehaviour::Configure(const engine::Json& fields) {
    if (auto it = fields.find("animationsAmount"); it != fields.end() && it->is_number_integer())
        animationsAmount = std::max(1, it->get<int>());
}

}  // namespace Player
