#pragma once
// One queued change to a device, applied in the next input step. InputFeed builds these.

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        /// Sets control `control` to `value` (x alone for buttons and axes).
        Set,
        /// Adds `value` to control `control` (per-frame sums: mouse movement, wheel).
        Add,
        /// Mouse only: puts the pointer at `value`; the jump is added to this frame's delta.
        MoveTo,
        /// Mouse only: moves the pointer by `value` (position and delta).
        MoveBy,
        /// Mouse only: the pointer is at `value` after moving by `delta` (a window's report).
        Motion,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        /// Every control of the device back to rest (focus lost).
        Reset,
        /// The device goes away.
        Remove
    };
    Kind kind = Kind::Set;
    int deviceId = 0;
    std::string control;
    Vector2 value{0.f, 0.f};
    /// Motion only.
    Vector2 delta{0.f, 0.f};
    int finger = 0;
};

}  // namespace engine
