#pragma once
// A slowing spill that makes the first dry passenger who steps in wet and slip, after which the
// spill disappears (without counting as wiped).

#include "game/passengers/spills/SpeedModifyingDecal.h"

namespace Utils {

class WetDecal : public SpeedModifyingDecal {
public:
    engine::Ref<engine::AudioSource> slipSound;
    float slipForce = 0.f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Utils
