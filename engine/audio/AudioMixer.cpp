/*
 * Turns decibel volumes held by a tree of groups into linear gains, and changes those volumes
 * through named parameters. Load drops an asset's bad entries, then builds the mixer with the same
 * AddGroup and Expose that serve mixers made in code. A parameter keeps no current value of its
 * own: SetFloat writes into the group, and gain() works from there at its next call. A group must
 * exist before its children and before the parameters that name it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

// Walks up to the root multiplying gains: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
// One group at kMinDb anywhere on the way makes the result 0.
float AudioMixerGroup::gain() const {
    float g = AudioMixer::DbToLinear(volumeDb_);
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) g *= AudioMixer::DbToLinear(p->volumeDb_);
    return g;
}

float AudioMixer::LinearToDb(float linear) {
    // Written as a negation so that NaN lands here too, along with zero and negatives, for which
    // log10 has no finite result.
    if (!(linear > 0.f)) return kMinDb;
    return Mathf::Clamp(20.f * std::log10(linear), kMinDb, kMaxDb);
}

float AudioMixer::DbToLinear(float db) {
    // The floor is true silence; the formula alone would give 0.0001 at -80 dB.
    if (db <= kMinDb) return 0.f;
    return std::pow(10.f, db / 20.f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string n) {
    auto m = std::make_shared<AudioMixer>();
    m->name_ = std::move(n);
    m->loaded_ = true;
    return m;
}

namespace {
// The mixer asset: {"name", "groups": [{"name", "parent", "volume"}], "exposed": [{"name", "group"}]}.
struct MixerGroupData {
    std::string name;
    std::string parent;
    float volume = 0.f;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("parent", parent, kOptionalField);
        f("volume", volume, FieldRange(AudioMixer::kMinDb, AudioMixer::kMaxDb, true));
    }
};

struct MixerExposedData {
    std::string name;
    std::string group;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("group", group);
    }
};

struct MixerData {
    std::string name;
    std::vector<MixerGroupData> groups;
    std::vector<MixerExposedData> exposed;

    template <class F>
    void Fields(F& f) {
        f("name", name, kOptionalField);
        f("groups", groups, kOptionalField);
        f("exposed", exposed, kOptionalField);
    }
    // A group needs a name of its own and a parent listed before it; a parameter a listed group.
    void AfterFields(FieldReader& reader) {
        // Looking only among groups already kept means a dropped group's children are dropped too,
        // and no parent chain can loop. Of Master, SFX under Master, then a second Master, the
        // first two stay.
        std::vector<MixerGroupData> keptGroups;
        auto known = [&](const std::string& n) {
            return std::any_of(keptGroups.begin(), keptGroups.end(), [&](const MixerGroupData& g) { return g.name == n; });
        };
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const std::string at = "groups[" + std::to_string(i) + "]";
            MixerGroupData& g = groups[i];
            if (g.name.empty() || known(g.name))
                reader.Invalid(at + ".name", "is empty or repeats an earlier group; the group is left out");
            else if (!g.parent.empty() && !known(g.parent))
                reader.Invalid(at + ".parent", "names unknown group " + g.parent + "; the group is left out");
            else
                keptGroups.push_back(std::move(g));
        }
        std::vector<MixerExposedData> keptExposed;
        for (std::size_t i = 0; i < exposed.size(); ++i) {
            if (known(exposed[i].group))
                keptExposed.push_back(std::move(exposed[i]));
            else
                reader.Invalid("exposed[" + std::to_string(i) + "].group",
                               "names unknown group " + exposed[i].group + "; the parameter is left out");
        }
        groups = std::move(keptGroups);
        exposed = std::move(keptExposed);
    }
};
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view assetPath) {
    auto m = Assets::Shared<AudioMixer>(std::string("mixer:") + std::string(assetPath));
    if (m->loaded_) return m;
    // Set before reading, so a file that cannot be read is tried once and later calls share the
    // same empty mixer.
    m->loaded_ = true;
    std::string file = "data/" + std::string(assetPath) + ".json";
    auto json = Assets::ReadJson(file);
    if (!json) return m;
    MixerData data;
    data.name = std::string(assetPath);
    ReadFields(*json, data, file);
    m->name_ = data.name;
    for (const MixerGroupData& g : data.groups)
        if (auto group = m->AddGroup(g.name, g.parent)) group->volumeDb_ = g.volume;
    // Parameters come after the volumes, because Expose records the group's current volume as the
    // one ClearFloat restores.
    for (const MixerExposedData& e : data.exposed) m->Expose(e.name, e.group);
    return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, std::string_view parent) {
    if (FindGroup(groupName)) {
        Debug::LogError("Mixer " + name_ + " already has a group " + groupName);
        return nullptr;
    }
    auto g = std::make_shared<AudioMixerGroup>();
    g->name_ = std::move(groupName);
    // Weak, since the mixer owns its groups and a strong link back would keep both alive for ever.
    g->mixer_ = weak_from_this();
    if (!parent.empty()) {
        auto p = FindGroup(parent);
        // An unknown parent is logged, but the group is still added, as a root.
        if (!p) Debug::LogError("Mixer " + name_ + ": group " + g->name_ + " has unknown parent " + std::string(parent));
        g->parent_ = p;
    }
    groups_.push_back(g);
    return g;
}

bool AudioMixer::Expose(std::string parameter, std::string_view group) {
    auto g = FindGroup(group);
    if (!g) return false;
    for (Exposed& e : exposed_)
        if (e.name == parameter) {
            // Exposing a name again re-aims it and takes the new group's volume as its reset
            // value.
            e.group = g;
            e.initialDb = g->volumeDb_;
            return true;
        }
    exposed_.push_back({std::move(parameter), g, g->volumeDb_});
    return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    for (auto& g : groups_)
        if (g->name_ == groupName) return g;
    return nullptr;
}

std::string AudioMixer::PathOf(const AudioMixerGroup& g) const {
    std::string path = g.name_;
    for (auto p = g.parent_.lock(); p; p = p->parent_.lock()) path = p->name_ + "/" + path;
    return path;
}

// Matches anywhere in the full path, so "SFX" finds Master/SFX and also Master/SFX/Steps; an empty
// subPath finds every group.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_)
        if (PathOf(*g).find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

// The pointer is into exposed_, so it holds only until Expose next adds an entry.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
    for (const Exposed& e : exposed_)
        if (e.name == parameter) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
    const Exposed* e = FindExposed(parameter);
    auto g = e ? e->group.lock() : nullptr;
    if (!g) return false;
    // NaN fails every ordering comparison, so it is turned into silence before the clamp.
    if (std::isnan(valueDb)) valueDb = kMinDb;
    g->volumeDb_ = Mathf::Clamp(valueDb, kMinDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& valueDb) const {
    const Exposed* e = FindExposed(parameter);
    auto g = e ? e->group.lock() : nullptr;
    if (!g) return false;
    // Read from the group itself, so two parameters on one group see each other's changes.
    valueDb = g->volumeDb_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* e = FindExposed(parameter);
    auto g = e ? e->group.lock() : nullptr;
    if (!g) return false;
    g->volumeDb_ = e->initialDb;
    return true;
}

}  // namespace engine
