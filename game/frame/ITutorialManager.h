#pragma once
// The tutorial driver's service to its lessons, reached through its socket. The scene
// references (bus, stops, hand, dialogue) and the key-binding texts join this interface with
// the types they name.

#include <string>

#include "engine/core/Socket.h"

namespace engine {
class GameObject;
}

namespace Tutorial {

class ITutorialManager {
public:
    virtual ~ITutorialManager() = default;
    /// Shows the instruction panel for `textKey`, at the bottom or at the right.
    virtual void SetTutorialText(const std::string& textKey, bool atBottom) = 0;
    virtual void HideTutorialPanels() = 0;
    virtual void HideProgressPanel() = 0;
    virtual void ShowProgressPanel() = 0;
    /// The progress label shows "value/maxValue".
    virtual void UpdateProgress(int value, int maxValue) = 0;
    virtual void SetGlowMaterial(engine::GameObject* obj) = 0;
    virtual void ResetGlowMaterial(engine::GameObject* obj) = 0;

    // Hint pulses.
    virtual void PlayLowerScreenHint() = 0;
    virtual void StopLowerScreenHint() = 0;
    virtual void PlayRoutebarHint() = 0;
    virtual void StopRoutebarHint() = 0;
    virtual void PlayDiscontentBarHint() = 0;
    virtual void StopDiscontentBarHint() = 0;
    virtual void PlayChangeHint() = 0;
    virtual void StopChangeHint() = 0;
    virtual void PlayTravelPassHint() = 0;
    virtual void StopTravelPassHint() = 0;
    virtual void PlayTravelPassFalsifiedHint(bool expireDateHint, bool avatarHint) = 0;
    virtual void StopTravelPassFalsifiedHint() = 0;
    virtual void PlayShopkeeperThresholdHint() = 0;
    virtual void StopShopkeeperThresholdHint() = 0;
    virtual void PlayControllerThresholdHint() = 0;
    virtual void StopControllerThresholdHint() = 0;

    // Panels of the inspector and change lessons.
    virtual void ShowControllerTutorialPanel() = 0;
    virtual void HideControllerTutorialPanel() = 0;
    virtual void ShowControllerTutorialFirstWindow() = 0;
    virtual void ShowControllerTutorialSecondWindow() = 0;
    virtual void ShowChangeTutorialPanel() = 0;
    virtual void HideChangeTutorialPanel() = 0;
    virtual void ShowChangeTutorialFirstWindow() = 0;
    virtual void ShowChangeTutorialSecondWindow() = 0;

    // One-frame button flags, raised by the triggers below.
    virtual bool ProceedPressed() const = 0;
    virtual void SetProceedPressed(bool value) = 0;
    virtual bool InteractPressed() const = 0;
    virtual void SetInteractPressed(bool value) = 0;
    virtual bool InteractionMainPressed() const = 0;
    virtual void SetInteractionMainPressed(bool value) = 0;
    virtual bool InteractionAdditionalPressed() const = 0;
    virtual void SetInteractionAdditionalPressed(bool value) = 0;
    virtual bool BuyPressed() const = 0;
    virtual void SetBuyPressed(bool value) = 0;
    virtual bool Paidchange2() const = 0;
    virtual void SetPaidchange2(bool value) = 0;
    virtual bool Paidchange1() const = 0;
    virtual void SetPaidchange1(bool value) = 0;
    virtual void TriggerProceed() = 0;
    virtual void TriggerInteract() = 0;
    virtual void TriggerInteractionMain() = 0;
    virtual void TriggerInteractionAdditional() = 0;
    virtual void TriggerBuy() = 0;
    virtual void TriggerPaidchange2() = 0;
    virtual void TriggerPaidchange1() = 0;
};

using TutorialManagerSocket = engine::Socket<ITutorialManager>;

}  // namespace Tutorial
