#pragma once
// The navigation base of every walking NPC. Outside the bus the NPC walks on its own agent
// over the world's mesh; on the bus it walks on a shadow agent over the static shadow bus,
// whose pose the tie copies onto the NPC after all other per-frame work. This component holds
// both agents, switches between them and keeps the NPC's speed on the bus.
//
// R is the NPC's main component, A its animations component. Concrete NPCs derive from it.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/frame/NpcAIBase.h"
#include "game/frame/ShadowAgentTieToObject.h"

namespace Frame {

template <class R, class A>
class NpcAI : public NpcAIBase {
public:
    /// The NPC's main component.
    engine::Ref<R> regularController;
    /// The NPC's animations component.
    engine::Ref<A> animationsController;
    /// The agent on the NPC's own object, used outside the bus.
    engine::Ref<engine::NavMeshAgent> ownAgent;

protected:
    /// The agent on the shadow bus; empty until spawned.
    engine::Ref<engine::NavMeshAgent> _shadowAgent;

public:
    /// The tie component on the NPC's root object.
    engine::Ref<ShadowAgentTieToObject> shadowAgentTieToObject;

protected:
    /// The shadow bus, written through SetShadowBus by the manager that spawns the NPC.
    engine::Ref<engine::GameObject> _shadowBus;

public:
    /// Stopping distance given to the shadow agent.
    float shadowAgentStoppingDistance = 0.f;
    /// Avoidance radius given to the shadow agent.
    float shadowAgentRadius = 0.f;

protected:
    /// The NPC's current speed on the bus.
    float _currentShadowAgentSpeed = 0.f;

public:
    /// The default speed on the bus.
    float shadowAgentSpeed = 0.f;
    /// Navigation area of the shadow bus's floor.
    int busFloorAreaType = 0;
    /// Navigation area of the ground at the stops.
    int busStopAreaType = 0;

    /// The own agent.
    engine::NavMeshAgent* OwnAgent() const { return ownAgent.get(); }
    /// Writes the shadow bus (the `ShadowBus` property).
    void SetShadowBus(engine::GameObject* shadowBus) { _shadowBus = shadowBus; }

    void Awake() override { _currentShadowAgentSpeed = shadowAgentSpeed; }

    void SpawnShadowAgent() {
        ShadowAgentTieToObject* tie = shadowAgentTieToObject.get();
        if (!tie) {
            engine::Debug::LogError("NpcAI '" + this->name() + "': no shadow agent tie to spawn with");
            return;
        }
        _shadowAgent = tie->SpawnShadowAgent(_shadowBus.get(), shadowAgentStoppingDistance, shadowAgentRadius,
                                             _currentShadowAgentSpeed);
        tie->SetEnabled(true);
    }

    float GetVelocity() const {
        engine::NavMeshAgent* own = OwnAgent();
        if (engine::NavMeshAgent* shadow = ShadowAgent(); shadow && !(own && own->enabled()))
            return glm::length(shadow->velocity());
        return own ? glm::length(own->velocity()) : 0.f;
    }

    void TurnOffTieToShadowAgent() {
        engine::NavMeshAgent* shadow = ShadowAgent();
        if (!shadow || !shadow->enabled()) return;
        if (auto* tie = shadowAgentTieToObject.get()) tie->SetEnabled(false);
        shadow->SetUpdatePosition(false);
        shadow->SetUpdateRotation(false);
        shadow->SetIsStopped(true);
    }

    void TurnOffOwnAgent() {
        engine::NavMeshAgent* own = OwnAgent();
        if (!own || !own->enabled()) return;
        own->SetUpdatePosition(false);
        own->SetUpdateRotation(false);
        own->SetIsStopped(true);
    }

    void TurnOnTieToShadowAgent() {
        engine::NavMeshAgent* shadow = ShadowAgent();
        engine::NavMeshAgent* own = OwnAgent();
        if (!shadow || !shadow->enabled() || (own && own->enabled())) return;
        shadow->SetNextPosition(MapThroughShadowBus(*shadow, NpcTransform().localPosition()));
        shadow->SetUpdatePosition(true);
        shadow->SetUpdateRotation(true);
        shadow->SetIsStopped(false);
        if (auto* tie = shadowAgentTieToObject.get()) {
            tie->SyncAgentToTransform();
            tie->SetEnabled(true);
        }
    }

    void TurnOnOwnAgent() {
        engine::NavMeshAgent* own = OwnAgent();
        if (!own || !own->enabled()) return;
        own->SetNextPosition(NpcTransform().position());
        own->SetUpdatePosition(true);
        own->SetUpdateRotation(true);
        own->SetIsStopped(false);
    }

    void SyncOwnAgentPosition() {
        if (engine::NavMeshAgent* own = OwnAgent()) own->SetNextPosition(NpcTransform().position());
    }

    void DestroyShadowAgent() {
        if (engine::NavMeshAgent* shadow = ShadowAgent()) engine::Destroy(&shadow->gameObject());
    }

    void SetOwnAgentDestination(const engine::Vector3& dest) {
        if (engine::NavMeshAgent* own = OwnAgent()) own->SetDestination(dest);
    }

    void SetDestinationToClosestPoint(int areaType) {
        engine::NavMeshHit hit;
        const int mask = static_cast<int>(1u << (static_cast<unsigned>(areaType) & 31u));
        if (!engine::NavMesh::SamplePosition(NpcTransform().position(), hit, 10.f, mask)) return;
        if (engine::NavMeshAgent* own = OwnAgent()) own->SetDestination(hit.position);
    }

    void ChangeCurrentShadowAgentSpeed(float modifier) override {
        _currentShadowAgentSpeed *= modifier;
        if (engine::NavMeshAgent* shadow = ShadowAgent()) shadow->SetSpeed(_currentShadowAgentSpeed);
    }

    void ModifyShadowAgentSpeed(float modifier) override {
        if (engine::NavMeshAgent* shadow = ShadowAgent()) shadow->SetSpeed(shadow->speed() * modifier);
    }

    void RefreshShadowAgentSpeedToCurrent() override {
        if (engine::NavMeshAgent* shadow = ShadowAgent()) shadow->SetSpeed(_currentShadowAgentSpeed);
    }

    void RefreshCurrentShadowAgentSpeedToDefault() override {
        _currentShadowAgentSpeed = shadowAgentSpeed;
        if (engine::NavMeshAgent* shadow = ShadowAgent()) shadow->SetSpeed(_currentShadowAgentSpeed);
    }

protected:
    NpcAI() = default;

    /// The shadow agent when it exists (set and its object not destroyed).
    engine::NavMeshAgent* ShadowAgent() const {
        engine::NavMeshAgent* a = _shadowAgent.get();
        return a && !a->gameObject().destroyRequested() ? a : nullptr;
    }

    /// The NPC's root object: the one the tie sits on (it is parented to the bus on boarding).
    engine::Transform& NpcTransform() const {
        if (auto* tie = shadowAgentTieToObject.get()) return tie->transform();
        return this->transform();
    }

    /// A bus-local point as a world point on the shadow bus (the shadow agent's parent).
    engine::Vector3 MapThroughShadowBus(engine::NavMeshAgent& shadow, const engine::Vector3& local) const {
        if (engine::GameObject* bus = _shadowBus.get()) return bus->transform().TransformPoint(local);
        if (engine::Transform* parent = shadow.transform().parent()) return parent->TransformPoint(local);
        return local;
    }
};

}  // namespace Frame
