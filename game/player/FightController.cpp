/*
 * Runs the punch-and-block fight while the component is enabled. OnEnable calls StartFight, which
 * binds the active passenger and resets the round, and OnDisable releases both. Update turns held
 * buttons into an action through DetermineAction, then spawns and slides the markers. The damage
 * worked out there waits in _currentDamage until the fists' impact event reaches HandleAttack,
 * while the passenger's blows come in through TryGetHit. _isSuccessful links the two sides: it
 * brings a waiting passenger punch forward and keeps the passenger from trying to block a
 * well-timed blow.
 */
#include "game/player/FightController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/Healthbar.h"

namespace Player {

using namespace engine;

namespace {
// The passenger's punch follows a block pair's entry into the zone after this, unless the
// player acts first.
constexpr float kPassengerPunchDelay = 0.65f;

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

Passengers::IPassengersManager* FightController::Crowd() const {
    return engine::LiveInstance(passengersManagerSocket);
}

// These subscriptions stay while the component is disabled, so the fight mode event can switch it
// on. The acceleration is set here and not in StartFight, so SetNoActionsAcceleration holds for
// later fights until it is undone.
void FightController::Awake() {
    _actionsAcceleration = initialActionsAcceleration;
    _determineActionTimer = timeToDetermineAction;
    if (cancelInteractionAction) cancelInteractionAction->performed.Add(this, &FightController::CancelInteraction);
    if (FightAnimations* fists = animationsController.get()) {
        fists->OnAnimationImpact.Add(this, &FightController::HandleAttack);
        fists->OnActionAnimationEnd.Add(this, &FightController::HandleActionEnd);
        fists->OnResetIsSuccessful.Add(this, &FightController::HandleResetIsSuccessful);
        fists->OnAttackAnimationApproaching.Add(this, &FightController::TryNotifyPassengerAboutAttack);
    }
    if (Label* combo = comboTMP.get()) comboAnimator = combo->gameObject().GetComponent<Animator>();
    if (Frame::StateController* states = stateController.get()) {
        states->OnFightState.Add(this, &FightController::HandleFightState);
        states->OnRegularState.Add(this, &FightController::HandleOtherState);
        states->OnDialogueState.Add(this, &FightController::HandleOtherState);
        states->OnShopState.Add(this, &FightController::HandleOtherState);
        states->OnStunnedState.Add(this, &FightController::HandleOtherState);
    }
}

void FightController::Start() { _started = true; }

void FightController::OnDestroy() {
    if (cancelInteractionAction) cancelInteractionAction->performed.Remove(this, &FightController::CancelInteraction);
}

void FightController::SetInfiniteHealth() {
    _infiniteHealth = true;
    Show(healthLabel, false);
}

void FightController::UnsetInfiniteHealth() {
    _infiniteHealth = false;
    Show(healthLabel, true);
}

void FightController::TurnOffControlsUI() { Show(controlsUI, false); }

std::vector<FightActionUI*> FightController::Markers() const {
    std::vector<FightActionUI*> out;
    for (const Ref<FightActionUI>& m : fightActionUIs)
        if (FightActionUI* a = m.get()) out.push_back(a);
    return out;
}

void FightController::ShowHealth() {
    if (Label* l = healthTMP.get()) l->SetText(ToString(_health));
}

void FightController::UpdateOpponentHealth(int health) {
    if (Utils::Healthbar* bar = opponentHealthbar.get()) bar->UpdateHealth(static_cast<float>(health));
}

void FightController::OnEnable() {
    if (leftPunchControl) leftPunchControl->Enable();
    if (rightPunchControl) rightPunchControl->Enable();
    if (cancelInteractionAction) cancelInteractionAction->Enable();
    StartFight();
}

void FightController::StartFight() {
    const Utils::FightLevelStrategy* level = fightLevelStrategy.get();
    Show(fightingUI, true);
    Show(healthLabel, !_infiniteHealth);
    // Without a level strategy the player has 1 health and blows are worth 0, as DetermineAction
    // then leaves _currentDamage alone.
    _health = level ? level->maxHealth : 1;
    ShowHealth();

    Passengers::IPassengersManager* crowd = Crowd();
    Passengers::Passenger* passenger = crowd ? crowd->GetActivePassenger() : nullptr;
    _activePassenger = passenger;
    if (!passenger) {
        if (crowd) crowd->ActivateRegularState(true);
        else SetEnabled(false);
        return;
    }
    if (Utils::Healthbar* bar = opponentHealthbar.get()) bar->SetName(passenger->FullName());
    Passengers::PassengerFight* fight = passenger->fightController.get();
    _activePassengerFightController = fight;
    if (fight) {
        fight->SetAggressive();
        fight->StartFightingStage();
        // OnDisable takes both handlers off again; otherwise a passenger fought twice would call
        // them twice for each event.
        fight->OnAttack.Add(this, &FightController::TryGetHit);
        if (Utils::Healthbar* bar = opponentHealthbar.get())
            bar->Initialize(static_cast<float>(fight->MaxHealth()), static_cast<float>(fight->Health()));
        fight->OnTakeDamage.Add(this, &FightController::UpdateOpponentHealth);
    }

    _currentDamage = level ? level->minChargedDamage : 0.f;
    if (FightAnimations* fists = animationsController.get()) {
        fists->gameObject().SetActive(true);
        fists->SetEnabled(true);
    }
    _isSuccessful = false;
    if (FightAnimations* fists = animationsController.get()) fists->ChangeActionType(FightActionType::Default);
    OnActionDetermined.Raise(FightActionType::Default);

    // Backdates the last spawn by a full interval, so the first markers appear as soon as the
    // clock moves on, not a whole actionsSpawnRate later.
    _lastActionSpawnTime = Time::time - actionsSpawnRate;
    for (const Ref<FightActionUI>& m : fightActionUIs)
        if (FightActionUI* a = m.get()) engine::Destroy(&a->gameObject());
    fightActionUIs.clear();
    _blocksInARow = 0;
    _punchesInARow = 0;
    _comboCounter = 0;
    _actionsSpeed = initialActionsSpeed;
}

void FightController::OnDisable() {
    Show(fightingUI, false);
    Passengers::PassengerFight* fight = _activePassengerFightController.get();
    if (fight && fight->InFight()) fight->StopFightingStage();
    const Utils::FightLevelStrategy* level = fightLevelStrategy.get();
    _currentDamage = level ? level->minChargedDamage : 0.f;
    if (fight) {
        fight->OnTakeDamage.Remove(this, &FightController::UpdateOpponentHealth);
        fight->OnAttack.Remove(this, &FightController::TryGetHit);
    }
    // Forgetting the held buttons means that one still down when the next fight starts counts as a
    // new press.
    _prevBtn1 = _prevBtn2 = false;
    _decrementTimer = false;
    _determineActionTimer = timeToDetermineAction;
    for (const Ref<FightActionUI>& m : fightActionUIs)
        if (FightActionUI* a = m.get()) engine::Destroy(&a->gameObject());
    fightActionUIs.clear();
    // Markers already pressed or missed have left fightActionUIs but may still hang under the
    // spawn points, so the children there are destroyed as well.
    for (const Ref<RectTransform>& spawn : {leftFightActionUILocation, rightFightActionUILocation})
        if (RectTransform* s = spawn.get())
            for (int i = 0; i < s->transform().childCount(); ++i)
                engine::Destroy(&s->transform().GetChild(i)->gameObject());
    if (FightAnimations* fists = animationsController.get()) fists->ChangeActionType(FightActionType::Default);
    _isSuccessful = false;
    if (Label* combo = comboTMP.get()) combo->gameObject().SetActive(false);
    if (FightAnimations* fists = animationsController.get()) fists->SetEnabled(false);
    _activePassenger.reset();
    _activePassengerFightController.reset();
}

void FightController::Update() {
    if (Menus::PauseMenu::IsPaused) return;
    // The opponent was removed mid-fight: nobody is left to fight.
    if (!_activePassenger) {
        if (Passengers::IPassengersManager* crowd = Crowd()) crowd->ActivateRegularState(false);
        else SetEnabled(false);
        return;
    }
    const float dt = Time::deltaTime;
    const bool left = leftPunchControl && leftPunchControl->IsPressed();
    const bool right = rightPunchControl && rightPunchControl->IsPressed();
    // A change of either button, a release included, restarts the window, so two presses slightly
    // apart can be read as one block. What is held when it runs out decides. With 0.08 s and
    // frames of 0.03 s the timer goes 0.05, 0.02, -0.01, so the third frame decides.
    if (left != _prevBtn1 || right != _prevBtn2) {
        _decrementTimer = true;
        _determineActionTimer = timeToDetermineAction - dt;
    } else if (_decrementTimer) {
        _determineActionTimer -= dt;
    }
    if (_decrementTimer && _determineActionTimer <= 0.f) {
        _determineActionTimer = 0.f;
        DetermineAction(left, right);
        _decrementTimer = false;
    }
    _prevBtn1 = left;
    _prevBtn2 = right;
    // The fight may have ended in the decision (a last blow, a switch of mode).
    if (!enabled()) return;

    if (Time::time - _lastActionSpawnTime > actionsSpawnRate) {
        _lastActionSpawnTime = Time::time;
        SpawnActions();
    }
    MoveActions();
}

// The marker becomes a child of its spawn point, where OnDisable looks for leftovers. Callers must
// expect null, for example when the template is not set.
FightActionUI* FightController::SpawnMarker(FightActionType type, bool isLeft) {
    RectTransform* spawn = (isLeft ? leftFightActionUILocation : rightFightActionUILocation).get();
    if (!fightActionUITemplate || !spawn) return nullptr;
    FightActionUI* marker = Instantiate(fightActionUITemplate, &spawn->transform());
    if (!marker) return nullptr;
    marker->transform().SetLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    marker->SetIsLeft(isLeft);
    marker->SetActionType(type);
    fightActionUIs.emplace_back(marker);
    return marker;
}

void FightController::SpawnActions() {
    // The run limits override the even chance. With the defaults, three punches in a row force a
    // block pair next, and two pairs in a row force a punch. The punch limit wins if both are
    // reached.
    const bool punch = (Random::value() < 0.5f || _blocksInARow >= maxBlocksInARow) && _punchesInARow < maxPunchesInARow;
    if (punch) {
        const bool isLeft = Random::value() < 0.5f;
        if (FightActionUI* m = SpawnMarker(isLeft ? FightActionType::PunchLeft : FightActionType::PunchRight, isLeft))
            m->SetPunchSprite();
        _blocksInARow = 0;
        ++_punchesInARow;
        return;
    }
    for (bool isLeft : {true, false})
        if (FightActionUI* m = SpawnMarker(FightActionType::Block, isLeft)) {
            m->SetBlockSprite();
            m->OnEnteredHitZone.Add(this, &FightController::HandleBlockMarkerEntered);
        }
    _punchesInARow = 0;
    ++_blocksInARow;
}

void FightController::MoveActions() {
    const float dt = Time::deltaTime;
    for (auto it = fightActionUIs.begin(); it != fightActionUIs.end();) {
        FightActionUI* m = it->get();
        if (!m || m->destroyRequested()) {
            it = fightActionUIs.erase(it);
            continue;
        }
        if (RectTransform* rect = m->rectTransform.get()) {
            const Vector2 direction = m->IsLeft() ? Vector2(1.f, 0.f) : Vector2(-1.f, 0.f);
            rect->SetAnchoredPosition(rect->anchoredPosition() + direction * dt * _actionsSpeed);
        }
        // The speed is shared and grows once for each live marker in a frame. With three markers,
        // an acceleration of 5 and a 0.02 s frame it gains 0.3; with no markers it stays put.
        _actionsSpeed = std::min(_actionsSpeed + _actionsAcceleration * dt, maxActionsSpeed);
        ++it;
    }
}

void FightController::DetermineAction(bool left, bool right) {
    FightAnimations* fists = animationsController.get();
    // While the fists still play an earlier action the press is dropped, not queued: Update has
    // used up its window, so the buttons must change again.
    if (fists && fists->CurrentFightActionType() != FightActionType::Default) return;
    std::vector<FightActionUI*> inZone;
    for (const Ref<FightActionUI>& m : fightActionUIs)
        if (FightActionUI* a = m.get(); a && !a->destroyRequested() && a->IsActive()) inZone.push_back(a);
    // std::all_of is true for an empty range, so the empty check is what makes a press with
    // nothing in the zone a miss. A mixed zone, such as a punch marker beside a block marker,
    // fails too.
    auto all = [&](FightActionType t) {
        return !inZone.empty() &&
               std::all_of(inZone.begin(), inZone.end(), [t](const FightActionUI* a) { return a->ActionType() == t; });
    };

    FightActionType action = FightActionType::Default;
    bool success = false;
    bool punch = false;
    if (left && right) {
        success = all(FightActionType::Block);
        action = success ? FightActionType::Block : FightActionType::FailedBlock;
    } else if (left) {
        success = all(FightActionType::PunchLeft);
        action = success ? FightActionType::PunchLeft : FightActionType::FailedPunchLeft;
        punch = success;
    } else if (right) {
        success = all(FightActionType::PunchRight);
        action = success ? FightActionType::PunchRight : FightActionType::FailedPunchRight;
        punch = success;
    } else {
        return;
    }

    // Off the list, a marker is no longer moved by MoveActions or matched by a later press. The
    // loops below walk inZone, so erasing here does not disturb them.
    auto forget = [this](FightActionUI* a) {
        fightActionUIs.erase(std::remove_if(fightActionUIs.begin(), fightActionUIs.end(),
                                            [a](const Ref<FightActionUI>& r) { return r.get() == a; }),
                             fightActionUIs.end());
    };
    const Utils::FightLevelStrategy* level = fightLevelStrategy.get();
    if (success) {
        _isSuccessful = true;
        // Raised before the damage loop, so the first punch of a combo already gets the multiplier
        // once. A successful block neither raises nor breaks the combo.
        if (punch) ++_comboCounter;
        for (FightActionUI* a : inZone) {
            const auto [accuracy, ideal] = a->SetPressed();
            forget(a);
            if (!punch || !level) continue;
            // Accuracy blends between the two damages, then the bonuses multiply. With 10 and 20,
            // accuracy 0.5, no ideal hit, a combo of 2 and a multiplier of 1.5, the result is 15 *
            // 1.5 * 1.5 = 33.75. With several markers in the zone the last one's value stands.
            float damage = level->minChargedDamage + accuracy * (level->maxChargedDamage - level->minChargedDamage);
            if (ideal) damage *= level->idealHitMultiplier;
            for (int i = 0; i < _comboCounter; ++i) damage *= level->comboMultiplier;
            _currentDamage = damage;
        }
        if (_comboCounter > 1)
            if (Label* combo = comboTMP.get()) {
                combo->SetText(ToString(_comboCounter) + "x");
                // Read before the label is switched on, since afterwards it would count as shown
                // and the "Appear" trigger would not be used.
                const bool hidden = !combo->gameObject().activeSelf();
                combo->gameObject().SetActive(true);
                if (Animator* a = comboAnimator.get()) a->SetTrigger(hidden ? "Appear" : "Add");
            }
    } else {
        _isSuccessful = false;
        _comboCounter = 0;
        for (FightActionUI* a : inZone) {
            a->SetMissed();
            forget(a);
        }
        if (Label* combo = comboTMP.get()) combo->gameObject().SetActive(false);
    }
    OnActionDetermined.Raise(action);
    // The fists hold the current action, and HandleAttack and TryGetHit read it back from there.
    // _isSuccessful and the damage are set first, ready for the events of the new animation.
    if (fists) fists->ChangeActionType(action);
}

// Gives the passenger a chance to block when the player's timing was wrong; after a successful
// action it is not asked at all.
void FightController::TryNotifyPassengerAboutAttack(bool isLeft) {
    if (_isSuccessful) return;
    if (Passengers::PassengerFight* fight = _activePassengerFightController.get()) fight->TryBlockAttack(isLeft);
}

// Impacts of failed punches deal nothing. The damage falls back to the minimum after each impact,
// so a charged value serves a single blow. The cast drops the fraction, so 33.75 lands as 33.
void FightController::HandleAttack(bool isLeft) {
    FightAnimations* fists = animationsController.get();
    const FightActionType kind = fists ? fists->CurrentFightActionType() : FightActionType::Default;
    if (kind == FightActionType::PunchLeft || kind == FightActionType::PunchRight)
        if (Passengers::PassengerFight* fight = _activePassengerFightController.get())
            fight->TryTakeDamage(static_cast<int>(_currentDamage), isLeft);
    const Utils::FightLevelStrategy* level = fightLevelStrategy.get();
    _currentDamage = level ? level->minChargedDamage : 0.f;
}

void FightController::HandleBlockMarkerEntered() {
    if (isActiveAndEnabled()) StartCoroutine(PunchAfterDelay());
}

Routine FightController::PunchAfterDelay() {
    const double until = Time::time + kPassengerPunchDelay;
    // Only a success ends the wait early; a failed press leaves the full delay. The passenger is
    // looked up afterwards because the fight may have ended meanwhile, with OnDisable clearing the
    // reference.
    co_await WaitUntil([this, until] { return Time::time >= until || _isSuccessful; });
    if (Passengers::PassengerFight* fight = _activePassengerFightController.get()) fight->StartPunch();
}

void FightController::TryGetHit() {
    FightAnimations* fists = animationsController.get();
    // The fists' action decides, not the markers in the zone at this moment, and FailedBlock gives
    // no cover. The routine is started on the fists, so it belongs to that component.
    if (fists && fists->CurrentFightActionType() == FightActionType::Block) {
        fists->StartCoroutine(fists->PlayBlockedAnimation());
        return;
    }
    if (fists) fists->PlayGettingHitAnimation();
    if (!_infiniteHealth) {
        --_health;
        if (_health <= 0) {
            if (Passengers::PassengerFight* fight = _activePassengerFightController.get()) fight->StopFightingStage();
            if (Passengers::Passenger* p = _activePassenger.get()) p->SetWinFight();
            StartCoroutine(StunTemporarily());
        }
    }
    ShowHealth();
}

// The stunned mode's event disables this component through HandleOtherState, so the shake and the
// overlay are started before the switch. With the defaults the 1.5 s overlay is over before the 2
// s stun ends.
Routine FightController::StunTemporarily() {
    OnStunShake.Raise(stunShakeEventArgs);
    StartCoroutine(PlayStunImageAnimation(stunnedAnimationDuration));
    if (Passengers::IPassengersManager* crowd = Crowd()) crowd->ActivateStunnedState(false);
    co_await WaitForSeconds(lostStunTime);
    if (Passengers::IPassengersManager* crowd = Crowd()) crowd->ActivateRegularState(false);
}

Routine FightController::PlayStunImageAnimation(float duration) {
    const double end = Time::time + duration;
    auto setAlpha = [this](float a) {
        if (Image* img = damagedImage.get()) img->color.a = a;
    };
    // The end time is checked between halves, so a half once begun runs out in full. With the
    // default tick of 0.5 s the overlay can overrun by nearly 0.25 s.
    while (Time::time < end) {
        // Up to the strongest over half a tick, then back down over the other half.
        for (int half = 0; half < 2 && Time::time < end; ++half) {
            const float from = damagedImage ? damagedImage->color.a : 0.f;
            const float to = half == 0 ? stunnedMaxOpacity : stunnedMinOpacity;
            const double start = Time::time;
            // The floor prevents a division by zero and lets the inner loop run at least once, so
            // each half waits for a frame even with a tick of 0.
            const float span = std::max(0.0001f, stunnedImageTickDuration * 0.5f);
            while (Time::time - start < span) {
                setAlpha(from + (to - from) * static_cast<float>((Time::time - start) / span));
                co_await NextFrame();
            }
            setAlpha(to);
        }
    }
    setAlpha(0.f);
}

void FightController::CancelInteraction(const InputAction::CallbackContext& context) {
    // The handler stays subscribed between fights, so a press outside one has to be turned away
    // here.
    if (!context.performed() || !enabled() || Menus::PauseMenu::IsPaused) return;
    Passengers::Passenger* p = _activePassenger.get();
    if (p && p->CantCancelInteraction()) return;
    if (context.deviceClass() == DeviceKind::Gamepad) {
        Leave();
        return;
    }
    Menus::PauseMenu* pause = pauseMenu.get();
    if (!pause) {
        Leave();
        return;
    }
    // On devices other than a gamepad the pause menu is first marked as processing, and the fight
    // is left once that mark is cleared or the menu is gone.
    pause->SetPauseProcessing(true);
    StartCoroutine(LeaveAfterPauseProcessing());
}

Routine FightController::LeaveAfterPauseProcessing() {
    co_await WaitUntil([this] {
        const Menus::PauseMenu* pause = pauseMenu.get();
        return !pause || !pause->PauseProcessing();
    });
    Leave();
}

void FightController::Leave() {
    // LeaveAfterPauseProcessing can arrive here after the fight has ended, and must not force the
    // regular mode over whatever mode came next.
    if (!enabled()) return;
    if (Passengers::PassengerFight* fight = _activePassengerFightController.get()) fight->StopFightingStage();
    if (Passengers::IPassengersManager* crowd = Crowd()) crowd->ActivateRegularState(false);
    else SetEnabled(false);
}

}  // namespace Player
