#pragma once
// A sound clip as the model knows it: a name and a length. The game's clips are listed in
// assets/data/audio/clips.json as {"clips": [{"name": "clickButton", "length": 0.25}, ...]}
// and fetched by name with AudioClips::Get. Clips are shared and read-only; what a clip sounds
// like is in assets/audio/<name>.wav, read only when a sound card plays (ClipSamples).

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

struct AudioClip {
    std::string name;
    /// Seconds at pitch 1.
    float length = 0.f;
    int frequency = 44100;
    int channels = 1;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("length", length, FieldRange(0, std::numeric_limits<float>::max()));
        f("frequency", frequency, FieldRange(1, 1000000, true));
        f("channels", channels, FieldRange(1, 8, true));
    }

    /// A clip made in code (tests, generated sounds).
    static std::shared_ptr<const AudioClip> Create(std::string name, float length);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The list file's contents.
struct AudioClipList {
    std::vector<AudioClip> clips;

    template <class F>
    void Fields(F& f) {
        f("clips", clips);
    }
};

/// The clips of the game by name (one list per world, read on first use).
class AudioClips {
public:
    /// The data asset the clips are read from (under assets/data/).
    static constexpr std::string_view kListAsset = "audio/clips";
    /// The clip called `name`; an unknown name logs an error and gives null.
    static AudioClipPtr Get(std::string_view name);
    /// True when the list holds `name`.
    static bool Has(std::string_view name);
    /// Every listed clip by name.
    static const std::unordered_map<std::string, AudioClipPtr>& All();
};

}  // namespace engine
