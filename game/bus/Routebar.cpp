/*
 * Drives a HUD slider along a route and places the stop icons over it. Setting a route resets the
 * slider, takes the first stop's fraction as the offset and, on a full bar, turns the remaining
 * stops into icons in _icons, whose positions are the indices the icon setters take. Layout
 * appends to that list, so ResetRouteBar has to run before a further layout. Alerts share
 * _alertIndex, where -1 means none: the short bar pulses its single icon in a coroutine, while the
 * full bar just records the index.
 */
#include "game/bus/Routebar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/bus/Route.h"
#include "game/frame/GameManager.h"

namespace Routes {

namespace {
// Subtracted from the value shown, so a progress of 0.5 puts the slider at 0.485.
constexpr float kProgressLag = 0.015f;
constexpr float kLastStopRaise = 30.f;
// Measured from the stop icon, not from the bar, because the marker is the icon's child.
constexpr float kTopMarkerRaise = 62.f;
}  // namespace

// Entry 0 stands for the first stop, which has no icon.
Routebar::Routebar() : _icons(1) {}

// Without a game manager the bar counts as being on a day shift.
bool Routebar::IsNightShift() const {
    const Frame::GameManager* gm = Frame::GameManager::instance.get();
    return gm && gm->shift == Frame::shift::Night;
}

void Routebar::SetRoute(std::shared_ptr<const Route> route) {
    _route = std::move(route);
    InitializeRoutebar();
}

void Routebar::InitializeRoutebar() {
    if (!_route) return;
    if (engine::Slider* s = routeSlider.get()) s->SetValue(0.f);
    // The offset must be known before the icons are made, because each icon position subtracts it.
    _routeOffset = _route->busStopsPercentages.empty() ? 0.f : _route->busStopsPercentages.front();
    if (!isShort) GenerateStopIcons();
}

// Needs a route: _route is dereferenced here, and InitializeRoutebar has already checked it.
void Routebar::GenerateStopIcons() {
    const bool night = IsNightShift();
    if (engine::Image* shift = shiftImage.get()) shift->sprite = night ? nightSprite : daySprite;
    if (engine::Image* fill = sliderFillImage.get()) fill->sprite = night ? nightSliderSprite : daySliderSprite;
    const Frame::GameManager* gm = Frame::GameManager::instance.get();
    // The tutorial leaves only after the shift pictures are set, so it shows day or night but no
    // stop icons.
    if (gm && gm->isTutorial) return;
    const auto& stops = _route->busStopsPercentages;
    // The first stop gets no icon, so a route with a single stop has nothing to draw.
    if (stops.size() < 2) return;
    const float last = stops.back();
    engine::Slider* slider = routeSlider.get();
    const auto* sliderRect = slider ? slider->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // With no slider or no rect the width is 0, and the icons all land at x = 0.
    const float width = sliderRect ? sliderRect->rect().width : 0.f;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // Dividing by the last stop puts that stop at 1, and a last stop of 0 avoids the division.
        // With stops 0.1, 0.3, 0.5, 0.7, 1 and a width of 500, stop 1 lands at (0.3 - 0.1) * 500 =
        // 100 and the last at 450.
        const float n = last != 0.f ? stops[i] / last : 0.f;
        const bool isLast = i + 1 == stops.size();
        auto icon = engine::MakeUi("StopIcon", &transform());
        icon.transform().SetLocalScale({1.f, 1.f, 1.f});
        engine::Image* image = icon.AddImage(engine::Color::white(),
                                             isLast ? controllerSprite : (night ? nightStopSprite : dayStopSprite));
        engine::RectTransform* rect = icon.rect();
        // Both anchors sit at the middle of the left edge, so x is counted from where the bar
        // starts.
        rect->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        rect->SetAnchoredPosition({(n - _routeOffset) * width, isLast ? kLastStopRaise : 0.f});
        image->SetNativeSize();
        if (!isLast) {
            auto top = engine::MakeUi("StopIcon", icon.go());
            top.transform().SetLocalScale({1.f, 1.f, 1.f});
            engine::Image* marker = top.AddImage(engine::Color::white(), topStopSprite);
            top.rect()->SetAnchoredPosition({0.f, kTopMarkerRaise});
            marker->SetNativeSize();
        }
        // Icons are appended in stop order. After the constructor's empty entry 0, index i is stop
        // i.
        _icons.emplace_back(image);
    }
}

