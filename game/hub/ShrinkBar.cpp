/*
 * Update compares the two fill amounts each frame and starts the Shrink coroutine when the trail
 * stands above the health. isShrinking keeps a second coroutine from starting while one waits or
 * runs.
 */
#include "game/hub/ShrinkBar.h"

#include "engine/core/Time.h"

namespace Utils {

using namespace engine;

void ShrinkBar::OnEnable() {
    if (Image* s = shrinkBarImage.get()) s->SetFillAmount(1.f);
}

void ShrinkBar::OnDisable() {
    // A stopped coroutine never reaches its own reset of isShrinking. Left true, it would make
    // Update return early after the next enable.
    StopCoroutine(shrinkRoutine_);
    shrinkRoutine_ = {};
    isShrinking = false;
}

void ShrinkBar::Update() {
    Image* trail = shrinkBarImage.get();
    Image* health = healthBarFillImage.get();
    if (!trail || !health || isShrinking) return;
    if (trail->fillAmount() > health->fillAmount()) {
        StopCoroutine(shrinkRoutine_);
        shrinkRoutine_ = StartCoroutine(Shrink());
    }
}

Routine ShrinkBar::Shrink() {
    isShrinking = true;
    co_await WaitForSeconds(startShrinkDelay);
    double start = Time::time;
    float f0 = shrinkBarImage ? shrinkBarImage->fillAmount() : 0.f;
    // A duration of zero skips the loop, so the division inside never sees it.
    while (Time::time - start < shrinkingDuration) {
        Image* trail = shrinkBarImage.get();
        Image* health = healthBarFillImage.get();
        if (!trail || !health) break;
        float t = static_cast<float>((Time::time - start) / shrinkingDuration);
        float k = Mathf::Clamp01(shrinkingCurve.Evaluate(t));
        // The health fill is read anew each frame, so a further hit moves the target mid-shrink.
        // From f0 = 1 with health at 0.6, k = 0.5 gives 0.8.
        trail->SetFillAmount(f0 + k * (health->fillAmount() - f0));
        co_await NextFrame();
    }
    // Lands exactly on the health fill, whatever value the curve ends on.
    if (Image* trail = shrinkBarImage.get())
        if (Image* health = healthBarFillImage.get()) trail->SetFillAmount(health->fillAmount());
    isShrinking = false;
}

}  // namespace Utils
