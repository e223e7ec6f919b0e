#pragma once
// The in-game HUD of a gameplay scene: the touch buttons, the day number and the money
// indicator. It is the static instance through which other parts show and hide its elements.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"

namespace engine {
class Button;
class Image;
class Label;
class Transform;
}  // namespace engine

namespace Player {

class DialogueController;

class UIManager : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("interactButton", interactButton);
        r.Need("grabButton", grabButton);
        r.Need("kickButton", kickButton);
        r.Need("dialogueController", dialogueController);
    }

    /// The HUD of the scene, or none.
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::Button> interactButton;
    engine::Ref<engine::Button> grabButton;
    engine::Ref<engine::Button> kickButton;
    /// The scene's dialogue state, reached through the HUD.
    engine::Ref<DialogueController> dialogueController;
    /// The money counter and its two places.
    engine::Ref<engine::Transform> moneyIndicator;
    engine::Ref<engine::Transform> moneyIndicatorOriginPos;
    engine::Ref<engine::Transform> moneyIndicatorChangePos;
    /// The daily UI.
    engine::Ref<engine::Transform> rewardButton;
    engine::Ref<engine::Transform> optionButton;
    engine::Ref<engine::Transform> dayImage;
    /// The interaction icon of the HUD.
    engine::Ref<engine::Image> interactImage;
    /// The travel-pass area a passenger's pass hand-out shows.
    engine::Ref<engine::Transform> travelPass;
    /// The ticket picture of the bag view.
    engine::Ref<engine::Transform> ticketImage;
    /// The day number.
    engine::Ref<engine::Label> dayText;

    /// Shows the interact button, and the kick button unless the tutorial forbids the kick.
    void ShowInteractButton();
    /// Hides the interact and the kick buttons.
    void HideInteractButton();
    void ShowGrabButton();
    void HideGrabButton();
    /// The reward button, the option button and the day image.
    void ShowDailyUI();
    void HideDailyUI();
    /// Moves the money indicator to its change place or back to its origin.
    void ChangeMoneyIndicatorForChange();
    void ChangeMoneyIndicatorForOrigin();

    /// Becomes the static instance.
    void Awake() override;
    /// Shows the current day number.
    void Start() override;
};

}  // namespace Player
