#pragma once
// With --log-controls the windowed game prints, as it changes, what a player could press and
// what the crosshair is on, so a script that plays the real window (xdotool under Xvfb) can
// find the controls where they are drawn:
//
//     control GotItButton "Got it" at 640 232      a control shown that takes a click at its middle
//     control GotItButton gone                      (window pixels, from the top left)
//     aim passenger | aim <object> | aim nothing    what a press of the use button would use (a
//                                                   rider holding a ticket: passenger-with-ticket)
//     rider 700 380 | rider none                    where the rider without a ticket nearest the
//                                                   crosshair shows, when one is in sight and reach
//     mode Dialogue                                 the player's mode
//     served <passenger>                            a rider aboard was handed its ticket
//     stop 2                                        the stops reached in the shift
//
// One line a change; nothing is printed without the flag.

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace Scenes {
class ShiftLog;
}

namespace busfare {

class ControlLog {
public:
    /// `window` is the window's size in its own units; `drawable` the drawn picture's in pixels.
    /// `shift`, when the scene has one, tells the stops reached.
    void Frame(engine::Vector2Int window, engine::Vector2Int drawable, const Scenes::ShiftLog* shift);

private:
    std::map<std::string, std::string> controls_;
    std::string aim_ = "-";
    std::string rider_ = "-";
    int mode_ = -1;
    /// Whether each rider seen aboard held a ticket.
    std::map<const void*, bool> tickets_;
    int stops_ = -1;
};

}  // namespace busfare
