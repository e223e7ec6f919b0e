#pragma once
// Runs the sources of a world on real time at the start of each frame, so what a component
// reads in its Update is up to date, and keeps the listener's state and a record of every
// sound started, which is how tests see what plays.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayback.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;

/// One sound started.
struct PlayRecord {
    std::string clip;
    /// Name of the source's object.
    std::string source;
    /// Heard volume at the start (0 when muted or silenced by the mixer).
    float volume = 0.f;
    float pitch = 1.f;
    bool oneShot = false;
    bool muted = false;
    Vector3 position{0.f};
    long frame = 0;
};

class AudioSystem final : public System {
public:
    static AudioSystem& Of();

    SystemSlot slot() const override { return SystemSlot::Audio; }
    void OnInput() override;

    void Add(AudioSource* s);
    void Remove(AudioSource* s);

    bool listenerPaused = false;
    float listenerVolume = 1.f;

    /// The sounds started since the world began (or the last ClearRecord), oldest first.
    const std::deque<PlayRecord>& record() const { return record_; }
    void ClearRecord() { record_.clear(); }
    /// How many records of `clip` there are.
    int CountPlayed(const std::string& clip) const;
    void Record(PlayRecord r);

    /// Sends the sounding voices to `playback` each frame, for a sound device to play; none
    /// (the default, and headless) keeps the sounds a model only.
    void SetPlayback(std::shared_ptr<AudioPlayback> playback);
    const std::shared_ptr<AudioPlayback>& playback() const { return playback_; }

private:
    void Publish();

    static constexpr std::size_t kMaxRecords = 4096;
    std::vector<Ref<AudioSource>> sources_;
    std::deque<PlayRecord> record_;
    std::shared_ptr<AudioPlayback> playback_;
    std::vector<PlaybackVoice> snapshot_;
};

}  // namespace engine
