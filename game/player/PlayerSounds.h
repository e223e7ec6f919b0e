#pragma once
// The player's sound settings as the scene sets them; nothing plays from them.

#include "engine/core/Component.h"

namespace Player {

class PlayerSounds : public engine::Component {
public:
    float defaultStepVolume = 0.f;
    float minPitch = 0.f;
    float maxPitch = 0.f;
    float volumeRange = 0.f;
    float defaultLegAttackVolume = 0.f;
    float legHasHitPitch = 0.f;
    float legHasNotHitPitch = 0.f;
    float legHasHitVolumeMultiplier = 0.f;
};

}  // namespace Player
