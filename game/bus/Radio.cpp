/*
 * Holds the radio's on/off state and applies it to the shared background music, which is looked up
 * again at each use because it may be absent. Start takes the initial state and subscribes to the
 * controller events, which only set flags here; Interact flips the state. Both then go through
 * ApplyPlaying.
 */
#include "game/bus/Radio.h"

#include "engine/audio/AudioSource.h"
#include "game/frame/SoundController.h"

namespace Bus::Radio {

namespace {
// The run's music, which the radio switches.
engine::AudioSource* Music() {
    Utils::soundController* sound = Utils::soundController::Instance.get();
    return sound ? sound->backGround.get() : nullptr;
}
}  // namespace

void Radio::Start() {
    _isPlaying = initiallyPlaying;
    if (auto* inspectors = engine::LiveInstance(controllerManagerSocket)) {
        inspectors->OnNextStopBecomeForController().Add(this, &Radio::PrepareControllerLoop);
        inspectors->OnControllerRemoved().Add(this, &Radio::UnprepareControllerLoop);
        inspectors->OnControllerStartLeavingBus().Add(this, &Radio::UnprepareControllerLoop);
        inspectors->OnControllerEnteredBus().Add(this, &Radio::ControllerEntered);
    }
    ApplyPlaying();
}

void Radio::OnDestroy() {
    // Off the bus, the music goes on as it was before the radio held it.
    if (engine::AudioSource* music = Music(); music && music->isActiveAndEnabled() && music->isPaused())
        music->UnPause();
}

void Radio::ApplyPlaying() {
    engine::AudioSource* music = Music();
    if (!music || !music->isActiveAndEnabled()) return;
    // The paused case is tested before Play so that held music resumes where it stopped; Play is
    // left for a source that is neither paused nor playing.
    if (!_isPlaying) music->Pause();
    else if (music->isPaused()) music->UnPause();
    else if (!music->isPlaying()) music->Play();
}

void Radio::Interact(engine::GameObject*) {
    _isPlaying = !_isPlaying;
    ApplyPlaying();
}

engine::Routine Radio::MakeMusicQuietForTime(float time) { co_await engine::WaitForSeconds(time); }

}  // namespace Bus::Radio
