#pragma once
// A passenger's bridge to its animator: postures on and off and one-shot actions, each one
// animator parameter; the walking speed every frame; a short freeze; and a watch that tells
// while a hit or block reaction plays.

#include "engine/core/RequiredReferences.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace Passengers {

class Passenger;
class PassengerAI;

class PassengerAnimations : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<PassengerAI> aiController;
    engine::Ref<Passenger> regularController;

private:
    int _tryGetHitHash = -1;
    bool _isPlayingTryGetHit = false;

public:
    bool IsPlayingTryGetHit() const { return _isPlayingTryGetHit; }

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("animator", animator);
        r.Need("aiController", aiController);
        r.Need("regularController", regularController);
    }
    void Update() override;

    void StartSitting();
    void StopSitting();
    void ExtendHand();
    void RetractHand();
    void StartFighting();
    void StopFighting();
    void StartPlayingGuitar();
    void StopPlayingGuitar();
    void GetHit(bool isLeft);
    void Block(bool isLeft);
    void Punch();
    void PlayStandUp(bool isFacingUp);
    void AdditionalAttack();
    void Drink();
    /// Stops the animator for `seconds` of game time.
    void FreezeForSeconds(float seconds);

private:
    void SetSeed(bool isLeft);
    engine::Routine WatchTryGetHit();
    engine::Routine Freeze(float seconds);
};

}  // namespace Passengers
