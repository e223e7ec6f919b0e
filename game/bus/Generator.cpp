/*
 * Keeps a store of energy that the switched-on levers drain about once a second. Update and
 * Interact both set the charge through UpdateEnergy, which clamps it, redraws the icons and, at
 * zero, shuts down the levers after noting which were on. Interact refills the store and uses that
 * list to switch them back on.
 */
#include "game/bus/Generator.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/bus/LightLever.h"

namespace Bus::Night {

void Generator::Start() {
    _deductEnergyTimer = 1.0;
    _currentEnergy = maxEnergy;
    // Each icon stands for an equal share, 25 for a store of 100 and four icons; without icons the
    // division by zero is avoided.
    _energyPerIcon = energyIcons.empty() ? maxEnergy : maxEnergy / static_cast<float>(energyIcons.size());
    if (engine::Animator* a = animator.get()) a->SetBool("TurnedOn", true);
    RefreshIcons();
}

void Generator::Update() {
    // Stopping at zero also protects the restart list: a second shutdown would clear it and find
    // no lever on to note.
    if (_currentEnergy <= 0.f) return;
    if (engine::Time::time <= _deductEnergyTimer) return;
    float drain = 0.f;
    for (auto& ref : lightLevers)
        if (LightLever* lever = ref.get(); lever && lever->IsTurnedOn()) drain += lever->EnergyCostPerSecond();
    UpdateEnergy(_currentEnergy - drain);
    // Counted from now and not from the old deadline, so a long frame costs a single drain.
    _deductEnergyTimer = engine::Time::time + 1.0;
}

void Generator::UpdateEnergy(float value) {
    _currentEnergy = std::clamp(value, 0.f, maxEnergy);
    RefreshIcons();
    engine::Animator* a = animator.get();
    // Strictly below a quarter, while the icons are red at exactly a quarter: 25 of 100 is red
    // without LowEnergy.
    if (a && _currentEnergy < 0.25f * maxEnergy) a->SetBool("LowEnergy", true);
    if (_currentEnergy > 0.f) return;
    lightLeversToTurnOnAfterInteract.clear();
    for (auto& ref : lightLevers) {
        LightLever* lever = ref.get();
        if (!lever) continue;
        // Noted before Deactivate, which switches the lever off.
        if (lever->IsTurnedOn()) lightLeversToTurnOnAfterInteract.push_back(ref);
        lever->Deactivate();
    }
    if (a) {
        a->SetBool("LowEnergy", false);
        a->SetBool("TurnedOn", false);
    }
}

void Generator::RefreshIcons() {
    const float e = _currentEnergy;
    const auto& material = e <= 0.25f * maxEnergy   ? redMaterial
                           : e <= 0.5f * maxEnergy  ? orangeMaterial
                           : e <= 0.75f * maxEnergy ? yellowMaterial
                                                    : greenMaterial;
    for (std::size_t i = 0; i < energyIcons.size(); ++i) {
        engine::Renderer* icon = energyIcons[i].get();
        if (!icon) continue;
        // With shares of 25 and a charge of 60, icons 0 to 2 show (60 > 50) and icon 3 does not
        // (60 < 75).
        icon->gameObject().SetActive(e > _energyPerIcon * static_cast<float>(i));
        if (material) icon->SetSharedMaterial(material);
    }
}

void Generator::Interact(engine::GameObject*) {
    engine::Animator* a = animator.get();
    if (a) a->SetBool("TurnedOn", true);
    _deductEnergyTimer = engine::Time::time + 1.0;
    UpdateEnergy(maxEnergy);
    for (auto& ref : lightLevers)
        if (LightLever* lever = ref.get()) lever->Activate();
    for (auto& ref : lightLeversToTurnOnAfterInteract)
        if (LightLever* lever = ref.get()) lever->TurnOn();
    if (a) a->SetBool("LowEnergy", false);
}

bool Generator::IsObjectLit(const engine::GameObject* obj) const {
    for (const auto& ref : lightLevers)
        if (const LightLever* lever = ref.get(); lever && lever->InArea(obj)) return lever->IsTurnedOn();
    return false;
}

void Generator::HideNightBusAttributes() {
    for (auto& ref : lightLevers)
        if (LightLever* lever = ref.get()) lever->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

void Generator::TurnOffNightBusAttributesColliders() {
    auto off = [](engine::GameObject& o) {
        if (auto* c = o.GetComponent<engine::Collider>()) c->SetEnabled(false);
    };
    for (auto& ref : lightLevers)
        if (LightLever* lever = ref.get()) off(lever->gameObject());
    off(gameObject());
}

}  // namespace Bus::Night
