#pragma once
// Base of the serving states (the dialogue, the shop, the hub object): they share the bag of
// banknotes being shown, the hand cursor, the handing UI and the two view cameras.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace Player {

class BagUnit;
class HandController;

class HandingState : public engine::Component {
public:
    /// The two view cameras; the one with the higher priority is live.
    engine::Ref<engine::VirtualCamera> regularVirtualCam;
    engine::Ref<engine::VirtualCamera> bagVirtualCam;
    /// The bag of banknotes shown while handing.
    engine::Ref<BagUnit> bag;
    /// The UI of the handing stage.
    engine::Ref<engine::GameObject> handingUI;
    /// The hand cursor.
    engine::Ref<HandController> handController;
    /// Fractions of the screen height of the lower and upper screen regions.
    float lowerScreenThreshold = 0.f;
    float upperScreenThreshold = 0.f;

protected:
    bool isBagViewOn = false;
    bool isHandingStage = false;

public:
    bool IsBagViewOn() const { return isBagViewOn; }
    bool IsHandingStage() const { return isHandingStage; }

    /// Not in the handing stage yet.
    void OnEnable() override;
    void Update() override {}
    /// Shows the bag, enables the hand cursor, shows the handing UI.
    virtual void StartHandingStage();
    /// Hides the bag, disables the hand cursor, hides the handing UI.
    virtual void StopHandingStage();
    /// The cursor is in the lower or the upper region of the screen.
    virtual bool IsMouseInLowerScreen() const;
    virtual bool IsMouseInUpperScreen() const;
    /// Switches to the state's bag view.
    virtual void ManageCamerasTransition() = 0;
    /// Back to the regular camera, the bag's collider off, the handing stage ended.
    void OnDisable() override;
};

}  // namespace Player
