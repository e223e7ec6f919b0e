/*
 * Plays the bus sounds as coroutines that time one sound by the clip length of another. StartRide
 * and EndRide cross from one engine loop to the other through a one-off sound, and
 * PlayNextStopSound plays the chime and then the announcement picked by index.
 */
#include "game/bus/BusSounds.h"

#include "engine/audio/AudioSource.h"
#include "game/frame/StaticUtils.h"

namespace Bus {

namespace {
constexpr float kFade = 0.5f;

// Gives 0 when there is no source or no clip.
float ClipLength(const engine::Ref<engine::AudioSource>& s) {
    auto* src = s.get();
    return src && src->clip() ? src->clip()->length : 0.f;
}
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (auto* src = s.get()) src->Play();
}
}  // namespace

engine::Routine BusSounds::StartRide() {
    StartCoroutine(Utils::StaticUtils::GraduallyStopAudio(waitSound, kFade));
    Play(startRideSound);
    // The loop comes in before the clip is over, so no gap is heard: a 4 s clip waits 2.5 s.
    co_await engine::WaitForSeconds(ClipLength(startRideSound) - 1.5f);
    StartCoroutine(Utils::StaticUtils::GraduallyStartAudio(rideSound, kFade));
}

engine::Routine BusSounds::EndRide() {
    StartCoroutine(Utils::StaticUtils::GraduallyStopAudio(rideSound, kFade));
    Play(endRideSound);
    co_await engine::WaitForSeconds(ClipLength(endRideSound) - 0.5f);
    StartCoroutine(Utils::StaticUtils::GraduallyStartAudio(waitSound, kFade));
}

engine::Routine BusSounds::PlayNextStopSound(int index, float delay) {
    co_await engine::WaitForSeconds(delay);
    Play(nextStopSound);
    co_await engine::WaitForSeconds(ClipLength(nextStopSound));
    PlayStopAudio(index);
}

void BusSounds::PlayStopAudio(int index) {
    // An index without an announcement leaves the source as it is.
    if (index < 0 || index >= static_cast<int>(_stopsAudios.size())) return;
    if (auto* src = stopSound.get()) {
        src->SetClip(_stopsAudios[static_cast<std::size_t>(index)]);
        src->Play();
    }
}

void BusSounds::PlayShakeSound() { Play(shakeSound); }

}  // namespace Bus
