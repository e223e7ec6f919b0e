/*
 * Use and code calls alike end in Switch, which keeps the state flag, the animator and the lamps
 * in step. The trigger component works apart from that: it fills and empties the lever's object
 * list, which InArea searches, whether the lever is on or off.
 */
#include "game/bus/LightLever.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"

namespace Bus::Night {

void LightLever::Interact(engine::GameObject*) {
    if (!_isInteractable) return;
    Switch(!_isTurnedOn);
}

void LightLever::TurnOn() { Switch(true); }
void LightLever::TurnOff() { Switch(false); }

// Only Interact checks _isInteractable, so code can still switch a deactivated lever with TurnOn.
void LightLever::Deactivate() {
    TurnOff();
    _isInteractable = false;
}

void LightLever::Switch(bool on) {
    _isTurnedOn = on;
    if (engine::Animator* a = animator.get()) a->SetBool("TurnedOn", on);
    for (auto& ref : lights) {
        engine::Light* light = ref.get();
        if (!light) continue;
        light->SetEnabled(on);
        // The lamp's glow goes with its light.
        engine::Transform* parent = light->transform().parent();
        // The glowing mesh is looked for on the light's parent object; a light with no parent,
        // renderer or material there still switches, just without glow.
        auto* renderer = parent ? parent->gameObject().GetComponent<engine::Renderer>() : nullptr;
        if (auto m = renderer ? renderer->material() : nullptr) {
            if (on)
                m->EnableKeyword("_EMISSION");
            else
                m->DisableKeyword("_EMISSION");
        }
    }
}

bool LightLever::InArea(const engine::GameObject* obj) const {
    return std::any_of(objectsInArea.begin(), objectsInArea.end(),
                       [obj](const engine::Ref<engine::GameObject>& o) { return o.get() == obj; });
}

void LightLeverTrigger::OnTriggerEnter(engine::Collider& other) {
    LightLever* lever = lightLever.get();
    // The mask holds one bit per layer: layer 3 gives 1 << 3 = 8, so a mask of 8 admits it and a
    // mask of 0 admits nothing.
    if (!lever || !(saveLitObjectsMask & (1 << other.gameObject().layer()))) return;
    if (!lever->InArea(&other.gameObject())) lever->ObjectsInArea().emplace_back(&other.gameObject());
}

void LightLeverTrigger::OnTriggerExit(engine::Collider& other) {
    LightLever* lever = lightLever.get();
    if (!lever || !(saveLitObjectsMask & (1 << other.gameObject().layer()))) return;
    std::erase_if(lever->ObjectsInArea(),
                  [&](const engine::Ref<engine::GameObject>& o) { return o.get() == &other.gameObject(); });
}

}  // namespace Bus::Night
