/*
 * Recolours a placeable device and handles its removal from the bus. Interact does nothing until
 * SetIsInteractable has finished its wait; then it runs the OnRemoved listeners, frees the chooser
 * slot and destroys the object.
 */
#include "game/hub/PuttableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "game/hub/PuttableUI.h"

namespace Hub {

// Each renderer gets its own copy, so one ghost's tint never reaches another device.
void PuttableItem::Tint(const std::shared_ptr<const engine::Material>& material, const engine::Color& color) {
    _tint = color;
    for (auto& ref : meshRenderers) {
        engine::MeshRenderer* r = ref.get();
        if (!r) continue;
        if (material) r->SetSharedMaterial(material);
        if (auto m = r->material()) m->SetColor(color);
    }
}

void PuttableItem::SetDefaultMaterial() { Tint(defaultMaterial, defaultColor); }
void PuttableItem::SetAbleToPutMaterial() { Tint(translucentMaterial, ableToPutColor); }
void PuttableItem::SetUnableToPutMaterial() { Tint(translucentMaterial, unableToPutColor); }

engine::Routine PuttableItem::SetIsInteractable(float delay) {
    if (delay > 0.f)
        co_await engine::WaitForSeconds(delay);
    else
        co_await engine::NextFrame{};
    _isInteractable = true;
}

void PuttableItem::SetPuttableUI(PuttableUI* ui) { _puttableUI = ui; }

void PuttableItem::Interact(engine::GameObject*) {
    if (!_isInteractable) return;
    // Cleared first, so a second use before the object is gone does nothing.
    _isInteractable = false;
    // Raised while the device still exists. The listeners added by PuttablesManager::Place drop it
    // from the layout, lower its counter and save.
    OnRemoved();
    if (PuttableUI* ui = _puttableUI.get()) ui->UnblockPuttable();
    engine::Destroy(&gameObject());
}

}  // namespace Hub
