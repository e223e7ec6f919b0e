#pragma once
// The punch-and-block fight with a passenger. While it is enabled (the player is in the fight
// mode) action markers slide in from both sides towards a hit zone; the player presses the left
// or the right punch control when a punch marker of that side is in the zone, and both when a
// block pair is. Good timing deals more damage and builds a combo; a block pair in the zone
// also means the passenger is about to punch. The fight ends when either side's health runs
// out, or when the player cancels it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/CameraShakeEventArgs.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/UpgradeLevelStrategy.h"
#include "game/player/FightActionType.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine
namespace Frame {
class StateController;
}
namespace Menus {
class PauseMenu;
}
namespace Passengers {
class Passenger;
class PassengerFight;
}  // namespace Passengers
namespace Utils {
class Healthbar;
}

namespace Player {

class FightActionUI;
class FightAnimations;
class FightSounds;

class FightController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("stateController", stateController);
        r.Need("animationsController", animationsController);
        r.Need("fightingUI", fightingUI);
        r.Need("controlsUI", controlsUI);
        r.Need("healthTMP", healthTMP);
        r.Need("opponentHealthbar", opponentHealthbar);
        r.Need("fightActionUITemplate", static_cast<bool>(fightActionUITemplate));
        r.Need("leftFightActionUILocation", leftFightActionUILocation);
        r.Need("rightFightActionUILocation", rightFightActionUILocation);
    }

    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    /// The player's mode switch: the fight mode turns the fight on, every other mode off.
    engine::Ref<Frame::StateController> stateController;
    engine::Ref<FightAnimations> animationsController;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    engine::Ref<FightSounds> soundsController;

    engine::Ref<engine::GameObject> fightingUI;
    /// The on-screen fight controls.
    engine::Ref<engine::GameObject> controlsUI;
    engine::Ref<engine::GameObject> healthLabel;
    engine::Ref<engine::Label> healthTMP;
    engine::Ref<Utils::Healthbar> opponentHealthbar;
    /// The full-screen stun overlay.
    engine::Ref<engine::Image> damagedImage;
    engine::Ref<engine::Label> comboTMP;

    engine::InputActionReference leftPunchControl;
    engine::InputActionReference rightPunchControl;
    engine::InputActionReference cancelInteractionAction;

    float timeToDetermineAction = 0.08f;

    engine::PrefabOf<FightActionUI*> fightActionUITemplate;
    engine::Ref<engine::RectTransform> leftFightActionUILocation;
    engine::Ref<engine::RectTransform> rightFightActionUILocation;
    float actionsSpawnRate = 1.f;
    int maxBlocksInARow = 2;
    int maxPunchesInARow = 3;

    float initialActionsSpeed = 200.f;
    float maxActionsSpeed = 500.f;
    float initialActionsAcceleration = 5.f;

    float lostStunTime = 2.f;
    CameraShakeEventArgs stunShakeEventArgs;
    engine::Event<const CameraShakeEventArgs&> OnStunShake;
    float stunnedAnimationDuration = 1.5f;
    float stunnedMinOpacity = 0.2f;
    float stunnedMaxOpacity = 0.7f;
    float stunnedImageTickDuration = 0.5f;

private:
    std::shared_ptr<const Utils::FightLevelStrategy> fightLevelStrategy;
    engine::Ref<engine::Animator> comboAnimator;
    engine::Ref<Passengers::Passenger> _activePassenger;
    engine::Ref<Passengers::PassengerFight> _activePassengerFightController;
    int _health = 0;
    bool _infiniteHealth = false;
    float _currentDamage = 0.f;
    bool _isSuccessful = false;
    int _comboCounter = 0;
    bool _prevBtn1 = false;
    bool _prevBtn2 = false;
    bool _decrementTimer = false;
    float _determineActionTimer = 0.f;
    std::vector<engine::Ref<FightActionUI>> fightActionUIs;
    double _lastActionSpawnTime = 0.0;
    int _blocksInARow = 0;
    int _punchesInARow = 0;
    float _actionsSpeed = 0.f;
    float _actionsAcceleration = 0.f;
    bool _started = false;
    engine::Event<FightActionType> OnActionDetermined;

public:
    const Utils::FightLevelStrategy* FightLevelStrategy() const { return fightLevelStrategy.get(); }
    void SetFightLevelStrategy(std::shared_ptr<const Utils::FightLevelStrategy> strategy) {
        fightLevelStrategy = std::move(strategy);
    }
    void SetInfiniteHealth();
    void UnsetInfiniteHealth();
    void SetNoActionsAcceleration() { _actionsAcceleration = 0.f; }
    void UnsetNoActionsAcceleration() { _actionsAcceleration = initialActionsAcceleration; }
    void TurnOffControlsUI();

    int Health() const { return _health; }
    int ComboCounter() const { return _comboCounter; }
    bool IsSuccessful() const { return _isSuccessful; }
    float CurrentDamage() const { return _currentDamage; }
    float ActionsSpeed() const { return _actionsSpeed; }
    Passengers::Passenger* ActivePassenger() const { return _activePassenger.get(); }
    /// The live markers, oldest first.
    std::vector<FightActionUI*> Markers() const;

    /// The cancel action's handler: leaves the fight.
    void CancelInteraction(const engine::InputAction::CallbackContext& context);
    /// The fists' impact: applies the player's blow on that side.
    void HandleAttack(bool isLeft);
    /// The timed routines of a lost fight.
    engine::Routine StunTemporarily();
    engine::Routine PlayStunImageAnimation(float duration);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Passengers::IPassengersManager* Crowd() const;
    void StartFight();
    void DetermineAction(bool left, bool right);
    void SpawnActions();
    FightActionUI* SpawnMarker(FightActionType type, bool isLeft);
    void MoveActions();
    void TryNotifyPassengerAboutAttack(bool isLeft);
    void TryGetHit();
    void ShowHealth();
    void UpdateOpponentHealth(int health);
    void HandleActionEnd() { OnActionDetermined.Raise(FightActionType::Default); }
    void HandleResetIsSuccessful() { _isSuccessful = false; }
    void HandleBlockMarkerEntered();
    void Leave();
    engine::Routine PunchAfterDelay();
    engine::Routine LeaveAfterPauseProcessing();
    void HandleFightState() { SetEnabled(true); }
    void HandleOtherState() { SetEnabled(false); }
};

}  // namespace Player
