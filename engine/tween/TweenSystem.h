#pragma once
// Moves every tween of the world once a frame, after Update and the routines, each on its
// own clock; kills tweens whose target has been destroyed.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem final : public System {
public:
    static TweenSystem& Of();

    SystemSlot slot() const override { return SystemSlot::Tweens; }
    void OnAfterUpdate() override;

    /// Takes a new tween (it moves from the next frame on).
    void Add(std::shared_ptr<detail::TweenCore> t);
    /// Kills the tweens of `target`; returns how many.
    int Kill(const Object* target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    /// True when a live tween has `target`.
    bool IsTweening(const Object* target) const;
    /// Live tweens (sequences count once).
    int Count() const;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
