/*
 * Keeps this object and a navigation agent under another parent at the same local pose.
 * SpawnShadowAgent creates the agent and stores it in _agent; from then on LateUpdate copies the
 * agent's pose here, while SyncAgentToTransform copies the other way on request. Both copies go
 * through agent() and do nothing before a spawn has succeeded or once the agent is gone.
 */
#include "game/frame/ShadowAgentTieToObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace Frame {

using namespace engine;

NavMeshAgent* ShadowAgentTieToObject::agent() const {
    NavMeshAgent* a = _agent.get();
    // An object already marked for destruction counts as gone, even while the reference still
    // resolves.
    return a && !a->gameObject().destroyRequested() ? a : nullptr;
}

NavMeshAgent* ShadowAgentTieToObject::SpawnShadowAgent(GameObject* shadowBus, float stoppingDistance, float radius,
                                                       float speed) {
    if (!shadowBus || shadowBus->destroyRequested()) {
        Debug::LogError("ShadowAgentTieToObject '" + name() + "': no shadow bus to put the shadow agent on");
        return nullptr;
    }
    if (!shadowAgentPrefab) {
        Debug::LogError("ShadowAgentTieToObject '" + name() + "': no shadow agent template");
        return nullptr;
    }
    Transform& bus = shadowBus->transform();
    const Vector3 local = transform().localPosition();
    GameObject* go = Instantiate(shadowAgentPrefab, bus.TransformPoint(local), Quat::identity, &bus);
    if (!go) return nullptr;
    // Instantiate took a world point; writing the local values afterwards spares them the rounding
    // of a trip through world space and replaces the identity rotation.
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalRotation(transform().localRotation());
    NavMeshAgent* a = go->GetComponent<NavMeshAgent>();
    if (!a) {
        Debug::LogError("ShadowAgentTieToObject '" + name() + "': the shadow agent template has no NavMeshAgent");
        Destroy(go);
        return nullptr;
    }
    _agent = a;
    a->SetRadius(radius);
    a->SetStoppingDistance(stoppingDistance);
    a->SetSpeed(speed);
    return a;
}

void ShadowAgentTieToObject::SyncAgentToTransform() {
    NavMeshAgent* a = agent();
    if (!a) return;
    a->transform().SetLocalPosition(transform().localPosition());
    a->transform().SetLocalRotation(transform().localRotation());
}

void ShadowAgentTieToObject::LateUpdate() {
    NavMeshAgent* a = agent();
    if (!a) return;
    // A pose that other code gives this object is overwritten here unless SyncAgentToTransform has
    // handed it to the agent first.
    transform().SetLocalPosition(a->transform().localPosition());
    transform().SetLocalRotation(a->transform().localRotation());
}

}  // namespace Frame
