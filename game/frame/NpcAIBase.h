#pragma once
// The navigation component of every NPC, as the floor spills and the passenger see it: the
// four operations that change the NPC's speed on the bus.

#include "engine/core/Component.h"

namespace Frame {

class NpcAIBase : public engine::Component {
public:
    /// A lasting change: the NPC's current speed on the bus is multiplied by `modifier`.
    virtual void ChangeCurrentShadowAgentSpeed(float modifier) = 0;
    /// A temporary change: the speed the shadow agent has now is multiplied by `modifier`.
    virtual void ModifyShadowAgentSpeed(float modifier) = 0;
    /// Ends temporary changes: the shadow agent goes back to the current speed.
    virtual void RefreshShadowAgentSpeedToCurrent() = 0;
    /// Ends lasting changes: the current speed goes back to the default.
    virtual void RefreshCurrentShadowAgentSpeedToDefault() = 0;
};

}  // namespace Frame
