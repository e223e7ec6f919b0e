/*
 * Keeps a list of weak entries, one per enabled system, and passes each the frame's scaled or
 * unscaled time step.
 */
#include "engine/anim/ParticleSystemUpdater.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleSystemUpdater::Add(ParticleSystem* p) {
    if (std::none_of(systems_.begin(), systems_.end(), [p](const Ref<ParticleSystem>& r) { return r == p; }))
        systems_.emplace_back(p);
}

void ParticleSystemUpdater::Remove(ParticleSystem* p) {
    std::erase_if(systems_, [p](const Ref<ParticleSystem>& r) { return !r || r == p; });
}

void ParticleSystemUpdater::OnAfterUpdate() {
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    // Simulate can run a stop action that disables a system and so changes systems_; looping over
    // a copy keeps the iteration valid.
    std::vector<Ref<ParticleSystem>> list = systems_;
    for (auto& r : list)
        if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled())
            p->Simulate(p->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace engine
