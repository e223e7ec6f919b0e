#pragma once
// A sound clip as the model knows it: a name and a length. The game's clips are listed in
// assets/data/audio/clips.json as {"clips": [{"name": "clickButton", "length": 0.25}, ...]}
// and fetched by name with AudioClips::Get. Clips are shared and read-only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

struct AudioClip {
    std::string name;
    /// Seconds at pitch 1.
    float length = 0.f;
    int frequency = 44100;
    int channels = 1;

    /// A clip made in code (tests, generated sounds).
    static std::shared_ptr<const AudioClip> Create(std::string name, float length);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The list file's contents.
struct AudioClipList {
    std::vector<AudioClip> clips;
};

void from_json(const Json& j, AudioClip& clip);
void from_json(const Json& j, AudioClipList& list);

/// The clips of the game by name (one list per world, read on first use).
class AudioClips {
public:
    /// The data asset the clips are read from (under assets/data/).
    static constexpr std::string_view kListAsset = "audio/clips";
    /// The clip called `name`; an unknown name logs an error and gives null.
    static AudioClipPtr Get(std::string_view name);
    /// True when the list holds `name`.
    static bool Has(std::string_view name);
};

}  // namespace engine
