#pragma once
// The orbit camera's drag area; it behaves like the camera touch zone.

#include "game/player/CameraTouchZone.h"

namespace Player {

class MoveCamUI : public CameraTouchZone {};

}  // namespace Player
