#pragma once
// The trailing bar behind the fight opponent's health: after a hit it waits a moment, then
// follows a curve down to the health fill.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Utils {

class ShrinkBar : public engine::Component {
public:
    /// The trailing image and the health image (both filled images).
    engine::Ref<engine::Image> shrinkBarImage;
    engine::Ref<engine::Image> healthBarFillImage;
    /// Seconds (scaled) between a hit and the start of the shrink.
    float startShrinkDelay = 0.f;
    /// Seconds the shrink takes.
    float shrinkingDuration = 0.f;
    /// Progress of the shrink over [0, 1].
    engine::AnimationCurve shrinkingCurve;
    /// Not used.
    float stopShrinkingValue = 0.f;
    bool isShrinking = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Shrink();
    engine::Coroutine shrinkRoutine_;
};

}  // namespace Utils
