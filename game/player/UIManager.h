#pragma once
// The in-game HUD of a gameplay scene: the touch buttons, the joystick, the day number, the
// money indicator and the doors to its panels. It is the static instance through which other
// parts show and hide its elements.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/tween/Tween.h"
#include "game/frame/IUIManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class OnScreenStick;
class Transform;
}  // namespace engine
namespace Menus {
class PauseMenu;
}
namespace Passengers {
class DiscontentBar;
}

namespace Player {

class DialogueController;
class StartShiftPanel;
class UIButtonClick;

class UIManager : public engine::Component, public IUIManager {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("interactButton", interactButton);
        r.Need("grabButton", grabButton);
        r.Need("kickButton", kickButton);
        r.Need("joystick", joystick);
        r.Need("dialogueController", dialogueController);
        r.Need("startShiftPanel", startShiftPanel);
    }

    /// The HUD of the scene, or none.
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::Button> interactButton;
    engine::Ref<engine::Button> grabButton;
    engine::Ref<engine::Button> kickButton;
    engine::Ref<engine::Button> takeCashButton;
    engine::Ref<engine::Button> giveCashButton;
    /// The travel pass: check it, deny it, accept it.
    engine::Ref<engine::Button> checkTravelPass;
    engine::Ref<engine::Button> deniedTravelPass;
    engine::Ref<engine::Button> AcceptTravelPass;
    engine::Ref<engine::Button> takeCardButton;
    engine::Ref<engine::Button> SwipeCardButton;
    /// Movement.
    engine::Ref<engine::OnScreenStick> joystick;
    /// The scene's dialogue state, reached through the HUD.
    engine::Ref<DialogueController> dialogueController;
    /// The day-to-night panel, the upgrade shop and the day report; each is opened and closed
    /// through its component (IChangeShiftPanel, IHudPanel, IGameEndMenu) when it has one.
    engine::Ref<engine::GameObject> changeShiftPanel;
    engine::Ref<engine::GameObject> shopPanel;
    engine::Ref<engine::GameObject> gameEndMenu;
    /// Reached by the day report.
    engine::Ref<Passengers::DiscontentBar> discontentBar;
    /// The movement hint.
    engine::Ref<engine::Transform> moveUI;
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
    engine::Transform* TravelPass() const override { return travelPass.get(); }
    /// The ticket picture of the bag view.
    engine::Ref<engine::Transform> ticketImage;
    /// The day number.
    engine::Ref<engine::Label> dayText;
    engine::Ref<engine::GameObject> moreMoneyPanel;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    engine::Ref<StartShiftPanel> startShiftPanel;
    engine::Ref<engine::GameObject> ratePanel;
    engine::Ref<engine::GameObject> moreTicketPanel;
    /// Tutorial pointers and hint areas.
    engine::Ref<engine::GameObject> showMoneyTut;
    engine::Ref<engine::GameObject> showMoveTut;
    engine::Ref<UIButtonClick> travelBG;
    engine::Ref<UIButtonClick> travelCarBG;
    engine::Ref<UIButtonClick> travelCardBG;
    engine::Ref<engine::GameObject> travelPasspointer;
    engine::Ref<engine::GameObject> travelPasspointerEXP;
    engine::Ref<engine::Transform> bottomTravelPass;
    engine::Ref<engine::Label> bottomTravelPassText;

    /// Shows the interact button, and the kick button unless the tutorial forbids the kick.
    void ShowInteractButton();
    /// Hides the interact and the kick buttons.
    void HideInteractButton();
    void ShowGrabButton();
    void HideGrabButton() override;
    void ShowJoytick();
    void HideJoytick();
    void ShowTakeCashButton();
    void HideTakeCashButton();
    void ShowGiveCashButton();
    void HideGiveCashButton();
    void ShowTakeCardButton();
    void HideTakeCardButton();
    /// The card step of the dialogue: terminal shown, swipe button in place of take-card.
    void ShowSwipeCardButton();
    void HideSwipeCardButton();
    void CheckTravellPassButton();
    void HideTravellPassButton();
    /// Deny and accept in place of the check button; pressable 1 s later.
    void ShowCheckTravellPass();
    void HideCheckTravellPass();
    /// Every serving button, the interact, grab and kick buttons, the icon and the joystick.
    void HideAllUI();
    void ShowUIMove();
    void HideUIMove();
    /// The reward button, the option button and the day image.
    void ShowDailyUI();
    void HideDailyUI();
    /// Moves the money indicator to its change place or back to its origin.
    void ChangeMoneyIndicatorForChange();
    void ChangeMoneyIndicatorForOrigin();
    void OpenStartShift() override;
    void CloseStartShift();
    /// The change-shift panel's night change.
    void OpenChangeShiftPanel() override;
    /// Banks the day's money when it is not negative, plays the panel's day change and redraws
    /// the bag's amount.
    void CloseChangeShiftPanel();
    void CancelRunningDialogue() override;
    /// The interstitial at "endDay", then the day report closes and the upgrade shop opens; with
    /// no money at all the more-money panel follows 2 s of real time later.
    void OpenShopPanel();
    /// Saves the ticket stock and closes the upgrade shop.
    void CloseShopPanel();
    /// The shop's close button: in the tutorial at once, otherwise after the "afterShop" ad.
    void CloseShopPanelViaButton();
    /// Pauses without the pause panel and opens the more-money panel.
    void OpenMoreMoneyPanel();
    /// The interstitial at "closePopup", then resumes and closes the more-money panel.
    void CloseMoreMoneyPanel();
    void OpenRatePanel() override;
    void CloseRatePanel();
    /// Through the rating prompt, which holds the change-shift panel's buttons.
    void SetChangeShiftButtonsInteractable(bool on) override;
    void OpenMoreTicketPanel();
    /// Resumes and closes the more-tickets panel.
    void CloseMoreTicketPanel();
    void ClosePausePanel();
    /// Pulses a button until told to stop; a second request while one pulses is ignored.
    void PopingButton(engine::Transform* button);
    /// Stops the pulse and puts the button back to its size.
    void DisablePopingButton();
    bool IsPoping() const { return popTween.IsActive(); }

    /// Becomes the static instance.
    void Awake() override;
    /// Shows the current day number.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween popTween;
    engine::Ref<engine::Transform> popButton;
};

}  // namespace Player
