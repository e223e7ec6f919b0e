#pragma once
// Advances every enabled particle system once a frame, after Update.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class ParticleSystem;

class ParticleSystemUpdater final : public System {
public:
    SystemSlot slot() const override { return SystemSlot::Particles; }
    void OnAfterUpdate() override;
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
