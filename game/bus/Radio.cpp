#include "game/bus/Radio.h"

namespace Bus::Radio {

void Radio::Start() {
    _isPlaying = initiallyPlaying;
    if (auto* inspectors = engine::LiveInstance(controllerManagerSocket)) {
        inspectors->OnNextStopBecomeForController().Add(this, &Radio::PrepareControllerLoop);
        inspectors->OnControllerRemoved().Add(this, &Radio::UnprepareControllerLoop);
        inspectors->OnControllerStartLeavingBus().Add(this, &Radio::UnprepareControllerLoop);
        inspectors->OnControllerEnteredBus().Add(this, &Radio::ControllerEntered);
    }
}

void Radio::Interact(engine::GameObject*) { _isPlaying = !_isPlaying; }

engine::Routine Radio::MakeMusicQuietForTime(float time) { co_await engine::WaitForSeconds(time); }

}  // namespace Bus::Radio
