#pragma once
// Drives the ticket inspector's animator: the check, the celebration, the hit, the catch and
// the throw, and each frame the walk speed, smoothed and measured against the level's top speed.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Controllers {

class ControllerAI;

class ControllerAnimations : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<ControllerAI> aiController;
    /// Seconds the walk speed takes to follow the agent's speed.
    float velocitySmoothing = 0.1f;

private:
    float _currentVelocity = 0.f;

public:
    bool isMainMenu = false;
    bool isWishlistMenu = false;
    bool gameEnd = false;

    float CurrentVelocity() const { return _currentVelocity; }

    /// One step of the critically damped smoothing from `current` towards `target` over `dt`,
    /// with the rate `v` the step starts from and no speed limit; never overshoots the target.
    static float SmoothDamp(float current, float target, float v, float smoothTime, float dt);

    void ChickenDance(bool on);
    void HappyDance();
    void Throw();
    void LookAtHand();
    void DontLookAtHand();
    void Check();
    /// false also plays the disappointed sound 1.1 s of real time later.
    void SetCelebration(bool celebrate);
    void GetHit(float impact);
    void SetCheckAnimationsMultiplier(float multiplier);
    void SadIdle();
    void Shy();
    void Fall();

    void Start() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Controllers
