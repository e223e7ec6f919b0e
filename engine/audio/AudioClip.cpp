#include "engine/audio/AudioClip.h"

#include <stdexcept>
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

void from_json(const Json& j, AudioClip& clip) {
    if (!j.is_object()) throw std::runtime_error("an audio clip must be an object");
    clip.name = j.at("name").get<std::string>();
    clip.length = j.at("length").get<float>();
    if (!(clip.length >= 0.f)) throw std::runtime_error("audio clip " + clip.name + " has a negative length");
    clip.frequency = j.value("frequency", 44100);
    clip.channels = j.value("channels", 1);
}

void from_json(const Json& j, AudioClipList& list) {
    if (!j.is_object() || !j.contains("clips") || !j.at("clips").is_array())
        throw std::runtime_error("an audio clip list needs a \"clips\" array");
    list.clips = j.at("clips").get<std::vector<AudioClip>>();
}

namespace {
// Clips by name, built once per world from the list asset.
struct ClipIndex {
    bool loaded = false;
    std::unordered_map<std::string, AudioClipPtr> byName;
};

ClipIndex& Index() {
    auto index = Assets::Shared<ClipIndex>("audio clips");
    if (!index->loaded) {
        index->loaded = true;
        if (auto list = Assets::Load<AudioClipList>(AudioClips::kListAsset)) {
            for (const AudioClip& c : list->clips) {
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
        Debug::LogError("Audio clip '" + std::string(name) + "' is not in " + std::string(kListAsset));
        return nullptr;
    }
    return it->second;
}

bool AudioClips::Has(std::string_view name) { return Index().byName.count(std::string(name)) > 0; }

}  // namespace engine
