/*
 * Keeps the list of voices a source is playing and moves them through their clips. Play and
 * PlayOneShot add a voice and record its start with the audio system; Advance then moves each
 * voice by real time and pitch, wraps a looping clip and drops what has ended. The voice started
 * by Play, when there is one, is at the front of the list, and the queries about the clip look
 * only there. One pause flag holds the clip and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A voice within this of its clip's end has ended (frame times add up in floating point).
constexpr double kEndSlack = 1e-6;
}  // namespace

void AudioSource::SetClip(AudioClipPtr c) {
    if (c == clip_) return;
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    clip_ = std::move(c);
}

// Clamping does not reliably remove a NaN, so it is replaced first, by silence here and by normal
// speed for the pitch.
void AudioSource::SetVolume(float v) { volume_ = Mathf::Clamp01(std::isnan(v) ? 0.f : v); }

void AudioSource::SetPitch(float p) { pitch_ = Mathf::Clamp(std::isnan(p) ? 1.f : p, -3.f, 3.f); }

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source ('" + name() + "')");
        return false;
    }
    return true;
}

// Copies the values as they are at the start, so later changes of volume, pitch or place do not
// alter the record.
void AudioSource::Record(const Voice& v) {
    PlayRecord r;
    r.clip = v.clip ? v.clip->name : std::string();
    r.source = name();
    r.volume = audibleVolume(v.volumeScale);
    r.pitch = pitch_;
    r.oneShot = v.oneShot;
    r.muted = mute;
    r.position = transform().position();
    r.frame = Time::frameCount;
    AudioSystem::Of().Record(std::move(r));
}

// Ids start at 1 and are shared by all sources, which leaves 0 for a voice that was given none.
std::uint64_t AudioSource::NextVoiceId() {
    // Sources play on the main thread only.
    static std::uint64_t last = 0;
    return ++last;
}

// A refused call changes nothing. Otherwise the pause is lifted even when there is no clip, so
// one-shots held by it go on too.
void AudioSource::Play() {
    if (!CanPlay("play")) return;
    paused_ = false;
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    if (!clip_) return;
    Voice v{clip_, 1.f, 0.0, false, NextVoiceId()};
    if (pitch_ < 0.f) v.position = clip_->length;  // backwards from the end
    // Must go in front of any one-shots: isPlaying, time and SetTime take the first voice for the
    // clip.
    voices_.insert(voices_.begin(), v);
    Record(v);
}

void AudioSource::Stop() {
    voices_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // With no voices there is nothing to hold, and setting the flag would hold the next one-shot.
    if (!voices_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

// Does not lift a pause: a one-shot added to a paused source waits for UnPause.
void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
    if (!c) {
        Debug::LogWarning("PlayOneShot was called with no clip on '" + name() + "'");
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    // A negative scale becomes 0, and so does a NaN, because max keeps its first argument when the
    // comparison fails.
    Voice v{std::move(c), std::max(0.f, volumeScale), 0.0, true, NextVoiceId()};
    voices_.push_back(v);
    Record(voices_.back());
}

bool AudioSource::isPlaying() const {
    return !paused_ && !voices_.empty() && !voices_.front().oneShot;
}

float AudioSource::time() const {
    if (voices_.empty() || voices_.front().oneShot) return 0.f;
    return static_cast<float>(voices_.front().position);
}

void AudioSource::SetTime(float seconds) {
    if (voices_.empty() || voices_.front().oneShot) return;
    Voice& v = voices_.front();
    double len = v.clip->length;
    double t = std::max(0.0, static_cast<double>(seconds));
    // In a 2 s clip, 5 s lands on 1 s. A clip without length stays at 0, since fmod by 0 gives
    // NaN.
    v.position = len > 0.0 ? std::fmod(t, len) : 0.0;
    ++v.seeks;
}

int AudioSource::playingOneShots() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
}

bool AudioSource::IsPlayingClip(std::string_view clipName) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip && v.clip->name == clipName; });
}

// A product of factors: volume 0.8, scale 0.5, group gain 0.5 and listener volume 0.5 give 0.1.
float AudioSource::audibleVolume(float volumeScale) const {
    if (mute) return 0.f;
    float v = volume_ * volumeScale;
    if (outputAudioMixerGroup) v *= outputAudioMixerGroup->gain();
    if (!ignoreListenerVolume) {
        if (auto* s = gameObject().world().FindSystem<AudioSystem>()) v *= s->listenerVolume;
    }
    return v;
}

void AudioSource::Advance(double realSeconds) {
    if (paused_ || voices_.empty()) return;
    // The step has no sign; the direction is applied per voice. At pitch 2 a frame of 1/60 s moves
    // 1/30 s, so a 1 s clip ends after 30 frames.
    double step = realSeconds * std::fabs(static_cast<double>(pitch_));
    bool backwards = pitch_ < 0.f;
    for (Voice& v : voices_) {
        double len = v.clip->length;
        if (backwards) v.position -= step;
        else v.position += step;
        bool ended = backwards ? v.position <= kEndSlack : v.position + kEndSlack >= len;
        if (!ended) continue;
        if (!v.oneShot && loop && len > 0.0) {
            // Keeps the overshoot so loops stay in time: in a 2 s clip 2.5 becomes 0.5, and
            // backwards -0.25 becomes 1.75.
            v.position = backwards ? std::fmod(v.position, len) + len : std::fmod(v.position, len);
            // A position that ended within the slack can still be at the clip's length after
            // wrapping, and would count as ended again.
            if (v.position >= len - kEndSlack) v.position = 0.0;
        } else {
            v.clip = nullptr;  // marks the voice done
        }
    }
    // Done after the loop, as erasing inside it would invalidate its iterators.
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
    if (voices_.empty()) {
        paused_ = false;
        if (destroyWhenDone_) Destroy(&gameObject());
    }
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClipPtr c, const Vector3& position, float volume,
                                          std::shared_ptr<AudioMixerGroup> group) {
    if (!c) {
        Debug::LogWarning("PlayClipAtPoint was called with no clip");
        return nullptr;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(std::move(c));
    s->SetVolume(volume);
    s->spatialBlend = 1.f;
    s->outputAudioMixerGroup = std::move(group);
    s->destroyWhenDone_ = true;
    // Comes after the settings because Play records the audible volume at once.
    s->Play();
    // If Play was refused there is no voice to end, and Advance, which returns early without
    // voices, would not remove the object.
    if (s->voices_.empty()) Destroy(go);
    return s;
}

void AudioSource::OnEnable() {
    gameObject().world().GetSystem<AudioSystem>().Add(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Enabling the source again does not resume these; it starts the clip afresh when playOnAwake
    // is set.
    voices_.clear();
    paused_ = false;
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<AudioSystem>()) s->Remove(this);
}

}  // namespace engine
