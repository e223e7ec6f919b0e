#pragma once
// A clip: a length, a loop flag, events at points of the clip and, optionally, curves that
// move transforms under the animated object. Clips are data (inside an animator controller
// asset, or an asset of their own) and are shared read-only.

#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Fields.h"

namespace engine {

class GameObject;
class Transform;

/// A call placed at a point of a clip: the named operation of a component on the animated
/// object, with optional arguments.
struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.f;
    std::string stringParameter;

    template <class F>
    void Fields(F& f) {
        f("time", time, FieldRange(0, std::numeric_limits<float>::max(), true));
        f("function", functionName);
        f("int", intParameter, kOptionalField);
        f("float", floatParameter, kOptionalField);
        f("string", stringParameter, kOptionalField);
    }
};

/// Which transform value a curve drives.
enum class ClipProperty { LocalPosition, LocalEulerAngles, LocalScale };

/// One animated value: axis `axis` (0 x, 1 y, 2 z) of `property` of the transform at `path`
/// below the animated object ("" is the object itself).
struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    int axis = 0;
    AnimationCurve curve;

    template <class F>
    void Fields(F& f);
};

/// What a curve drives, written "localPosition.x", "localEulerAngles.y" or "localScale.z".
struct ClipCurveTarget {
    ClipProperty property = ClipProperty::LocalPosition;
    int axis = 0;
};
bool JsonRead(const Json& j, ClipCurveTarget& target);

template <class F>
void ClipCurve::Fields(F& f) {
    f("path", path, kOptionalField);
    ClipCurveTarget target{property, axis};
    f("property", target);
    property = target.property;
    axis = target.axis;
    f("keys", curve);
}

class AnimationClip {
public:
    std::string name;
    /// Seconds.
    float length = 1.f;
    bool loop = false;
    /// Kept in time order by AddEvent and the loader.
    std::vector<AnimationEvent> events;
    std::vector<ClipCurve> curves;

    /// Adds an event in time order.
    void AddEvent(AnimationEvent e);
    /// Adds an event calling `function` at `time`.
    void AddEvent(float time, std::string function, int intParameter = 0);

    /// Puts the pose of `time` (seconds, clamped or wrapped by `loop`) onto the transforms
    /// under `root`; values without a curve are left as they are.
    void SampleAnimation(GameObject& root, float time) const;

    /// Time inside the clip for a time since the clip started.
    float ClipTime(double stateTime) const;

    /// The data form: {"name", "length", "loop", "events": [{"time", "function", "int",
    /// "float", "string"}], "curves": [{"path", "property", "keys": curve}]}.
    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("length", length, FieldRange(std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), true));
        f("loop", loop, kOptionalField);
        f("events", events, kOptionalField);
        f("curves", curves, kOptionalField);
    }
    /// Puts the events in time order and drops, with a message, those outside the clip.
    void AfterFields(FieldReader& reader);
};

/// Transform values gathered from one or two clips, written in one go (so the Euler angles
/// of a transform are composed once, not axis by axis).
class AnimationPose {
public:
    /// Adds the values of `clip` at `clipTime` for the transforms under `root`; a value
    /// already present is mixed towards the new one by `weight` (angles the short way).
    void Sample(const AnimationClip& clip, Transform& root, float clipTime, float weight = 1.f);
    /// Writes every gathered value onto its transform.
    void Apply() const;
    void Clear() { channels_.clear(); }
    bool empty() const { return channels_.empty(); }

private:
    // The transform of each curve of a clip under one root (null where the path finds none).
    struct Binding {
        const AnimationClip* clip;
        Transform* root;
        unsigned long clock;
        std::vector<Transform*> targets;
    };
    static constexpr std::size_t kMaxBindings = 16;
    const std::vector<Transform*>& Bind(const AnimationClip& clip, Transform& root);
    std::vector<Binding> bindings_;
    struct Channel {
        Transform* target;
        ClipProperty property;
        int axis;
        float value;
    };
    std::vector<Channel> channels_;
};

}  // namespace engine
