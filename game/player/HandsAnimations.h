#pragma once
// The two first-person hand models: walking and the use of consumables.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Player {

class HandsAnimations : public engine::Component {
public:
    engine::Ref<engine::Animator> leftHandAnimator;
    engine::Ref<engine::Animator> rightHandAnimator;
    /// Raised after the left hand's grenade throw starts.
    engine::Event<> OnTicketsGrenadeAnimation;
    /// Raised as the right hand's swing, spray, mopping and wiping start (mopping and wiping
    /// with false as they end): they bring the consumables' objects into play.
    engine::Event<> OnInspectorHammerAnimation;
    engine::Event<> OnPerfumeAnimation;
    engine::Event<bool> OnMopAnimation;
    engine::Event<bool> OnWipeAnimation;

    void SetIsWalking();
    void SetIsRunning();
    void UnsetEverything();
    void InspectorHammer();
    void TicketsGrenade();
    void Perfume();
    void Mop(bool on);
    void Wipe(bool on);

    void OnEnable() override;
};

}  // namespace Player
