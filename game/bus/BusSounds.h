#pragma once
// The sound part of the bus: engine sounds of starting, riding, stopping and standing, the
// stop announcements with their chime, and the shake sound.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Bus {

class BusSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> startRideSound, endRideSound, rideSound, waitSound, nextStopSound, stopSound;

private:
    std::vector<engine::AudioClipPtr> _stopsAudios;

public:
    engine::Ref<engine::AudioSource> shakeSound;

    engine::Routine StartRide();
    engine::Routine EndRide();
    engine::Routine PlayNextStopSound(int index, float delay);
    void PlayStopAudio(int index);
    void SetStopsAudios(std::vector<engine::AudioClipPtr> audios) { _stopsAudios = std::move(audios); }
    void PlayShakeSound();
};

}  // namespace Bus
