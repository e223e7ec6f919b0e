#pragma once
// A bar that shows a score against the five grade thresholds, with the grade it reaches. The
// final bar of the results panel also places a marker at each threshold and shows the device
// reward of each grade, in colour once that device is unlocked.

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IPuttablesManager.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
}  // namespace engine

namespace Routes::Assessment {

class AssessmentBar : public engine::Component {
public:
    std::shared_ptr<Hub::PuttablesManagerSocket> puttablesManagerSocket;
    engine::Ref<engine::Slider> assessmentSlider;
    float assessmentAnimationDuration = 1.f;
    bool isFinalBar = false;
    engine::AnimationCurve fillingCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    /// Grade letter ("F" to "S") to its sprite.
    std::map<char, std::string> noteSprites;
    /// Final bar: the marker of each threshold grade, "E" to "A".
    std::map<char, engine::Ref<engine::RectTransform>> thresholdRectTransforms;
    /// Final bar: the reward icon of each grade, "E" to "S".
    std::map<char, engine::Ref<engine::Image>> puttableIconImages;
    engine::Ref<engine::RectTransform> highscoreThresholdRectTransform;
    engine::Ref<engine::RectTransform> fillRectTransform;
    engine::Ref<engine::Image> noteImage;
    engine::Event<> OnValueSet;

    void InitializeThresholds(float maxScore, float eThresholdValue, float dThresholdValue, float cThresholdValue,
                              float bThresholdValue, float aThresholdValue);
    /// Shows the grade `value` reaches.
    void UpdateNoteImage(float value);
    engine::Routine ChangeValueSmoothly(float targetValue, bool fromCurrentPercentage);
    /// Device id per grade letter; an unlocked device's icon shows in colour.
    void SetNotesPuttables(const std::map<std::string, std::string>& notesPuttables);
    void SetHighscoreThreshold(float value);
    void OnDisable() override;

    /// The grade `value` reaches on this bar.
    char NoteFor(float value) const;
    char ShownNote() const { return _shownNote; }
    float CurrentPercentage() const { return _currentPercentage; }

private:
    float FillWidth() const;
    float Max() const;
    void Finish();

    float _thresholds[5] = {0.f, 0.f, 0.f, 0.f, 0.f};  // E, D, C, B, A
    float _currentTargetValue = 0.f;
    float _currentPercentage = 0.f;
    char _shownNote = ' ';
};

}  // namespace Routes::Assessment
