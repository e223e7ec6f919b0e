#pragma once
// The sound card: SDL's audio output playing an AudioPlayback's mix. SDL picks the driver
// (SDL_AUDIODRIVER chooses one: "disk" writes the stream to SDL_DISKAUDIOFILE, "dummy" plays
// it nowhere). The callback runs on SDL's audio thread and only renders the playback.

#include <memory>
#include <string>

#include "engine/audio/AudioPlayback.h"

namespace engine {

class AudioDevice {
public:
    /// The device's stream: 48 kHz where the driver takes it, stereo, 32-bit floats.
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    /// Opens the default output and starts it; null, with the reason in `error`, when the
    /// machine has none.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    /// Stops the stream (the callback has returned for good when this does) and closes it.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::shared_ptr<AudioPlayback>& playback() const { return playback_; }
    /// The name of the driver in use ("pulseaudio", "alsa", "disk" ...).
    const std::string& driver() const { return driver_; }

private:
    AudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned int id_ = 0;
    std::shared_ptr<AudioPlayback> playback_;
    std::string driver_;
};

}  // namespace engine
