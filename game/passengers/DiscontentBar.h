#pragma once
// The HUD bar of the crowd's average discontent (0 to 1): it slides to each new value, shows
// the face of the highest threshold the value reaches and makes the face pulse from the second
// threshold up.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
}  // namespace engine

namespace Passengers {

class DiscontentBar : public engine::Component {
public:
    engine::Ref<engine::Slider> discontentSlider;
    engine::Ref<engine::Image> discontentFace;
    /// Sprite names of the faces, one per threshold.
    std::vector<std::string> facesSprites;
    /// Increasing; entry i is the lowest value at which face i shows. At least two entries.
    std::vector<float> facesThresholds;
    float discontentAnimationDuration = 0.f;

private:
    engine::Coroutine _discontentRoutine;

public:
    // Kept for threshold markers, which the bar does not show.
    float thresholdsAnimationDuration = 0.f;
    engine::Ref<engine::RectTransform> fillRectTransform;

private:
    engine::Tween popTween;
    bool _blockEnabling = false;

public:
    /// Starts sliding to `value`.
    void SetValue(float value);
    /// While set, the bar switches itself off whenever it is switched on.
    void SetBlockEnabling(bool value) { _blockEnabling = value; }
    bool BlockEnabling() const { return _blockEnabling; }

    /// These four do nothing: the bar draws no threshold markers.
    void ShowControllerThreshold() {}
    void HideControllerThreshold() {}
    void ShowShopkeeperThreshold() {}
    void HideShopkeeperThreshold() {}

    /// True while the face pulses.
    bool IsPulsing() const { return popTween.IsActive(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeValueSmoothly(float target);
    void UpdateFace(float value);
    void StartPulse();
    void StopPulse();
};

}  // namespace Passengers
