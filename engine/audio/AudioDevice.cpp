#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    // About 11 ms a buffer: a sound starts within a frame or so of its call.
    want.samples = 512;
    want.callback = &AudioDevice::Callback;
    want.userdata = d.get();
    // SDL converts the format and channels where the device wants others; the rate is ours to follow.
    d->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (d->id_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->playback_ = std::make_shared<AudioPlayback>(have.freq);
    if (const char* name = SDL_GetCurrentAudioDriver()) d->driver_ = name;
    SDL_PauseAudioDevice(d->id_, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    d->playback_->Render(reinterpret_cast<float*>(stream), frames, kChannels);
}

}  // namespace engine
