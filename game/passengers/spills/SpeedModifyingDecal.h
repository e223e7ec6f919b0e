#pragma once
// A spill that slows the passengers walking through it (through their shadow agents) and the
// player standing on it; leaving it, or the spill going, gives the normal speed back.

#include <vector>

#include "game/passengers/spills/CleanableDecal.h"

namespace Frame {
class NpcAIBase;
}
namespace Player {
class IPlayerController;
}

namespace Utils {

class SpeedModifyingDecal : public CleanableDecal {
public:
    float npsSpeedModifier = 1.f;
    float playerSpeedModifier = 1.f;

protected:
    std::vector<engine::Ref<Frame::NpcAIBase>> _npcsAffected;
    engine::Ref<Player::IPlayerController> _playerAffected;

public:
    std::size_t AffectedCount() const { return _npcsAffected.size(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;
};

}  // namespace Utils
