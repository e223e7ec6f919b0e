#pragma once
// The data behind an animator: parameters with defaults, clips, states with a clip each,
// and transitions on parameter conditions. Loaded from assets/data/animators/<name>.json
// with engine::Assets::Load<AnimatorController>("animators/<name>"), or built in code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"

namespace engine {

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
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
};

/// A behaviour named in the asset, with its fields.
struct StateBehaviourSpec {
    std::string type;
    Json fields;
};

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

/// Reads a controller: {"name", "parameters": [{"name", "type": "float"|"int"|"bool"|"trigger",
/// "default"}], "clips": [clip], "defaultState", "states": [{"name", "clip", "speed",
/// "speedParameter", "tag", "behaviours": [{"type", ...fields}], "transitions": [transition]}],
/// "anyStateTransitions": [transition]}; a transition is {"to", "conditions": [{"parameter",
/// "mode": "if"|"ifNot"|"greater"|"less"|"equals"|"notEqual", "threshold"}], "hasExitTime",
/// "exitTime", "duration", "offset", "canTransitionToSelf"}. Problems found by Validate are
/// logged as errors.
void from_json(const Json& j, AnimatorController& controller);

}  // namespace engine
