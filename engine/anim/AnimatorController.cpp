/*
 * Looks up, builds, checks and parses the data an animator plays. Names tie the parts together: a
 * state names its clip, a transition names its destination and the parameters it tests, and linear
 * searches turn those names into indices or pointers. On loading, the JsonRead overloads decode
 * values that have their own written form, and AfterFields then runs Validate over the filled
 * controller and hands the problems to the reader. A controller built in code gets no such check
 * unless its builder calls Validate.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"

namespace engine {

// The first match wins, so a second state of the same name can't be reached by name. Callers must
// test for -1 before they index `states`.
int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// An empty name stands for a state without motion and finds nothing, even if a clip has an empty
// name. The result points into `clips`, so adding a clip afterwards may leave it dangling.
const AnimationClip* AnimatorController::FindClip(std::string_view n) const {
    if (n.empty()) return nullptr;
    for (const AnimationClip& c : clips)
        if (c.name == n) return &c;
    return nullptr;
}

// Gives -1 only for a controller without states. An unknown default name falls back to state 0, so
// the animator still has a state to enter while Validate reports the name.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindState(defaultState);
    return i >= 0 ? i : 0;
}

// One number fills all three default forms, whatever the type: 2.7 is stored as 2.7, 2 and true.
// The value must fit an int, because the conversion is undefined outside that range.
AnimatorController& AnimatorController::AddParameter(std::string n, AnimatorControllerParameterType type,
                                                     float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(n);
    p.type = type;
    p.defaultFloat = defaultValue;
    p.defaultInt = static_cast<int>(defaultValue);
    p.defaultBool = defaultValue != 0.f;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    clips.push_back(std::move(clip));
    return *this;
}

// The reference points into `states` and may dangle after the next AddState, so finish one state's
// transitions and behaviours before adding another.
AnimatorStateData& AnimatorController::AddState(std::string n, std::string clipName, float speed) {
    AnimatorStateData s;
    s.name = std::move(n);
    s.clip = std::move(clipName);
    s.speed = speed;
    states.push_back(std::move(s));
    return states.back();
}

AnimatorStateData* AnimatorController::State(std::string_view n) {
    int i = FindState(n);
    return i >= 0 ? &states[static_cast<std::size_t>(i)] : nullptr;
}

// Gathers all the problems it meets instead of stopping at the first, and changes nothing.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    auto where = [&](const std::string& what) { return "animator " + name + ": " + what; };
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back(where("default state '" + defaultState + "' does not exist"));
    auto checkTransition = [&](const AnimatorStateTransition& t, const std::string& from) {
        if (FindState(t.destination) < 0)
            problems.push_back(where("transition from " + from + " to unknown state '" + t.destination + "'"));
        // An exit time alone is enough for a transition to fire, so an empty condition list is a
        // problem only without one.
        if (!t.hasExitTime && t.conditions.empty())
            problems.push_back(where("transition from " + from + " to " + t.destination +
                                     " has neither conditions nor an exit time"));
        for (const AnimatorCondition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) {
                problems.push_back(where("transition from " + from + " uses unknown parameter '" + c.parameter + "'"));
                // Without a parameter there is no type to compare with, and -1 must not reach the
                // index below.
                continue;
            }
            auto type = parameters[static_cast<std::size_t>(p)].type;
            bool flag = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
            bool flagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            bool intOnly = c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
            // Bool and Trigger go with If and IfNot, numbers with the other modes; Equals and
            // NotEqual need an Int, and a Trigger can't be tested with IfNot. Float with Equals
            // passes the first test (both flags false) and is caught by the second, while Int with
            // Greater passes all three.
            if (flag != flagMode || (intOnly && type != AnimatorControllerParameterType::Int) ||
                (type == AnimatorControllerParameterType::Trigger && c.mode == AnimatorConditionMode::IfNot))
                problems.push_back(where("condition on '" + c.parameter + "' does not suit its type"));
        }
    };
    for (const AnimatorStateData& s : states) {
        if (!s.clip.empty() && !FindClip(s.clip))
            problems.push_back(where("state " + s.name + " plays unknown clip '" + s.clip + "'"));
        if (!s.speedParameter.empty()) {
            int p = FindParameter(s.speedParameter);
            if (p < 0 || parameters[static_cast<std::size_t>(p)].type != AnimatorControllerParameterType::Float)
                problems.push_back(where("state " + s.name + " speed parameter '" + s.speedParameter +
                                         "' is not a float parameter"));
        }
        for (const StateBehaviourSpec& b : s.behaviours)
            if (!StateMachineBehaviours::Has(b.type))
                problems.push_back(where("state " + s.name + " names unregistered behaviour '" + b.type + "'"));
        for (const AnimatorStateTransition& t : s.transitions) checkTransition(t, s.name);
    }
    for (const AnimatorStateTransition& t : anyStateTransitions) checkTransition(t, "any state");
    return problems;
}

// Names are matched exactly, case included. On an unknown name `type` is left untouched, so the
// field keeps its default.
bool JsonRead(const Json& j, AnimatorControllerParameterType& type) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "float") type = AnimatorControllerParameterType::Float;
    else if (s == "int") type = AnimatorControllerParameterType::Int;
    else if (s == "bool") type = AnimatorControllerParameterType::Bool;
    else if (s == "trigger") type = AnimatorControllerParameterType::Trigger;
    else return false;
    return true;
}

bool JsonRead(const Json& j, AnimatorConditionMode& mode) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "if") mode = AnimatorConditionMode::If;
    else if (s == "ifNot") mode = AnimatorConditionMode::IfNot;
    else if (s == "greater") mode = AnimatorConditionMode::Greater;
    else if (s == "less") mode = AnimatorConditionMode::Less;
    else if (s == "equals") mode = AnimatorConditionMode::Equals;
    else if (s == "notEqual") mode = AnimatorConditionMode::NotEqual;
    else return false;
    return true;
}

// A boolean sets `flag` and leaves `number` as the caller seeded it, whereas a number sets both.
bool JsonRead(const Json& j, AnimatorParameterDefault& value) {
    if (j.is_boolean()) {
        value.flag = j.get<bool>();
        return true;
    }
    // Within an int's range, since an int parameter takes it too.
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<int>::max())) return false;
    value.number = static_cast<float>(d);
    // Tested on the double, so 1e-60 counts as true although it becomes 0 as a float.
    value.flag = d != 0.0;
    return true;
}

bool JsonRead(const Json& j, StateBehaviourSpec& spec) {
    if (!j.is_object()) return false;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return false;
    spec.type = type->get<std::string>();
    // The copy includes "type" itself, so a behaviour finds its own keys beside it in one object.
    spec.fields = j;
    return true;
}

// Problems are filtered by their wording, so the phrase searched for here must stay the same as
// the one in Validate's message. The rest are reported under "states", even when they concern the
// default state or an any-state transition.
void AnimatorController::AfterFields(FieldReader& reader) {
    for (const std::string& p : Validate())
        if (p.find("unregistered behaviour") == std::string::npos) reader.Invalid("states", p);
}

}  // namespace engine
