#pragma once
// The night bus's energy store: the levers that are on drain it every second; empty, every
// lever goes dark and locks until the conductor pays to restart it, which brings back on the
// levers that were on. It also tells whether an object stands in a lit area.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Animator;
class Renderer;
class Material;
}  // namespace engine

namespace Bus::Night {

class LightLever;

class Generator : public engine::Component, public Frame::IInteractable {
public:
    engine::Ref<engine::Animator> animator;
    int interactCost = 10;
    float maxEnergy = 100.f;
    std::vector<engine::Ref<LightLever>> lightLevers;
    /// The charge indicator, lowest icon first.
    std::vector<engine::Ref<engine::Renderer>> energyIcons;
    std::shared_ptr<const engine::Material> greenMaterial, yellowMaterial, orangeMaterial, redMaterial;

    void Start() override;
    void Update() override;

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return interactCost; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    /// The restart, paid through the interaction.
    void Interact(engine::GameObject* interactor) override;

    bool IsObjectLit(const engine::GameObject* obj) const;
    void HideNightBusAttributes();
    void TurnOffNightBusAttributesColliders();

    float CurrentEnergy() const { return _currentEnergy; }
    /// Sets the energy (clamped) and shows it; empty, everything goes dark.
    void UpdateEnergy(float value);

private:
    void RefreshIcons();

    float _currentEnergy = 0.f;
    double _deductEnergyTimer = 1.0;
    float _energyPerIcon = 0.f;
    std::vector<engine::Ref<LightLever>> lightLeversToTurnOnAfterInteract;
};

}  // namespace Bus::Night
