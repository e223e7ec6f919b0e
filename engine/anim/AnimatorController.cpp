#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"

namespace engine {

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

const AnimationClip* AnimatorController::FindClip(std::string_view n) const {
    if (n.empty()) return nullptr;
    for (const AnimationClip& c : clips)
        if (c.name == n) return &c;
    return nullptr;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindState(defaultState);
    return i >= 0 ? i : 0;
}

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

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    auto where = [&](const std::string& what) { return "animator " + name + ": " + what; };
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back(where("default state '" + defaultState + "' does not exist"));
    auto checkTransition = [&](const AnimatorStateTransition& t, const std::string& from) {
        if (FindState(t.destination) < 0)
            problems.push_back(where("transition from " + from + " to unknown state '" + t.destination + "'"));
        if (!t.hasExitTime && t.conditions.empty())
            problems.push_back(where("transition from " + from + " to " + t.destination +
                                     " has neither conditions nor an exit time"));
        for (const AnimatorCondition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) {
                problems.push_back(where("transition from " + from + " uses unknown parameter '" + c.parameter + "'"));
                continue;
            }
            auto type = parameters[static_cast<std::size_t>(p)].type;
            bool flag = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
            bool flagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            bool intOnly = c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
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

namespace {

AnimatorControllerParameterType ParseType(const std::string& s) {
    if (s == "float") return AnimatorControllerParameterType::Float;
    if (s == "int") return AnimatorControllerParameterType::Int;
    if (s == "bool") return AnimatorControllerParameterType::Bool;
    if (s == "trigger") return AnimatorControllerParameterType::Trigger;
    throw std::runtime_error("unknown parameter type " + s);
}

AnimatorConditionMode ParseMode(const std::string& s) {
    if (s == "if") return AnimatorConditionMode::If;
    if (s == "ifNot") return AnimatorConditionMode::IfNot;
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notEqual") return AnimatorConditionMode::NotEqual;
    throw std::runtime_error("unknown condition mode " + s);
}

AnimatorStateTransition ReadTransition(const Json& j) {
    AnimatorStateTransition t;
    t.destination = j.at("to").get<std::string>();
    if (auto it = j.find("conditions"); it != j.end()) {
        for (const Json& c : *it) {
            AnimatorCondition cond;
            cond.parameter = c.at("parameter").get<std::string>();
            cond.mode = ParseMode(c.value("mode", std::string("if")));
            cond.threshold = c.value("threshold", 0.f);
            t.conditions.push_back(std::move(cond));
        }
    }
    t.hasExitTime = j.value("hasExitTime", false);
    t.exitTime = j.value("exitTime", 1.f);
    t.duration = std::max(0.f, j.value("duration", 0.f));
    t.offset = j.value("offset", 0.f);
    t.canTransitionToSelf = j.value("canTransitionToSelf", false);
    return t;
}

}  // namespace

void from_json(const Json& j, AnimatorController& c) {
    if (!j.is_object()) throw std::runtime_error("an animator controller must be an object");
    c = AnimatorController{};
    c.name = j.value("name", std::string());
    if (auto it = j.find("parameters"); it != j.end()) {
        for (const Json& p : *it) {
            AnimatorControllerParameter param;
            param.name = p.at("name").get<std::string>();
            param.type = ParseType(p.at("type").get<std::string>());
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean()) param.defaultBool = d->get<bool>();
                else if (d->is_number()) {
                    param.defaultFloat = d->get<float>();
                    param.defaultInt = d->get<int>();
                    param.defaultBool = param.defaultFloat != 0.f;
                } else {
                    throw std::runtime_error("parameter " + param.name + " has a default of the wrong type");
                }
            }
            c.parameters.push_back(std::move(param));
        }
    }
    if (auto it = j.find("clips"); it != j.end())
        for (const Json& clip : *it) c.clips.push_back(clip.get<AnimationClip>());
    c.defaultState = j.value("defaultState", std::string());
    if (auto it = j.find("states"); it != j.end()) {
        for (const Json& s : *it) {
            AnimatorStateData st;
            st.name = s.at("name").get<std::string>();
            st.clip = s.value("clip", std::string());
            st.speed = s.value("speed", 1.f);
            st.speedParameter = s.value("speedParameter", std::string());
            st.tag = s.value("tag", std::string());
            if (auto b = s.find("behaviours"); b != s.end()) {
                for (const Json& bj : *b) {
                    StateBehaviourSpec spec;
                    spec.type = bj.at("type").get<std::string>();
                    spec.fields = bj;
                    st.behaviours.push_back(std::move(spec));
                }
            }
            if (auto t = s.find("transitions"); t != s.end())
                for (const Json& tj : *t) st.transitions.push_back(ReadTransition(tj));
            c.states.push_back(std::move(st));
        }
    }
    if (auto it = j.find("anyStateTransitions"); it != j.end())
        for (const Json& tj : *it) c.anyStateTransitions.push_back(ReadTransition(tj));
    // Behaviour types are registered by the game at start-up; data problems are reported
    // here so a broken asset shows in the log, and in full by the content check.
    for (const std::string& p : c.Validate())
        if (p.find("unregistered behaviour") == std::string::npos) Debug::LogError(p);
}

}  // namespace engine
