/*
 * Steps the listed audio sources once a frame on unscaled time and, when a playback is set, hands
 * it a snapshot of their voices. OnInput drops dead references, publishes, then advances the
 * sources. The listener's static functions read and write the pause flag and volume kept here,
 * which the step and the snapshot consult. Started sounds go into a bounded history that
 * CountPlayed searches.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem& AudioSystem::Of() { return World::Current().GetSystem<AudioSystem>(); }

void AudioSystem::Add(AudioSource* s) {
    if (std::none_of(sources_.begin(), sources_.end(), [s](const Ref<AudioSource>& r) { return r == s; }))
        sources_.emplace_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return !r || r == s; });
}

void AudioSystem::OnInput() {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // Before the voices move on: a sound started last frame reaches the output at its start.
    if (playback_) Publish();
    // Looping over a copy keeps the iteration valid if a source is added or removed while Advance
    // runs.
    std::vector<Ref<AudioSource>> list = sources_;
    const double dt = Time::unscaledDeltaTime;
    for (auto& r : list) {
        AudioSource* s = r.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        if (listenerPaused && !s->ignoreListenerPause) continue;
        s->Advance(dt);
    }
}

void AudioSystem::SetPlayback(std::shared_ptr<AudioPlayback> playback) {
    playback_ = std::move(playback);
    if (!playback_) return;
    // The listed clips are read now rather than in the frame each first plays.
    for (const auto& [name, clip] : AudioClips::All())
        if (clip) ClipSamples::Of(*clip);
}

void AudioSystem::Publish() {
    snapshot_.clear();
    for (const Ref<AudioSource>& r : sources_) {
        const AudioSource* s = r.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        // A held voice stays in the snapshot with its id and position instead of dropping out of
        // it; a pitch of 0 counts as held too.
        const bool held = s->isPaused() || (listenerPaused && !s->ignoreListenerPause) || s->pitch() == 0.f;
        for (const AudioSource::Voice& v : s->voices()) {
            // Once kMaxVoices entries are in, the rest are skipped, so sources added earlier win
            // the places.
            if (!v.clip || snapshot_.size() == AudioPlayback::kMaxVoices) continue;
            PlaybackVoice pv;
            pv.id = v.id;
            pv.samples = ClipSamples::Of(*v.clip);
            if (!pv.samples) continue;
            pv.position = v.position;
            pv.pitch = s->pitch();
            pv.gain = s->audibleVolume(v.volumeScale);
            // A one-shot voice does not loop, even on a source whose loop flag is set.
            pv.loop = !v.oneShot && s->loop;
            pv.held = held;
            pv.seeks = v.seeks;
            snapshot_.push_back(std::move(pv));
        }
    }
    playback_->Publish(snapshot_);
}

int AudioSystem::CountPlayed(const std::string& clip) const {
    return static_cast<int>(std::count_if(record_.begin(), record_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

void AudioSystem::Record(PlayRecord r) {
    // The oldest record makes room for the new one, so CountPlayed sees at most the last
    // kMaxRecords sounds.
    if (record_.size() >= kMaxRecords) record_.pop_front();
    record_.push_back(std::move(r));
}

bool AudioListener::pause() { return AudioSystem::Of().listenerPaused; }
void AudioListener::SetPause(bool paused) { AudioSystem::Of().listenerPaused = paused; }
float AudioListener::volume() { return AudioSystem::Of().listenerVolume; }
void AudioListener::SetVolume(float v) { AudioSystem::Of().listenerVolume = Mathf::Clamp01(v); }

}  // namespace engine
