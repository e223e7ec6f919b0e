#pragma once
// The hand cursor as the 3D buttons and outlines reach it: where on the screen it points.

#include "engine/core/Math.h"

namespace Player {

class IHandController {
public:
    virtual ~IHandController() = default;
    /// The cursor's screen position in pixels.
    virtual const engine::Vector2& Position() const = 0;
};

}  // namespace Player
