/*
 * Slides a slider to a target value in a coroutine and derives the face sprite and its pulse from
 * each value on the way. A new target stops the running slide and starts another from wherever the
 * slider stands. The pulse is an endless tween, so StopPulse has to kill it, on a low value as
 * well as on destruction.
 */
#include "game/passengers/DiscontentBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Passengers {

void DiscontentBar::Awake() {
    if (discontentSlider) discontentSlider->SetValueWithoutNotify(0.f);
}

void DiscontentBar::OnEnable() {
    if (_blockEnabling) gameObject().SetActive(false);
}

void DiscontentBar::OnDestroy() {
    StopCoroutine(_discontentRoutine);
    _discontentRoutine = {};
    StopPulse();
}

void DiscontentBar::SetValue(float value) {
    if (!discontentSlider || !gameObject().activeInHierarchy()) return;
    // Two slides running at once would both write the slider each frame.
    StopCoroutine(_discontentRoutine);
    _discontentRoutine = StartCoroutine(ChangeValueSmoothly(value));
}

engine::Routine DiscontentBar::ChangeValueSmoothly(float target) {
    if (!discontentSlider || !discontentSlider->gameObject().activeInHierarchy()) co_return;
    const double start = engine::Time::time;
    const float from = discontentSlider->value();
    // With a duration of 0 the loop body never runs: the slider jumps and the face stays.
    while (engine::Time::time < start + discontentAnimationDuration) {
        const float t = engine::Mathf::Clamp01(static_cast<float>((engine::Time::time - start) / discontentAnimationDuration));
        const float v = from + t * (target - from);
        discontentSlider->SetValue(v);
        UpdateFace(v);
        co_await engine::NextFrame{};
    }
    // The last step sets the target without touching the face.
    discontentSlider->SetValue(target);
}

void DiscontentBar::UpdateFace(float value) {
    // Searched from the top, so the first match is the highest threshold reached: with 0, 0.5 and
    // 0.8, a value of 0.6 stops at i = 1. A value below them all leaves face and pulse unchanged.
    for (int i = static_cast<int>(facesThresholds.size()) - 1; i >= 0; --i) {
        if (value < facesThresholds[static_cast<std::size_t>(i)]) continue;
        if (discontentFace && static_cast<std::size_t>(i) < facesSprites.size()) {
            discontentFace->sprite = facesSprites[static_cast<std::size_t>(i)];
            discontentFace->SetNativeSize();
        }
        if (facesThresholds.size() > 1 && value >= facesThresholds[1])
            StartPulse();
        else
            StopPulse();
        return;
    }
}

void DiscontentBar::StartPulse() {
    // UpdateFace calls this on each frame of a slide, so a running tween is kept, not restarted.
    if (popTween.IsActive() || !discontentFace) return;
    popTween = engine::Tweens::Scale(&discontentFace->transform(), 1.2f, 0.5f)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetEase(engine::Ease::InOutSine);
}

void DiscontentBar::StopPulse() {
    if (popTween.valid()) popTween.Kill();
    popTween = {};
    if (discontentFace) discontentFace->transform().SetLocalScale(engine::Vector3(1.f));
}

}  // namespace Passengers
