#pragma once
// The fight's sound part as the scene sets it; it has no behaviour and nothing plays from it.

#include "engine/core/Component.h"

namespace Player {

class FightSounds : public engine::Component {};

}  // namespace Player
