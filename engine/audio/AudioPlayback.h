#pragma once
// What the sound output plays: the samples of the clips (assets/audio/<clip>.wav, read on first
// use), and the mixer that turns the sounding voices into a stream. The game thread publishes
// the voices once a frame (AudioSystem does); the output's thread renders from the last
// snapshot it took, playing each voice on its own clock so a slow frame does not stutter it.
// The hand-off is a swap under a lock the audio thread only tries, so neither side waits.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// One clip's sound: mono samples in [-1, 1] at `rate`.
struct ClipSamples {
    int rate = 44100;
    std::vector<float> data;
    double seconds() const { return rate > 0 ? static_cast<double>(data.size()) / rate : 0.0; }

    /// Reads a PCM WAV (8, 16 or 24 bit, or 32-bit float; channels are averaged); null with the
    /// reason in `error` when it is not one.
    static std::shared_ptr<const ClipSamples> ReadWav(const std::vector<unsigned char>& bytes, std::string& error);
    /// The samples of `clip` from assets/audio/<name>.wav, read once per world; null (logged once)
    /// when the file is missing or bad.
    static std::shared_ptr<const ClipSamples> Of(const AudioClip& clip);
    /// The folder under assets/ the clips' files are in.
    static constexpr std::string_view kFolder = "audio";
};

/// A voice as the output sees it at one frame.
struct PlaybackVoice {
    std::uint64_t id = 0;
    std::shared_ptr<const ClipSamples> samples;
    /// Seconds into the clip, where the model has it.
    double position = 0.0;
    float pitch = 1.f;
    /// Heard gain: the source's volume and mute, its mixer groups and the listener.
    float gain = 1.f;
    bool loop = false;
    /// Paused (the source, the listener, or pitch 0): kept where it is, silent.
    bool held = false;
    std::uint32_t seeks = 0;
};

class AudioPlayback {
public:
    /// The most voices heard at once; later ones are left out.
    static constexpr std::size_t kMaxVoices = 128;
    /// The mix's gain before it reaches the device.
    static constexpr float kHeadroom = 0.5f;

    explicit AudioPlayback(int outputRate);
    int outputRate() const { return rate_; }

    /// Game thread: hands over the voices of this frame. `voices` comes back holding an older
    /// snapshot (or nothing) to refill, so the game thread frees what the audio thread let go.
    void Publish(std::vector<PlaybackVoice>& voices);

    /// Output thread: mixes `frames` frames of `channels` interleaved floats into `out`
    /// (overwriting it), every channel the same.
    void Render(float* out, int frames, int channels);

private:
    struct Playing {
        std::uint64_t id = 0;
        std::shared_ptr<const ClipSamples> samples;
        double cursor = 0.0;  // in clip samples
        double step = 1.0;    // clip samples per output frame
        float gain = 0.f;     // heard now
        float target = 0.f;   // heard once the ramp is over
        std::uint32_t seeks = 0;
        bool loop = false;
        bool held = false;
        bool listed = false;  // in the last snapshot
        bool finished = false;
    };
    void Take(const std::vector<PlaybackVoice>& voices);
    void Start(Playing& p, const PlaybackVoice& v);

    const int rate_;
    std::mutex handOff_;
    std::vector<PlaybackVoice> pending_;
    bool fresh_ = false;
    // The output thread's own.
    std::vector<PlaybackVoice> current_;
    std::array<Playing, kMaxVoices> playing_;
    std::size_t count_ = 0;
};

}  // namespace engine
