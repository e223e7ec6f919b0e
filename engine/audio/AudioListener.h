#pragma once
// The listener's global state: a pause that holds every source not marked to ignore it,
// and a master volume. Kept per world by the audio system.

namespace engine {

class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
    /// Master volume in [0, 1].
    static float volume();
    static void SetVolume(float v);
};

}  // namespace engine
