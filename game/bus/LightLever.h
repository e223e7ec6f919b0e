#pragma once
// A lever of the night bus: switches a group of lights (their glow with them) and keeps the
// objects standing in its lit area, which its trigger volume lists.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Animator;
class Light;
}  // namespace engine

namespace Bus::Night {

class LightLever : public engine::Component, public Frame::IInteractable {
public:
    std::vector<engine::Ref<engine::Light>> lights;
    /// Energy the lever draws from the generator each second while on.
    float energyCostPerSecond = 1.f;
    engine::Ref<engine::Animator> animator;

    bool IsInteractable() const override { return _isInteractable; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    /// Toggles the lever, while it can be used.
    void Interact(engine::GameObject* interactor) override;

    void TurnOn();
    void TurnOff();
    void Activate() { _isInteractable = true; }
    void Deactivate();

    float EnergyCostPerSecond() const { return energyCostPerSecond; }
    bool IsTurnedOn() const { return _isTurnedOn; }
    std::vector<engine::Ref<engine::GameObject>>& ObjectsInArea() { return objectsInArea; }
    /// Whether `obj` stands in the lever's lit area.
    bool InArea(const engine::GameObject* obj) const;

private:
    void Switch(bool on);

    std::vector<engine::Ref<engine::GameObject>> objectsInArea;
    bool _isTurnedOn = false;
    bool _isInteractable = true;
};

/// The volume of a lever's lit area: lists the objects of the masked layers standing in it.
class LightLeverTrigger : public engine::Component {
public:
    engine::Ref<LightLever> lightLever;
    int saveLitObjectsMask = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Bus::Night
