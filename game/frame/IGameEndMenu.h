#pragma once
// The day-end menu as the end of a shift and the HUD reach it: the day report, the lost-shift
// panel, the change to the night shift and the next day. The menu lives with the panels, above
// the layers that open it.

namespace Menus {

class IGameEndMenu {
public:
    virtual ~IGameEndMenu() = default;

    /// Fills and shows the day report of a won (or a given-up) day.
    virtual void ShowGameEndPanel(bool isWin) = 0;
    /// Shows the lost-shift panel: caught by an inspector, or the angry-crowd form.
    virtual void ShowCatchPanel(bool isCatch) = 0;
    /// The change to the night shift in the same scene.
    virtual void ChangeShift() = 0;
    /// Stores the next day and reloads the scene.
    virtual void NextDay() = 0;
    /// Hides the lost-shift panel and the day report.
    virtual void CloseGameEndPanel() = 0;
};

}  // namespace Menus
