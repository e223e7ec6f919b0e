#pragma once
// An idle watch a scene can carry: it resets its state when the scene starts and otherwise stays
// quiet; its events are wired in the scene but never raised.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Utils {

class IdleChecker : public engine::Component {
public:
    float _idleTime = 0.f;
    bool _isIdle = false;
    float timeToIdle = 0.f;
    engine::Event<> StartIdleEvent;
    engine::Event<> StopIdleEvent;

    void Start() override;
};

}  // namespace Utils
