#pragma once
// A mixer: a tree of groups, each with a volume in dB, and exposed parameters that set a
// group's volume by name (the options menu's "masterVolume" and so on). A source routed to
// a group is heard at its volume times the linear gain of the group and of every group
// above it. Mixers are shared for the whole run; AudioMixer::Load reads one from
// assets/data/<path>.json: {"name", "groups": [{"name", "parent", "volume"}],
// "exposed": [{"name", "group"}]}.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    /// Volume in dB (0 is unchanged, -80 is silence).
    float volumeDb() const { return volumeDb_; }
    /// Linear gain of this group and all above it.
    float gain() const;
    std::shared_ptr<AudioMixerGroup> parent() const { return parent_.lock(); }
    /// The mixer this group belongs to (null once it is gone).
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

private:
    friend class AudioMixer;
    std::string name_;
    float volumeDb_ = 0.f;
    std::weak_ptr<AudioMixerGroup> parent_;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    /// Lowest and highest volumes a group takes.
    static constexpr float kMinDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    /// The mixer of `assetPath` (e.g. "audio/mixer"), read once and shared in this world.
    static std::shared_ptr<AudioMixer> Load(std::string_view assetPath);
    /// An empty mixer (build with AddGroup and Expose).
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }

    /// Adds a group under `parent` (the root when empty); returns it.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, std::string_view parent = "");
    /// Makes `parameter` set the volume of `group`; false when the group does not exist.
    bool Expose(std::string parameter, std::string_view group);

    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;
    /// Groups whose path ("Master/SFX") contains `subPath`, as the editor's search does.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// Sets an exposed parameter in dB (clamped to [-80, 20]); false when not exposed.
    bool SetFloat(std::string_view parameter, float valueDb);
    /// Reads an exposed parameter; false (and `valueDb` untouched) when not exposed.
    bool GetFloat(std::string_view parameter, float& valueDb) const;
    /// Puts an exposed parameter back to its value from the asset.
    bool ClearFloat(std::string_view parameter);

    /// dB for a linear gain (20 log10), and back; gains at or below 0 give -80 dB.
    static float LinearToDb(float linear);
    static float DbToLinear(float db);

private:
    struct Exposed {
        std::string name;
        std::weak_ptr<AudioMixerGroup> group;
        float initialDb = 0.f;
    };
    const Exposed* FindExposed(std::string_view parameter) const;
    std::string PathOf(const AudioMixerGroup& g) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
    bool loaded_ = false;
};

}  // namespace engine
