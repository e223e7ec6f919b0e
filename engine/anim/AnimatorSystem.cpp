/*
 * Holds the animators without duplicates and advances them after Update by scaled or unscaled
 * frame time, dropping references that have become empty.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator* a) {
    if (std::none_of(animators_.begin(), animators_.end(), [a](const Ref<Animator>& r) { return r == a; }))
        animators_.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r == a; });
}

void AnimatorSystem::OnAfterUpdate() {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    // Handlers of clip events may enable, disable or create animators: walk a copy.
    std::vector<Ref<Animator>> list = animators_;
    for (auto& r : list) {
        Animator* a = r.get();
        // An earlier animator's event handler may have destroyed this one. One merely removed
        // during the walk is still in the copy, and Advance does nothing if it is disabled.
        if (!a) continue;
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        a->Advance(dt);
    }
}

}  // namespace engine
