#pragma once
// The easing curves, as plain functions of t in [0, 1] (0 at 0 and 1 at 1 for every curve).

#include "engine/tween/TweenTypes.h"

namespace engine {

/// The eased share of the way at `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine
