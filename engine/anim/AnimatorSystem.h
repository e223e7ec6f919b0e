#pragma once
// Advances every enabled animator once a frame, after Update and the routines (and after
// tweens and navigation), each on its own clock.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

class AnimatorSystem final : public System {
public:
    SystemSlot slot() const override { return SystemSlot::Animators; }
    void OnAfterUpdate() override;

    void Add(Animator* a);
    void Remove(Animator* a);
    int count() const { return static_cast<int>(animators_.size()); }

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
