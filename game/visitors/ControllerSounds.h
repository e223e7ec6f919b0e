#pragma once
// The ticket inspector's sounds.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Controllers {

class ControllerSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> stepSound;

private:
    float _defaultStepVolume = 1.f;

public:
    float stepMinPitch = 1.f, stepMaxPitch = 1.f, stepVolumeRange = 0.f, stepVolumeFollowPlayerIncrease = 0.f;
    engine::Ref<engine::AudioSource> catchPlayerSound;
    engine::Ref<engine::AudioSource> noScammerReactionSound;
    float noScammerMinPitch = 1.f, noScammerMaxPitch = 1.f;
    engine::Ref<engine::AudioSource> scammerReactionSound;
    engine::Ref<engine::AudioSource> checkSound;
    engine::Ref<engine::AudioSource> foundScammerSound;
    engine::Ref<engine::AudioSource> throwSound;
    engine::Ref<engine::AudioSource> getHitSound;
    engine::Ref<engine::AudioSource> leaveBusSound;
    engine::Ref<engine::AudioSource> shrinkSound;
    engine::Ref<engine::AudioSource> screamMenuSound;

    float DefaultStepVolume() const { return _defaultStepVolume; }

    /// Binds the sounds the clips play to the animator's events.
    void Awake() override;
    void Start() override;
    /// Animation event of the walk.
    void PlayStepSound();
    /// The chase: every step from now on is louder.
    void IncreaseStepVolume();
    void PlayCatchPlayerSound();
    void PlayNoScammerReactionSound();
    void PlayScammerSounds();
    void PlayCheckSound();
    void PlayThrowSound();
    void PlayGetHitSound();
    void PlayLeaveBusSound();
    void PlayShrinkSound();
    void PlayScreamMenuSound();
};

}  // namespace Controllers
