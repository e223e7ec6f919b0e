#pragma once
// Ties an NPC riding the bus to its shadow agent: it creates the agent on the static shadow
// bus and, after all other per-frame work, copies the agent's pose under the shadow bus onto
// the NPC's pose under the moving bus (the two share one local frame).

#include "engine/core/RequiredReferences.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace Frame {

class ShadowAgentTieToObject : public engine::Component {
public:
    /// Template of the shadow agent's object; it carries a NavMeshAgent.
    engine::Prefab shadowAgentPrefab;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("shadowAgentPrefab", static_cast<bool>(shadowAgentPrefab));
    }
    /// Creates the shadow agent under `shadowBus` where this object stands in its own parent's
    /// frame, with this object's local rotation, and gives it the radius, stopping distance and
    /// speed. Null (with an error logged) without a shadow bus, a template or an agent on it.
    engine::NavMeshAgent* SpawnShadowAgent(engine::GameObject* shadowBus, float stoppingDistance, float radius,
                                           float speed);
    /// Puts the agent's object at this object's local pose.
    void SyncAgentToTransform();
    /// The shadow agent when it exists (set and not destroyed).
    engine::NavMeshAgent* agent() const;

    void LateUpdate() override;

protected:
    engine::Ref<engine::NavMeshAgent> _agent;
};

}  // namespace Frame
