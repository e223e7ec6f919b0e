#pragma once
// A placeholder a scene may carry; it does nothing.

#include "engine/core/Component.h"

namespace Player {

class TutorialCheck : public engine::Component {};

}  // namespace Player
