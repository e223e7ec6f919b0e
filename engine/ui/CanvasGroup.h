#pragma once
// Fades and gates a whole subtree: alpha multiplies every graphic below, and pointer hits and
// interaction can be switched off for all of it at once.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    /// Multiplies the alpha of everything below.
    float alpha = 1.f;
    /// Controls below can be used.
    bool interactable = true;
    /// Graphics below take pointer hits.
    bool blocksRaycasts = true;
    /// Groups above this one have no say over the subtree.
    bool ignoreParentGroups = false;

    /// The alpha the groups at and above `go` give it.
    static float GroupAlpha(const GameObject& go);
    /// False when a group at or above `go` makes it non-interactable.
    static bool GroupsAllowInteraction(const GameObject& go);
    /// False when a group at or above `go` lets pointer hits through.
    static bool GroupsBlockRaycasts(const GameObject& go);
};

}  // namespace engine
