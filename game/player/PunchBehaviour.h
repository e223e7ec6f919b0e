#pragma once
// On the fists' punching states: each punch picks one of the state's punch variants at random,
// through the animator integer "PunchIndex".

#include "engine/anim/StateMachineBehaviour.h"

namespace Player {

class PunchBehaviour : public engine::StateMachineBehaviour {
public:
    /// How many punch variants the state has.
    int animationsAmount = 1;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    /// Reads "animationsAmount".
    void Configure(const engine::Json& fields) override;
};

}  // namespace Player
