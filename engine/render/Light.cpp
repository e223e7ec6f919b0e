/*
 * Keeps two lists of the world's lights: waking and destruction move a light in and out of one,
 * enabling and disabling in and out of the other.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Light::Awake() { World::Current().GetSystem<LightSet>().Track(this); }

void Light::OnDestroy() {
    if (auto* set = World::Current().FindSystem<LightSet>()) set->Untrack(this);
}

void Light::OnEnable() { World::Current().GetSystem<LightSet>().Add(this); }

void Light::OnDisable() {
    if (auto* set = World::Current().FindSystem<LightSet>()) set->Remove(this);
}

void LightSet::Add(Light* l) {
    // Erasing first keeps a light listed once: adding it again moves it to the end. Dead refs go
    // in the same pass.
    std::erase_if(lights_, [l](const Ref<Light>& x) { return !x || x.get() == l; });
    lights_.emplace_back(l);
}

void LightSet::Remove(Light* l) {
    std::erase_if(lights_, [l](const Ref<Light>& x) { return !x || x.get() == l; });
}

void LightSet::Track(Light* l) {
    std::erase_if(all_, [l](const Ref<Light>& x) { return !x || x.get() == l; });
    all_.emplace_back(l);
}

void LightSet::Untrack(Light* l) {
    std::erase_if(all_, [l](const Ref<Light>& x) { return !x || x.get() == l; });
}

}  // namespace engine
