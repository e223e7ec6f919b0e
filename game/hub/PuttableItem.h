#pragma once
// The hub version of a placeable device: the ghost that follows the aim and, once put, the
// device standing on the bus, which the player takes off again by using it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace Hub {

class PuttableUI;

class PuttableItem : public engine::Component, public Frame::IInteractable {
public:
    std::shared_ptr<const engine::Material> defaultMaterial;
    std::shared_ptr<const engine::Material> translucentMaterial;
    engine::Color defaultColor = engine::Color(1.f, 1.f, 1.f, 1.f);
    engine::Color unableToPutColor = engine::Color(1.f, 0.2f, 0.2f, 0.5f);
    engine::Color ableToPutColor = engine::Color(0.2f, 1.f, 0.3f, 0.5f);
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    /// The ride version's prefab.
    std::string inGamePrefab;
    bool isOnFloor = true;
    bool ignoreCornersWhenPutting = false;
    engine::LayerMask puttableLayerMask;
    engine::LayerMask puttableBlockingLayersMask;
    engine::LayerMask puttableItemLayerMask;
    float ghostDistance = 3.f;

    engine::Event<> OnRemoved;

    const std::string& InGamePrefab() const { return inGamePrefab; }
    bool IsOnFloor() const { return isOnFloor; }
    void SetIsOnFloor(bool on) { isOnFloor = on; }
    bool IgnoreCornersWhenPutting() const { return ignoreCornersWhenPutting; }
    void SetIgnoreCornersWhenPutting(bool on) { ignoreCornersWhenPutting = on; }

    void Awake() override { SetDefaultMaterial(); }

    void SetDefaultMaterial();
    void SetAbleToPutMaterial();
    void SetUnableToPutMaterial();
    /// The device becomes usable after `delay` seconds (0: the next frame).
    engine::Routine SetIsInteractable(float delay);
    void SetPuttableUI(PuttableUI* ui);
    PuttableUI* GetPuttableUI() const { return _puttableUI.get(); }

    bool IsInteractable() const override { return _isInteractable; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    /// Takes the device off the bus.
    void Interact(engine::GameObject* interactor) override;

    /// The tint every renderer shows now (the last one set).
    const engine::Color& CurrentTint() const { return _tint; }

private:
    void Tint(const std::shared_ptr<const engine::Material>& material, const engine::Color& color);

    bool _isInteractable = false;
    engine::Ref<PuttableUI> _puttableUI;
    engine::Color _tint = engine::Color(1.f, 1.f, 1.f, 1.f);
};

}  // namespace Hub
