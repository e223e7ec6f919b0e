#pragma once
// The player's component in the decorating mode, where placeable devices are put on the bus.
// The state machine enables it in that mode and disables it in every other mode.

#include "engine/core/Component.h"

namespace Hub {

class DecoratingController : public engine::Component {};

}  // namespace Hub
