/*
 * Holds the world's tweens in one list and moves them on once per pass. A tween enters with the
 * number of its frame, is skipped until a later frame, then advances on its own clock. Killing
 * leaves the entry in the list; the end of the pass drops it, so the other functions filter on
 * active and inSequence themselves.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

TweenSystem& TweenSystem::Of() { return World::Current().GetSystem<TweenSystem>(); }

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> t) {
    t->createdFrame = Time::frameCount;
    tweens_.push_back(std::move(t));
}

void TweenSystem::OnAfterUpdate() {
    // Callbacks may make, kill or nest tweens: walk what was there when the step began.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A shared_ptr copy, not a reference: a callback that adds a tween may reallocate the
        // list.
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        if (!t->active || t->inSequence) continue;
        if (!t->TargetAlive()) {
            t->Kill(false);
            continue;
        }
        if (t->createdFrame == Time::frameCount) continue;
        t->Advance(t->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return !t->active || t->inSequence; });
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Kill can run callbacks that add tweens, so the loop walks a copy.
    auto list = tweens_;
    for (auto& t : list)
        if (t->active && !t->inSequence && t->target == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenSystem::Kill(std::string_view id, bool complete) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (t->active && !t->inSequence && t->id == id) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (t->active && !t->inSequence) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

bool TweenSystem::IsTweening(const Object* target) const {
    // A target destroyed since the last pass may still have active tweens here, so TargetAlive is
    // asked too.
    return target && std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
               return t->active && !t->inSequence && t->target == target && t->TargetAlive();
           });
}

int TweenSystem::Count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->active && !t->inSequence && t->TargetAlive();
    }));
}

}  // namespace engine
