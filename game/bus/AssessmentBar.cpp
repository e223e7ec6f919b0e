/*
 * Drives a slider-based score bar and works out the grade for the value it shows.
 * InitializeThresholds has to run first, since NoteFor reads the slider maximum and the stored
 * thresholds. ChangeValueSmoothly then moves the slider frame by frame, refreshing the grade image
 * on the way, and ends in Finish, which settles on the exact target and raises OnValueSet.
 * OnDisable takes the same exit.
 */
#include "game/bus/AssessmentBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Routes::Assessment {

namespace {
// Same order as _thresholds, so one index serves both arrays; 'S' and 'F' have no threshold here.
constexpr char kThresholdNotes[5] = {'E', 'D', 'C', 'B', 'A'};
}

float AssessmentBar::Max() const {
    const engine::Slider* s = assessmentSlider.get();
    return s ? s->maxValue() : 0.f;
}

float AssessmentBar::FillWidth() const {
    const engine::RectTransform* fill = fillRectTransform.get();
    return fill ? fill->rect().width : 0.f;
}

void AssessmentBar::InitializeThresholds(float maxScore, float e, float d, float c, float b, float a) {
    if (engine::Slider* s = assessmentSlider.get()) s->SetMaxValue(maxScore);
    const float values[5] = {e, d, c, b, a};
    std::copy(std::begin(values), std::end(values), _thresholds);
    if (!isFinalBar) return;
    for (int i = 0; i < 5; ++i) {
        auto it = thresholdRectTransforms.find(kThresholdNotes[i]);
        if (it == thresholdRectTransforms.end()) continue;
        if (engine::RectTransform* marker = it->second.get()) {
            // A marker sits at its share of the fill width: threshold 6 of a maximum of 10 on a
            // fill 300 wide gives x = 180.
            const float x = maxScore > 0.f ? values[i] / maxScore * FillWidth() : 0.f;
            marker->SetAnchoredPosition({x, 0.f});
        }
    }
}

char AssessmentBar::NoteFor(float value) const {
    // Exact comparison works for a full score because AssessmentManager cuts the score to the same
    // maximum it hands to the slider. A maximum of 0 with value 0 also gives 'S'.
    if (value == Max()) return 'S';
    // Tested from 'A' down, so the highest threshold reached wins.
    for (int i = 4; i >= 0; --i)
        if (value >= _thresholds[i]) return kThresholdNotes[i];
    return 'F';
}

void AssessmentBar::UpdateNoteImage(float value) {
    const char note = NoteFor(value);
    // Done before the early return below, so an icon that SetNotesPuttables has greyed turns white
    // even if the grade is unchanged.
    if (isFinalBar && note != 'F') {
        auto it = puttableIconImages.find(note);
        if (it != puttableIconImages.end())
            if (engine::Image* icon = it->second.get()) icon->color = engine::Color::white();
    }
    if (note == _shownNote) return;
    _shownNote = note;
    if (engine::Image* image = noteImage.get()) {
        auto sprite = noteSprites.find(note);
        image->sprite = sprite == noteSprites.end() ? std::string() : sprite->second;
    }
}

engine::Routine AssessmentBar::ChangeValueSmoothly(float targetValue, bool fromCurrentPercentage) {
    co_await engine::WaitUntil([this] { return gameObject().activeInHierarchy(); });
    _currentTargetValue = targetValue;
    engine::Slider* s = assessmentSlider.get();
    if (!s) co_return;
    // _currentPercentage is written in Finish, so this start is the last settled value, rescaled
    // to the present maximum.
    const float start = fromCurrentPercentage ? _currentPercentage * s->maxValue() : s->value();
    const double t0 = engine::Time::time;
    while (engine::Time::time - t0 < assessmentAnimationDuration) {
        // The clamp keeps a curve that overshoots from carrying the slider past the target.
        const float k = std::clamp(
            fillingCurve.Evaluate(static_cast<float>((engine::Time::time - t0) / assessmentAnimationDuration)), 0.f, 1.f);
        s->SetValue(start + (targetValue - start) * k);
        UpdateNoteImage(s->value());
        co_await engine::NextFrame();
    }
    Finish();
}

// Uses the stored target, not the slider's last frame, so an interrupted or zero-length animation
// still ends on the exact value.
void AssessmentBar::Finish() {
    engine::Slider* s = assessmentSlider.get();
    if (s) {
        s->SetValue(_currentTargetValue);
        UpdateNoteImage(_currentTargetValue);
    }
    const float max = Max();
    _currentPercentage = max > 0.f ? _currentTargetValue / max : 0.f;
    OnValueSet.Raise();
}

void AssessmentBar::SetNotesPuttables(const std::map<std::string, std::string>& notesPuttables) {
    const Hub::IPuttablesManager* devices = engine::LiveInstance(puttablesManagerSocket);
    // Goes through the icons, not the given map, so a grade without a device id gets its icon
    // hidden.
    for (auto& [note, iconRef] : puttableIconImages) {
        engine::Image* icon = iconRef.get();
        if (!icon) continue;
        auto it = notesPuttables.find(std::string(1, note));
        const bool known = it != notesPuttables.end() && !it->second.empty();
        icon->gameObject().SetActive(known);
        // A device not yet won shows greyed out.
        const bool unlocked = known && devices && devices->IsPuttableUnlocked(it->second);
        icon->color = unlocked ? engine::Color::white() : engine::Color(0.35f, 0.35f, 0.35f, 1.f);
    }
}

void AssessmentBar::SetHighscoreThreshold(float value) {
    engine::RectTransform* marker = highscoreThresholdRectTransform.get();
    if (!marker) return;
    marker->gameObject().SetActive(true);
    const float max = Max();
    marker->SetAnchoredPosition({max > 0.f ? value / max * FillWidth() : 0.f, 0.f});
}

// A fill cut short by hiding the bar completes at once.
void AssessmentBar::OnDisable() { Finish(); }

}  // namespace Routes::Assessment
