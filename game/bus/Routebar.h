#pragma once
// The HUD bar of the route's progress: a slider that fills from the route's first stop to its
// end, an icon at every stop after the first (the last one the inspector's), and the shift's
// picture. The short bar shows no stop icons but one alert icon that pulses.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IEndlessManager.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace Routes {

class Route;

class Routebar : public engine::Component {
public:
    std::shared_ptr<Endless::EndlessManagerSocket> endlessManagerSocket;
    engine::Ref<engine::Slider> routeSlider;
    std::string dayStopSprite, nightStopSprite, topStopSprite, controllerSprite, shopkeeperSprite;
    engine::Ref<engine::Label> lastStopTMP, nextStopTMP;
    float alertTargetScale = 1.3f;
    float alertTickDuration = 0.6f;
    bool isShort = false;
    engine::Ref<engine::Image> shortRouteIcon;
    engine::Ref<engine::Image> shiftImage;
    std::string daySprite, nightSprite, daySliderSprite, nightSliderSprite;
    /// The slider's fill image, which shows the shift's fill picture.
    engine::Ref<engine::Image> sliderFillImage;

    Routebar();

    /// Stores the route and lays the bar out for it.
    void SetRoute(std::shared_ptr<const Route> route);
    const std::shared_ptr<const Route>& GetRoute() const { return _route; }
    float RouteOffset() const { return _routeOffset; }
    void SetIsDisabled(bool value) { _isDisabled = value; }

    void InitializeRoutebar();
    void GenerateStopIcons();
    /// Value 0; the stop icons are dropped and destroyed with their markers.
    void ResetRouteBar();
    /// Shows `value` a little short of it.
    void UpdateProgress(float value);
    /// Eases the value to `value` over `time` seconds.
    void UpdateProgressByTime(float value, float time);
    void ChangeShiftImage(bool isNight);
    void SetControllerIcon(int index);
    void SetShopkeeperIcon(int index);
    void HideShortRouteIcon();
    void StopAlertAnimation();
    /// Both do nothing: the bar has no notification sounds.
    void PlayControllerNotificationSound() {}
    void PlayShopkeeperNotificationSound() {}
    void SetStopsIndeces(int lastStopIndex, int nextStopIndex);
    void SetStraightChunkMaxValue();
    void SetCornerChunkMaxValue();

    void OnEnable() override;

    /// The stop icons in stop order; an empty entry stands for a stop without one.
    const std::vector<engine::Ref<engine::Image>>& Icons() const { return _icons; }
    int AlertIndex() const { return _alertIndex; }

private:
    engine::Routine PlayAlertAnimation(int index);
    engine::Routine Ease(float from, float to, float time);
    bool IsNightShift() const;

    std::shared_ptr<const Route> _route;
    std::vector<engine::Ref<engine::Image>> _icons;
    int _alertIndex = -1;
    float _routeOffset = 0.f;
    bool _isDisabled = false;
};

}  // namespace Routes
