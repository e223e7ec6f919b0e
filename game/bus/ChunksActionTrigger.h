#pragma once
// A trigger along the endless track: when the bus passes it, it builds the chunks at its
// locations, or removes them. One pass acts once, however many of the bus's colliders enter.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IEndlessManager.h"

namespace engine {
class Collider;
}

namespace Utils::Triggers {

class ChunksActionTrigger : public engine::Component {
public:
    std::shared_ptr<Endless::EndlessManagerSocket> endlessManagerSocket;
    std::vector<int> chunksIndeces;
    bool toRemove = false;
    engine::LayerMask busMask;

private:
    bool _wasActivated = false;

public:
    float resetTime = 0.f;

    bool WasActivated() const { return _wasActivated; }
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareRequiredReferences(engine::RequiredReferences& refs) const override;

private:
    engine::Routine ResetAfter(float seconds);
};

}  // namespace Utils::Triggers
