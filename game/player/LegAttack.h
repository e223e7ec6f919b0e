#pragma once
// The player's kick. The state machine switches it, with its object, on in the regular and the
// decorating modes; the tutorial allows and forbids it. A button fires the kick animation; the
// animation opens a short hit window in which a sphere on the foot knocks passengers over, and
// its impact shakes the camera, harder when the foot met something.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/CameraShakeEventArgs.h"
#include "game/frame/UpgradeLevelStrategy.h"

namespace engine {
class Animator;
class SphereCollider;
}  // namespace engine

namespace Player {

class LegAttack : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    /// The sphere trigger on the foot; off outside the hit window.
    engine::Ref<engine::SphereCollider> attackCollider;
    /// What the foot can hit.
    engine::LayerMask attackableMask;
    /// The base shake of a kick.
    CameraShakeEventArgs cameraShakeEventArgs;
    /// Raised when the kick animation ends.
    engine::Event<> OnAttackAnimationEnd;
    /// Raised at the kick's impact, with the shake to play.
    engine::Event<const CameraShakeEventArgs&> OnImpactInAnimation;

private:
    std::shared_ptr<const Utils::LegLevelStrategy> levelStrategy;
    engine::Coroutine _attackRoutine;
    bool isAttacking = false;
    bool hasHit = false;
    bool canAttack = true;

public:
    /// Whether the kick may be used (the tutorial clears it before its kick lesson).
    bool CanAttack() const { return canAttack; }
    void SetCanAttack(bool value) { canAttack = value; }
    const Utils::LegLevelStrategy* LevelStrategy() const { return levelStrategy.get(); }
    bool IsAttacking() const { return isAttacking; }
    bool HasHit() const { return hasHit; }

    /// The kick button: fires the kick when it may kick and no hit window is open.
    void Attack();
    /// Animation event: opens the hit window (closed again after 2 s at the latest).
    void SetIsAttacking();
    /// Animation event: shakes the camera, by the level's multiplier when something was hit.
    void OnImpact();
    /// Animation event: the kick is over.
    void OnAnimationEnd();
    /// Closes the hit window.
    void UnsetIsAttacking();
    /// The leg level in use; the foot sphere takes its radius.
    void SetLevelStrategy(std::shared_ptr<const Utils::LegLevelStrategy> strategy);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine CloseHitWindowLater();
};

}  // namespace Player
