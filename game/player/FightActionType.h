#pragma once
// The kinds of fight action: the idle guard, the two punches and the block, and the animations
// of a press that met no fitting marker.

namespace Player {

enum class FightActionType {
    Default = 0,
    PunchLeft = 1,
    PunchRight = 2,
    Block = 3,
    FailedPunchLeft = 4,
    FailedPunchRight = 5,
    FailedBlock = 6,
};

}  // namespace Player
