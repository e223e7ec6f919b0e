#pragma once
// The data behind an animator: parameters with defaults, clips, states with a clip each,
// and transitions on parameter conditions. Loaded from assets/data/animators/<name>.json
// with engine::Assets::Load<AnimatorController>("animators/<name>"), or built in code.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Json.h"

namespace engine {

/// Parameter types and condition modes are written by name ("float", "ifNot").
bool JsonRead(const Json& j, AnimatorControllerParameterType& type);
bool JsonRead(const Json& j, AnimatorConditionMode& mode);

/// A parameter's "default": true or false, or a number (for every type).
struct AnimatorParameterDefault {
    float number = 0.f;
    bool flag = false;
};
bool JsonRead(const Json& j, AnimatorParameterDefault& value);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("type", type);
        AnimatorParameterDefault d{defaultFloat, defaultBool};
        f("default", d, kOptionalField);
        defaultFloat = d.number;
        defaultInt = static_cast<int>(d.number);
        defaultBool = d.flag;
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;

    template <class F>
    void Fields(F& f) {
        f("parameter", parameter);
        f("mode", mode, kOptionalField);
        f("threshold", threshold, kOptionalField);
    }
};

struct AnimatorStateTransition {
    /// Name of the destination state.
    std::string destination;
    /// All must hold (and triggers among them are used up when the transition fires).
    std::vector<AnimatorCondition> conditions;
    /// When set, the transition waits for the source state's normalized time to reach
    /// `exitTime` (below 1: in every loop).
    bool hasExitTime = false;
    float exitTime = 1.f;
    /// Cross-fade length in seconds (0 is a cut).
    float duration = 0.f;
    /// Normalized time at which the destination starts.
    float offset = 0.f;
    /// Any-state transitions only: may fire while the destination already plays.
    bool canTransitionToSelf = false;

    template <class F>
    void Fields(F& f) {
        f("to", destination);
        f("conditions", conditions, kOptionalField);
        f("hasExitTime", hasExitTime, kOptionalField);
        f("exitTime", exitTime, kOptionalField);
        f("duration", duration, FieldRange(0, std::numeric_limits<float>::max(), true));
        f("offset", offset, kOptionalField);
        f("canTransitionToSelf", canTransitionToSelf, kOptionalField);
    }
};

/// A behaviour named in the asset, with its fields.
struct StateBehaviourSpec {
    std::string type;
    Json fields;
};
/// {"type", ...fields}: the whole object is kept for the behaviour to read.
bool JsonRead(const Json& j, StateBehaviourSpec& spec);

struct AnimatorStateData {
    std::string name;
    /// Name of a clip of the controller; empty for a state without motion (1 s long).
    std::string clip;
    float speed = 1.f;
    /// A float parameter multiplying the speed (empty: none).
    std::string speedParameter;
    std::string tag;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<StateBehaviourSpec> behaviours;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("clip", clip, kOptionalField);
        f("speed", speed, kOptionalField);
        f("speedParameter", speedParameter, kOptionalField);
        f("tag", tag, kOptionalField);
        f("behaviours", behaviours, kOptionalField);
        f("transitions", transitions, kOptionalField);
    }
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateData> states;
    /// Checked before the current state's own transitions.
    std::vector<AnimatorStateTransition> anyStateTransitions;
    /// Entered on start and Rebind; the first state when empty.
    std::string defaultState;

    /// The data form: {"name", "parameters": [{"name", "type": "float"|"int"|"bool"|"trigger",
    /// "default"}], "clips": [clip], "defaultState", "states": [{"name", "clip", "speed",
    /// "speedParameter", "tag", "behaviours": [{"type", ...fields}], "transitions":
    /// [transition]}], "anyStateTransitions": [transition]}; a transition is {"to",
    /// "conditions": [{"parameter", "mode": "if"|"ifNot"|"greater"|"less"|"equals"|"notEqual",
    /// "threshold"}], "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"}.
    template <class F>
    void Fields(F& f) {
        f("name", name, kOptionalField);
        f("parameters", parameters, kOptionalField);
        f("clips", clips, kOptionalField);
        f("defaultState", defaultState, kOptionalField);
        f("states", states, kOptionalField);
        f("anyStateTransitions", anyStateTransitions, kOptionalField);
    }
    /// Logs the problems Validate finds (behaviour types are registered by the game at
    /// start-up, so those are left to the content check).
    void AfterFields(FieldReader& reader);

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    int DefaultStateIndex() const;

    // Building in code (tests, scene builders).
    AnimatorController& AddParameter(std::string n, AnimatorControllerParameterType type, float defaultValue = 0.f);
    AnimatorController& AddClip(AnimationClip clip);
    /// Adds a state; returns it for transitions and behaviours.
    AnimatorStateData& AddState(std::string n, std::string clipName = "", float speed = 1.f);
    AnimatorStateData* State(std::string_view n);

    /// Problems a content check reports: unknown clips, states, parameters, behaviour types,
    /// transitions that could never fire. Empty when sound.
    std::vector<std::string> Validate() const;
};

}  // namespace engine
