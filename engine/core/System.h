#pragma once
// A world system: physics, navigation, tweens, animators, audio, UI, the renderer. The
// world calls each at its points of the frame, systems in order of their slot within a point.

#include "engine/core/SystemSlot.h"

namespace engine {

class DebugDraw;

class System {
public:
    virtual ~System() = default;
    /// Lower runs first within a frame point; every system names its slot.
    virtual SystemSlot slot() const = 0;

    /// Step 1: read input.
    virtual void OnInput() {}
    /// Step 2, once per fixed step after every FixedUpdate: simulate and report contacts.
    virtual void OnFixedStep(float /*dt*/) {}
    /// Step 4, after Update and the routines: tweens, navigation, animators.
    virtual void OnAfterUpdate() {}
    /// Step 6: draw.
    virtual void OnRender() {}
    /// After LateUpdate and end-of-frame routines, before destruction.
    virtual void OnEndOfFrame() {}
    /// A scene was unloaded (its objects are gone).
    virtual void OnSceneUnloaded() {}
    /// Only while debug drawing is on, in the render step: add this system's shapes.
    virtual void OnDebugDraw(DebugDraw& /*draw*/) {}
};

}  // namespace engine
