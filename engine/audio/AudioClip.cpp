#include "engine/audio/AudioClip.h"

#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length > 0.f ? length : 0.f;
    return c;
}

namespace {
// Clips by name, built once per world from the list asset.
struct ClipIndex {
    bool loaded = false;
    /// The list itself did not load; that was reported, and every clip is missing for it.
    bool listFailed = false;
    std::unordered_map<std::string, AudioClipPtr> byName;
};

ClipIndex& Index() {
    auto index = Assets::Shared<ClipIndex>("audio clips");
    if (!index->loaded) {
        index->loaded = true;
        auto list = Assets::Load<AudioClipList>(AudioClips::kListAsset);
        index->listFailed = !list;
        if (list) {
            for (const AudioClip& c : list->clips) {
                if (c.name.empty()) continue;  // its missing name was reported by the reader
                if (index->byName.count(c.name)) Debug::LogError("Audio clip '" + c.name + "' is listed twice");
                index->byName[c.name] = std::make_shared<const AudioClip>(c);
            }
        }
    }
    return *index;
}
}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
    auto& idx = Index().byName;
    auto it = idx.find(std::string(name));
    if (it == idx.end()) {
        if (Index().listFailed) return nullptr;
        // Once per clip: a sound played at every stop would repeat it all shift long.
        Debug::WriteOnce(LogLevel::Error,
                         "Audio clip '" + std::string(name) + "' is not in data/" + std::string(kListAsset) + ".json");
        return nullptr;
    }
    return it->second;
}

bool AudioClips::Has(std::string_view name) { return Index().byName.count(std::string(name)) > 0; }

const std::unordered_map<std::string, AudioClipPtr>& AudioClips::All() { return Index().byName; }

}  // namespace engine