void Routebar::ResetRouteBar() {
    if (engine::Slider* s = routeSlider.get()) s->SetValue(0.f);
    // The old icons go too, or the next shift's would be drawn over them.
    for (auto& icon : _icons)
        if (engine::Image* image = icon.get()) engine::World::Current().Destroy(&image->gameObject());
    // This drops the empty entry 0 as well, so after a reset the next layout puts stop 1 at index
    // 0.
    _icons.clear();
}

void Routebar::UpdateProgress(float value) {
    if (engine::Slider* s = routeSlider.get()) s->SetValue(value - kProgressLag);
}

// Progress comes from the clock, not from a count of frames, so the duration does not depend on
// the frame rate. Going from 0.2 to 0.6, half the time gives k = 0.5, eased = 0.75 and a value of
// 0.5. A time of 0 or less skips the loop, and with it the division, and jumps to the end.
engine::Routine Routebar::Ease(float from, float to, float time) {
    const double t0 = engine::Time::time;
    while (engine::Time::time - t0 < time) {
        const float k = static_cast<float>((engine::Time::time - t0) / time);
        const float eased = 1.f - (1.f - k) * (1.f - k);  // out-quad
        if (engine::Slider* s = routeSlider.get()) s->SetValue(from + (to - from) * eased);
        co_await engine::NextFrame();
    }
    // The loop ends before k reaches 1, so the exact target is set here.
    if (engine::Slider* s = routeSlider.get()) s->SetValue(to);
}

// The start value is read once, when the call is made. Unlike UpdateProgress, the target is used
// as given, with no lag subtracted.
void Routebar::UpdateProgressByTime(float value, float time) {
    engine::Slider* s = routeSlider.get();
    if (!s) return;
    StartCoroutine(Ease(s->value(), value, time));
}

void Routebar::ChangeShiftImage(bool isNight) {
    // The last icon is left out because it carries the controller sprite in both shifts. Writing i
    // + 1 < size() also copes with an empty list, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < _icons.size(); ++i)
        if (engine::Image* icon = _icons[i].get()) icon->sprite = isNight ? nightStopSprite : dayStopSprite;
    if (engine::Image* fill = sliderFillImage.get()) fill->sprite = isNight ? nightSliderSprite : daySliderSprite;
    if (engine::Image* shift = shiftImage.get()) shift->sprite = isNight ? nightSprite : daySprite;
}

void Routebar::SetControllerIcon(int index) {
    // The short bar has one icon for whatever stop is meant, so the index does not choose the
    // image here.
    if (isShort) {
        if (engine::Image* icon = shortRouteIcon.get()) {
            icon->gameObject().SetActive(true);
            icon->sprite = controllerSprite;
            icon->SetNativeSize();
        }
        StartCoroutine(PlayAlertAnimation(index));
        return;
    }
    if (index < 0 || index >= static_cast<int>(_icons.size())) return;
    if (engine::Image* icon = _icons[static_cast<std::size_t>(index)].get()) {
        icon->sprite = controllerSprite;
        icon->SetNativeSize();
    }
    // On a full bar the coroutine only records the index, so a hidden bar changes its icon without
    // noting an alert.
    if (gameObject().activeInHierarchy()) StartCoroutine(PlayAlertAnimation(index));
}

