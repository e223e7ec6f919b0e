#pragma once
// The panels the HUD opens and closes, as the HUD reaches them: they live with the menus, above
// the HUD's layer. A panel object without one of these is simply shown and hidden.

namespace Player {

/// The day-to-night panel.
class IChangeShiftPanel {
public:
    virtual ~IChangeShiftPanel() = default;
    /// Shows the panel.
    virtual void ChangeNightShift() = 0;
    /// Plays the panel's closing animation, which hides it at its end.
    virtual void ChangeDayShift() = 0;
};

/// A panel that opens and closes by itself: the upgrade shop, the more-money and the
/// more-tickets panels.
class IHudPanel {
public:
    virtual ~IHudPanel() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace Player
