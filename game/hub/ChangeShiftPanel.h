#pragma once
// The day-to-night panel: shown when the day shift is won, it plays its "ShowShift" animation
// when the player closes it and hides at the animation's end. A press is taken once per opening,
// so the day's money is banked once however fast the buttons are pressed.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/IDayPanels.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Menus {

class ChangeShiftPanel : public engine::Component, public Player::IChangeShiftPanel {
public:
    engine::Ref<engine::Animator> changeShiftImage;
    engine::Ref<engine::Button> changeShiftButton;
    engine::Ref<engine::Button> closeShiftButton;

    /// Shows the panel, ready for one press.
    void ChangeNightShift() override;
    /// Plays "ShowShift" and the ting.
    void ChangeDayShift() override;
    /// Hides the panel (the end of "ShowShift").
    void DeactiveChangeShift();

    /// True for the first press since the panel opened, false for every later one.
    bool TakePress();

private:
    bool _armed = false;
};

}  // namespace Menus
