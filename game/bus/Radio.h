#pragma once
// The bus radio: an on-board device the player switches on and off. It plays the run's music
// while on (switched off, the music holds where it is, and goes on when the bus is left), and
// notes the inspector's coming and going.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IInteractable.h"

namespace Bus::Radio {

class Radio : public engine::Component, public Frame::IInteractable {
public:
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    bool initiallyPlaying = true;
    bool justLoop = false;
    float mainLoopStartTime = 0.f, mainLoopEndTime = 0.f, calmLoopStartTime = 0.f, calmLoopEndTime = 0.f,
          controllerLoopStartTime = 0.f, controllerLoopEndTime = 0.f;

    void Start() override;
    void OnDestroy() override;

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject* interactor) override;

    void PrepareControllerLoop() { _prepareControllerLoop = true; }
    void UnprepareControllerLoop() { _unprepareControllerLoop = true; }
    engine::Routine MakeMusicQuietForTime(float time);
    /// Both do nothing (the arcade machine calls them).
    void StopMusicTemp() {}
    void PlayMusicTemp() {}

    bool IsPlaying() const { return _isPlaying; }
    bool ControllerLoopPrepared() const { return _prepareControllerLoop; }
    bool ControllerLoopUnprepared() const { return _unprepareControllerLoop; }

private:
    void ControllerEntered() { _unprepareControllerLoop = false; }
    /// Plays or holds the music as the radio is on or off.
    void ApplyPlaying();

    bool _isPlaying = false;
    bool _prepareControllerLoop = false, _unprepareControllerLoop = false;
};

}  // namespace Bus::Radio
