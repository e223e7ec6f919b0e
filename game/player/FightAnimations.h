#pragma once
// The player's two fists on screen during a fight: they show the current fight action, sway
// gently, flash when a blow is blocked or lands on the player, shake the camera, and report the
// key moments of each action's animation to the fight controller.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/CameraShakeEventArgs.h"
#include "game/player/FightAction.h"

namespace engine {
class Animator;
class Image;
class Material;
}  // namespace engine

namespace Player {

class FightAnimations : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> handLeft;
    engine::Ref<engine::Image> handRight;
    /// One row for each kind of action.
    std::vector<FightAction> fightActions;

    float swayAmount = 6.f;
    float defaultSwaySmoothTime = 0.4f;
    float updateSwayPosDistance = 1.f;

    engine::Color defaultFlashColor = engine::Color::white();
    /// Put on both fists while a flash plays ("_FlashValue", "_FlashColor").
    std::shared_ptr<engine::Material> chargeMaterial;

    float blockedFlashSpeed = 8.f;
    float blockedAnimationDuration = 0.3f;
    float blockedSwaySmoothTime = 0.1f;
    CameraShakeEventArgs blockedCameraShakeArgs;
    engine::Event<const CameraShakeEventArgs&> OnBlockedShake;

    float damagedFlashSpeed = 8.f;
    engine::Color damagedFlashColor = engine::Color::red();
    float damagedAnimationDuration = 0.4f;
    float damagedSwaySmoothTime = 0.05f;
    CameraShakeEventArgs getHitCameraShakeArgs;
    engine::Event<const CameraShakeEventArgs&> OnGetHitShake;

    CameraShakeEventArgs impactCameraShakeArgs;
    engine::Event<const CameraShakeEventArgs&> OnImpactShake;

    /// To the fight controller.
    engine::Event<bool> OnAnimationImpact;
    engine::Event<> OnActionAnimationEnd;
    engine::Event<bool> OnAttackAnimationApproaching;
    engine::Event<> OnResetIsSuccessful;

private:
    FightActionType _currentFightActionType = FightActionType::Default;
    bool _initialAppear = false;
    engine::Vector3 _initialPos{0.f};
    float _swaySmoothTime = 0.4f;
    engine::Vector3 _swayTargetPos{0.f};
    float _flashTimer = 0.f;
    engine::Coroutine _flashRoutine;
    int _flashGeneration = 0;
    bool _started = false;

public:
    FightActionType CurrentFightActionType() const { return _currentFightActionType; }
    float SwaySmoothTime() const { return _swaySmoothTime; }
    bool IsFlashing() const { return static_cast<bool>(_flashRoutine); }

    /// Switches the fists to an action.
    void ChangeActionType(FightActionType type);

    // Called from the fists' animation clips; 1 means the left fist.
    void OnImpact(int isLeft);
    void OnActionEnd();
    void OnAttackApproaching(int isLeft);
    void ResetIsSuccessful();

    /// A blow the player blocked (a timed routine the caller starts).
    engine::Routine PlayBlockedAnimation();
    /// A blow the player took.
    void PlayGettingHitAnimation();
    /// The timed flash of the fists for a blow taken.
    engine::Routine PlayGettingHitHandsAnimation();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ChooseSwayTarget();
    void PutFlashMaterial(const engine::Color& color);
    void TakeFlashMaterialOff();
    void SetFlashValue(float value);
    void StopFlash();
    engine::Routine Flash(float speed, double until);
};

}  // namespace Player
