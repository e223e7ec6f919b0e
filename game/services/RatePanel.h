#pragma once
// The rating prompt of the HUD: star buttons and a submit button over the change-shift panel.
// Submitting records that the player rated ("hasRate" = 1, so the prompt never opens again),
// starts the store's review flow and closes the prompt, which frees the change-shift panel's
// two buttons again. The stars chosen are not kept.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace Services {

class ratePanel : public engine::Component {
public:
    static constexpr const char* kHasRate = "hasRate";

    /// The star buttons, from the first (lowest) star.
    std::vector<engine::Ref<engine::Button>> buttons;
    /// The sprite a star shows when it is among the chosen, and when it is not.
    std::string selectedSprite;
    std::string disabledSprite;
    engine::Ref<engine::Animator> Animator_;
    engine::Ref<engine::GameObject> submitButton;
    /// The change-shift panel's buttons, held while the prompt is due.
    engine::Ref<engine::Button> changeShiftButton;
    engine::Ref<engine::Button> closeShiftButton;

    /// Shows the panel; the submit button follows 3 s of real time later if no star was chosen.
    void Open();
    /// Stars up to `x` (from 0) show as chosen, the others not; the submit button shows.
    void SelectStar(int x);
    /// Records the rating, starts the review flow and closes the panel.
    void Rate();
    /// Frees the change-shift panel's buttons and hides the panel.
    void Close();
    /// Makes the change-shift panel's two buttons usable or not.
    void SetChangeShiftButtonsInteractable(bool on);
};

}  // namespace Services
