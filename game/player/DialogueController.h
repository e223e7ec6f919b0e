#pragma once
// The dialogue state's component: the talk with a passenger and the handing of payments. The
// state machine enables it in the dialogue mode and disables it in every other mode.

#include "engine/core/Component.h"

namespace Player {

class DialogueController : public engine::Component {};

}  // namespace Player