void Routebar::SetShopkeeperIcon(int index) {
    if (isShort) {
        if (engine::Image* icon = shortRouteIcon.get()) {
            icon->gameObject().SetActive(true);
            icon->sprite = shopkeeperSprite;
            icon->SetNativeSize();
        }
        StartCoroutine(PlayAlertAnimation(index));
        return;
    }
    // Negative indices are turned away before the cast to size_t, which would make them huge.
    if (index < 0 || index >= static_cast<int>(_icons.size())) return;
    if (engine::Image* icon = _icons[static_cast<std::size_t>(index)].get()) {
        icon->sprite = shopkeeperSprite;
        icon->SetNativeSize();
    }
    StartCoroutine(PlayAlertAnimation(index));
}

void Routebar::HideShortRouteIcon() {
    if (engine::Image* icon = shortRouteIcon.get()) icon->gameObject().SetActive(false);
}

// On the short bar each pass grows the icon to alertTargetScale and shrinks it back to 1, each in
// half of alertTickDuration: with 0.6, that is 0.3 seconds up and 0.3 down. The loop ends once
// _alertIndex is -1 or the icon is gone, and both are looked at only between whole pulses.
engine::Routine Routebar::PlayAlertAnimation(int index) {
    if (!isShort) {
        _alertIndex = index;
        co_return;
    }
    _alertIndex = 0;
    engine::Image* icon = shortRouteIcon.get();
    while (_alertIndex != -1 && icon) {
        for (float target : {alertTargetScale, 1.f}) {
            engine::Transform& t = icon->transform();
            // Starting from the current scale avoids a jump when the icon is not at 1 as the pulse
            // begins.
            const engine::Vector3 from = t.localScale();
            const engine::Vector3 to(target);
            const double t0 = engine::Time::time;
            const double half = alertTickDuration * 0.5;
            while (engine::Time::time - t0 < half) {
                t.SetLocalScale(glm::mix(from, to, static_cast<float>((engine::Time::time - t0) / half)));
                co_await engine::NextFrame();
            }
            t.SetLocalScale(to);
        }
        icon = shortRouteIcon.get();
    }
    _alertIndex = index;
}

void Routebar::StopAlertAnimation() {
    if (isShort) {
        // This ends every coroutine of the bar, a running Ease included. The scale is put back by
        // hand because the pulse may stop halfway.
        StopAllCoroutines();
        if (engine::Image* icon = shortRouteIcon.get()) icon->transform().SetLocalScale({1.f, 1.f, 1.f});
        _alertIndex = -1;
        return;
    }
    if (_alertIndex < 0 || _alertIndex >= static_cast<int>(_icons.size())) return;
    StopAllCoroutines();
    if (engine::Image* icon = _icons[static_cast<std::size_t>(_alertIndex)].get())
        icon->transform().SetLocalScale({1.f, 1.f, 1.f});
    // Back to -1, so that OnEnable does not start the alert again.
    _alertIndex = -1;
}

void Routebar::SetStopsIndeces(int lastStopIndex, int nextStopIndex) {
    if (engine::Label* l = lastStopTMP.get()) {
        l->gameObject().SetActive(true);
        l->SetText(std::to_string(lastStopIndex));
    }
    if (engine::Label* l = nextStopTMP.get()) {
        l->gameObject().SetActive(true);
        l->SetText(std::to_string(nextStopIndex));
    }
}

void Routebar::SetStraightChunkMaxValue() {
    auto* endless = engine::LiveInstance(endlessManagerSocket);
    // The slider's full length becomes the chunk's distance. If the slider or the manager is
    // absent, the old maximum stays.
    if (engine::Slider* s = routeSlider.get(); s && endless) s->SetMaxValue(endless->StraightChunkDistance());
}

void Routebar::SetCornerChunkMaxValue() {
    auto* endless = engine::LiveInstance(endlessManagerSocket);
    if (engine::Slider* s = routeSlider.get(); s && endless) s->SetMaxValue(endless->CornerChunkDistance());
}

void Routebar::OnEnable() {
    // A disabled bar switches itself off again as soon as something enables it, before any alert
    // restarts.
    if (_isDisabled) {
        gameObject().SetActive(false);
        return;
    }
    if (_alertIndex != -1) StartCoroutine(PlayAlertAnimation(_alertIndex));
}

}  // namespace Routes
