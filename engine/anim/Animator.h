#pragma once
// Plays an animator controller on its object: parameters set and read by name, one layer of
// states with a clip each, transitions on parameter conditions (with exit times and
// cross-fades), clip events that call named operations of the object's components (through
// its AnimationEventReceiver), state behaviours, and the pose of the clips' curves.
// Advanced by the AnimatorSystem after Update and the routines, on scaled or real time.
//
// Differences from what one may expect: Play and CrossFade take effect at once (the current
// state reads the new one right away); a state without a clip lasts one second; a disabled
// animator does not advance and fires no events, and, unless keepAnimatorStateOnDisable is
// set, it returns to its default state and parameter values when enabled again.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    /// The hash the animator uses for state and parameter names (CRC-32 of the text).
    static int StringToHash(std::string_view name);

    /// Replaces the controller; parameters and state start from the controller's defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    /// Playback speed multiplier (0 freezes the animator, events included).
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Keep state and parameters across a disable (see the header comment).
    bool keepAnimatorStateOnDisable = false;
    /// Raised for every clip event fired, before it is delivered (tests and debugging).
    Event<const AnimationEvent&> eventFired;

    // Parameters. A name that is not a parameter logs a warning and reads as 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    /// Sets a trigger: it stays set until a transition that tests it fires (which uses it
    /// up) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    /// True while a trigger is set and not yet used.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    int parameterCount() const;

    /// Switches to `state` now. With the default time a state that already plays goes on;
    /// any given normalized time (re)starts the state there.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Cross-fades to `state` over `seconds`.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedTimeOffset = 0.f);
    /// Cross-fades over `normalizedDuration` lengths of the current state.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0.f);

    /// Back to the default state and the default parameter values, at time 0.
    void Rebind();
    /// Advances by `deltaTime` seconds now (0 evaluates transitions and applies the pose),
    /// whether or not the animator is enabled.
    void Evaluate(float deltaTime);
    /// Advance from the animator system: does nothing while disabled.
    void Advance(float deltaTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded to (empty name when not in a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const { return 1; }

    /// Adds a behaviour to a state by code (assets name theirs).
    void AddStateBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour);
    /// The first behaviour of type T on any state.
    template <class T>
    T* GetBehaviour() const {
        EnsureInit();
        for (auto& list : behaviours_)
            for (auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorControllerParameterType type;
        int hash;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;   // seconds since the state started (not wrapped)
        bool fresh = true;   // events at the start point are still due
    };
    // Names resolved once per controller, so a step compares no strings.
    struct CompiledTransition {
        int destination = -1;
        std::vector<int> params;  // per condition, -1 when unknown
    };

    void EnsureInit() const;
    void Init();
    void Step(float deltaTime, bool manual);
    void AdvanceState(Playing& p, double d, bool manual);
    void FireEvents(const AnimationClip& clip, double t0, double t1, bool includeStart, bool manual);
    void Dispatch(const AnimationEvent& e);
    void EvaluateTransitions(double prevNT, double nt);
    bool Eligible(const AnimatorStateTransition& t, const CompiledTransition& ct, double prevNT, double nt) const;
    void Fire(const AnimatorStateTransition& t, const CompiledTransition& ct);
    void StartTransition(int destination, float seconds, double startTime);
    void SwitchTo(int destination, double startTime);
    void FinishTransition();
    void CancelTransition();
    void Enter(int state);
    void Exit(int state);
    void ApplyPose();
    bool StillRunning(bool manual, unsigned serial) const;

    double LengthOf(int state) const;
    double NormalizedTime(const Playing& p) const;
    const AnimationClip* ClipOf(int state) const;
    float StateSpeed(int state) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    int ResolveState(std::string_view name, int layer) const;
    int ResolveStateHash(int hash, int layer) const;

    Param* FindParam(std::string_view name, AnimatorControllerParameterType type);
    const Param* FindParam(std::string_view name, AnimatorControllerParameterType type) const;
    Param* FindParam(int id, AnimatorControllerParameterType type);
    const Param* FindParam(int id, AnimatorControllerParameterType type) const;
    bool ConditionHolds(const AnimatorCondition& c, int param) const;

    void Compile();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    struct StateHashes {
        int full, shortName, tag;
    };
    std::vector<StateHashes> hashes_;
    std::vector<const AnimationClip*> stateClip_;
    std::vector<int> stateSpeedParam_;
    std::vector<std::vector<CompiledTransition>> stateTransitions_;
    std::vector<CompiledTransition> anyTransitions_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    Playing current_, next_;
    bool inTransition_ = false;
    float transitionDuration_ = 0.f;
    float transitionElapsed_ = 0.f;
    bool initialized_ = false;
    bool wasDisabled_ = false;
    unsigned serial_ = 0;  // bumped on every change of state, so an event's handler may switch states
    AnimationPose pose_;
};

}  // namespace engine
