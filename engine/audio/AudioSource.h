#pragma once
// A source of sound on an object, as a model: what it plays, how far in, how loud. Sound
// runs on real time, as a sound card does (it goes on while the time scale is 0); pausing
// the listener holds every source but those that ignore the listener's pause. A clip
// played at pitch p lasts length / |p| seconds. The audio system keeps a record of every
// start for tests, and in a windowed run hands the sounding voices to the sound card
// (AudioPlayback); headless nothing is heard.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioMixerGroup;

class AudioSource final : public Component {
public:
    /// One sound the source plays: its clip (Play) or an overlapping one-shot.
    struct Voice {
        AudioClipPtr clip;
        float volumeScale = 1.f;
        double position = 0.0;  // seconds into the clip
        bool oneShot = false;
        /// Names the voice for the sound output, which plays it on its own clock.
        std::uint64_t id = 0;
        /// Counts SetTime's moves, so the output follows a jump.
        std::uint32_t seeks = 0;
    };

    const AudioClipPtr& clip() const { return clip_; }
    /// Sets the clip Play uses; a different clip stops the clip that is playing (one-shots go on).
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    /// Clamped to [-3, 3]; the playing rate (0 holds every voice).
    void SetPitch(float p);
    bool loop = false;
    /// Muted voices go on but are not heard.
    bool mute = false;
    /// Play the clip when the source is enabled.
    bool playOnAwake = false;
    /// Keep playing while the listener is paused (menu sounds).
    bool ignoreListenerPause = false;
    /// Not scaled by the listener's volume.
    bool ignoreListenerVolume = false;
    /// 0 is 2D, 1 fully 3D (kept for the renderer; the model does not pan).
    float spatialBlend = 0.f;
    /// The mixer group the source is heard through (none: straight to the listener).
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    /// Plays the clip from the start (again, when it plays already).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

    /// The clip started with Play is playing (and not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// Seconds into the clip started with Play (0 when it is not playing).
    float time() const;
    /// Moves the clip's playing position (wrapped into the clip's length).
    void SetTime(float seconds);
    /// Every voice still sounding (the clip and the one-shots).
    const std::vector<Voice>& voices() const { return voices_; }
    int playingOneShots() const;
    /// True when a voice of the clip named `clipName` sounds.
    bool IsPlayingClip(std::string_view clipName) const;
    /// How loud a voice of this scale is heard: volume, mute, mixer groups and listener.
    float audibleVolume(float volumeScale = 1.f) const;

    /// Plays `clip` at `position` on a new object that removes itself when the sound ends,
    /// so the sound outlives whoever asked for it, heard through `group` when one is given.
    /// Returns that object's source.
    static AudioSource* PlayClipAtPoint(AudioClipPtr clip, const Vector3& position, float volume = 1.f,
                                        std::shared_ptr<AudioMixerGroup> group = nullptr);

    /// Moves every voice on by `realSeconds` (the audio system does this each frame).
    void Advance(double realSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    static std::uint64_t NextVoiceId();
    void Record(const Voice& v);

    AudioClipPtr clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    std::vector<Voice> voices_;
};

}  // namespace engine
