#pragma once
// The banner that announces a shift: "Day N - Morning" or "Day N - Afternoon".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine

namespace Player {

class StartShiftPanel : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> startShiftText;

    /// Shows the banner with the day and shift and plays its opening.
    void Open();
    /// Hides the banner; time runs again unless the pause panel holds it.
    void Close();
    /// Plays the closing animation, which ends in Close.
    void ShowClose();
};


}  // namespace Player
