#pragma once
// A marker component of the day scenes; it carries no state and does nothing.

#include "engine/core/Component.h"

namespace Frame {

/// Marks a scene's day object; no fields, no behaviour.
class DayController : public engine::Component {};

}  // namespace Frame
