/*
 * Plays a one-layer state machine described by a shared AnimatorController: parameters gate the
 * transitions, and the clips of the states fire events and pose the transforms. Set-up is lazy,
 * through EnsureInit, and turns the controller's names into indices kept in vectors parallel to
 * its own lists. A step advances the playing state or blending pair, then tests transitions if no
 * blend runs, updates the behaviours and applies the pose. Handlers and behaviours run in the
 * middle of this and may switch state, so every switch bumps serial_, which loops compare to know
 * that they must stop.
 */
#include "engine/anim/Animator.h"

#include <array>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kMaxPassesPerStep = 64;  // loops of one clip fired in one frame at most

// Table for the reflected CRC-32: entry i is what remains of byte i after eight single-bit steps,
// so StringToHash can take a whole byte at a time. For i = 128, seven shifts leave 1 and the
// eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Plain CRC-32 of the name's bytes, so case matters. The cast to int makes many ids negative; a
// negative hash is as valid as a positive one and must not be read as "not found".
int Animator::StringToHash(std::string_view name) {
    static const auto table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    initialized_ = false;
    // Emptied so that Init builds the behaviours of the new controller even when it has as many
    // states as the old one. Behaviours added through AddStateBehaviour go too.
    behaviours_.clear();
    EnsureInit();
}

// ---- set-up ----------------------------------------------------------------------------

void Animator::EnsureInit() const {
    // The const_cast lets const getters trigger the set-up on first use. Without a controller
    // nothing happens, so callers still have to test controller_.
    if (!initialized_ && controller_) const_cast<Animator*>(this)->Init();
}

void Animator::Init() {
    // Set before anything else: Enter below runs behaviours, and a call from one of them back into
    // a getter would otherwise start Init again.
    initialized_ = true;
    const AnimatorController& c = *controller_;
    params_.clear();
    for (const auto& p : c.parameters) {
        // Pushed in the controller's order, so an index from its FindParameter also indexes
        // params_.
        Param v{p.type, StringToHash(p.name)};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts cleared, whatever default the asset gives it.
        v.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
        params_.push_back(v);
    }
    Compile();
    // After a Rebind the counts agree, so the behaviour objects live on with whatever state they
    // hold, including those added from code.
    if (behaviours_.size() != c.states.size()) {
        behaviours_.clear();
        behaviours_.resize(c.states.size());
        for (std::size_t i = 0; i < c.states.size(); ++i)
            for (const auto& spec : c.states[i].behaviours)
                if (auto b = StateMachineBehaviours::Create(spec.type)) {
                    b->Configure(spec.fields);
                    behaviours_[i].push_back(std::move(b));
                }
    }
    // The states that were playing are dropped without OnStateExit.
    inTransition_ = false;
    next_ = {};
    current_ = {};
    ++serial_;
    int d = c.DefaultStateIndex();
    if (d >= 0) {
        // The third field marks the state as fresh, which lets events at exactly the start time
        // fire on its first step.
        current_ = {d, 0.0, true};
        Enter(d);
    }
}

// Resolves the names used by states and transitions once, so that stepping needs no string
// lookups. A negative index stands for a name that was not found: such a destination is passed
// over and such a condition does not hold.
void Animator::Compile() {
    const AnimatorController& c = *controller_;
    auto compile = [&](const AnimatorStateTransition& t) {
        CompiledTransition ct;
        ct.destination = c.FindState(t.destination);
        for (const AnimatorCondition& cond : t.conditions) ct.params.push_back(c.FindParameter(cond.parameter));
        return ct;
    };
    hashes_.clear();
    stateClip_.clear();
    stateSpeedParam_.clear();
    stateTransitions_.clear();
    for (const auto& s : c.states) {
        hashes_.push_back({StringToHash("Base Layer." + s.name), StringToHash(s.name), StringToHash(s.tag)});
        stateClip_.push_back(c.FindClip(s.clip));
        // -1 means that no parameter scales the speed of this state.
        stateSpeedParam_.push_back(s.speedParameter.empty() ? -1 : c.FindParameter(s.speedParameter));
        std::vector<CompiledTransition> list;
        for (const auto& t : s.transitions) list.push_back(compile(t));
        stateTransitions_.push_back(std::move(list));
    }
    anyTransitions_.clear();
    for (const auto& t : c.anyStateTransitions) anyTransitions_.push_back(compile(t));
}

// Puts the parameters back to their defaults and enters the default state anew.
void Animator::Rebind() {
    if (!controller_) return;
    initialized_ = false;
    Init();
}

// Takes ownership; the behaviour is discarded when there is no controller or no such state. If the
// state is already playing, OnStateEnter is not called for it now. Set-up must come first, since
// Init sizes behaviours_ to the states.
void Animator::AddStateBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    EnsureInit();
    if (!controller_ || !behaviour) return;
    int s = controller_->FindState(state);
    if (s < 0) {
        Debug::WriteOnce(LogLevel::Error, "Animator on '" + name() + "' has no state '" + std::string(state) + "'");
        return;
    }
    behaviours_[static_cast<std::size_t>(s)].push_back(std::move(behaviour));
}

void Animator::OnEnable() {
    // Only a return from OnDisable rebinds, so values set before the first enabling survive.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) Rebind();
    wasDisabled_ = false;
    gameObject().world().GetSystem<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<AnimatorSystem>()) s->Remove(this);
}

// ---- parameters ------------------------------------------------------------------------

Animator::Param* Animator::FindParam(std::string_view n, AnimatorControllerParameterType type) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(n, type));
}

// The type must match exactly: SetInteger on a float parameter or GetBool on a trigger finds
// nothing. On null the setters do nothing and the getters give 0 or false.
const Animator::Param* Animator::FindParam(std::string_view n, AnimatorControllerParameterType type) const {
    EnsureInit();
    if (!controller_) {
        // Reported once per object, not once per parameter and frame.
        Debug::WriteOnce(LogLevel::Warning,
                         "Animator on '" + name() + "' has no controller; its parameters are ignored");
        return nullptr;
    }
    int i = controller_->FindParameter(n);
    if (i < 0) {
        Debug::WriteOnce(LogLevel::Warning,
                         "Parameter '" + std::string(n) + "' does not exist on the animator of '" + name() + "'");
        return nullptr;
    }
    const Param& p = params_[static_cast<std::size_t>(i)];
    if (p.type != type) {
        Debug::WriteOnce(LogLevel::Warning, "Parameter '" + std::string(n) + "' of the animator of '" + name() +
                                                "' is a " + TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &p;
}

Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id, type));
}

const Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type) const {
    EnsureInit();
    // The first parameter with this hash decides; if its type is wrong the search ends there.
    for (const Param& p : params_)
        if (p.hash == id) {
            if (p.type == type) return &p;
            Debug::WriteOnce(LogLevel::Warning, "Animator parameter " + std::to_string(id) + " on '" + name() +
                                                    "' is a " + TypeName(p.type) + ", not a " + TypeName(type));
            return nullptr;
        }
    Debug::WriteOnce(LogLevel::Warning,
                     "Parameter hash " + std::to_string(id) + " does not exist on the animator of '" + name() + "'");
    return nullptr;
}

void Animator::SetFloat(std::string_view n, float v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Float)) p->f = v;
}
void Animator::SetFloat(int id, float v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Float)) p->f = v;
}
float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorControllerParameterType::Float);
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Float);
    return p ? p->f : 0.f;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Int)) p->i = v;
}
void Animator::SetInteger(int id, int v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Int)) p->i = v;
}
int Animator::GetInteger(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool)) p->b = v;
}
void Animator::SetBool(int id, bool v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorControllerParameterType::Bool);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Bool);
    return p && p->b;
}
// The trigger stays set until a transition that has it among its conditions fires, ResetTrigger
// clears it, or a new set-up resets the parameters.
void Animator::SetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger)) p->b = false;
}
bool Animator::IsTriggerSet(std::string_view n) const {
    const Param* p = FindParam(n, AnimatorControllerParameterType::Trigger);
    return p && p->b;
}
// Asks the controller directly, so probing for an unknown name logs no warning, unlike the
// getters.
bool Animator::HasParameter(std::string_view n) const { return controller_ && controller_->FindParameter(n) >= 0; }
int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters.size()) : 0; }

bool Animator::ConditionHolds(const AnimatorCondition& c, int i) const {
    // An unresolved parameter fails in every mode, IfNot and NotEqual included.
    if (i < 0) return false;
    const Param& p = params_[static_cast<std::size_t>(i)];
    float value = p.type == AnimatorControllerParameterType::Float ? p.f : static_cast<float>(p.i);
    switch (c.mode) {
        case AnimatorConditionMode::If: return p.b;
        case AnimatorConditionMode::IfNot: return !p.b;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        // Equality works on the int value, with the threshold cut toward zero: 2.9 compares as 2.
        case AnimatorConditionMode::Equals: return p.i == static_cast<int>(c.threshold);
        case AnimatorConditionMode::NotEqual: return p.i != static_cast<int>(c.threshold);
    }
    return false;
}

// ---- states ----------------------------------------------------------------------------

const AnimationClip* Animator::ClipOf(int state) const {
    if (!controller_ || state < 0 || static_cast<std::size_t>(state) >= stateClip_.size()) return nullptr;
    return stateClip_[static_cast<std::size_t>(state)];
}

double Animator::LengthOf(int state) const {
    const AnimationClip* clip = ClipOf(state);
    // A state without a clip, or with one of no length, counts as one second long. This avoids a
    // division by zero and keeps exit times working: at speed 1, exit time 0.9 is reached after
    // 0.9 seconds.
    return clip && clip->length > 0.f ? clip->length : 1.0;
}

// Not wrapped: 3 seconds into a 2 second clip is 1.5, one full pass and half of the next.
double Animator::NormalizedTime(const Playing& p) const { return p.state < 0 ? 0.0 : p.time / LengthOf(p.state); }

// The state must be a valid index, as nothing here checks it. A missing or non-float speed
// parameter leaves the state's own speed: 2 with a parameter of 0.5 gives 1. The animator's
// overall speed is applied in Step, not here.
float Animator::StateSpeed(int state) const {
    const AnimatorStateData& s = controller_->states[static_cast<std::size_t>(state)];
    float k = s.speed;
    int i = stateSpeedParam_[static_cast<std::size_t>(state)];
    if (i >= 0 && params_[static_cast<std::size_t>(i)].type == AnimatorControllerParameterType::Float)
        k *= params_[static_cast<std::size_t>(i)].f;
    return k;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorStateData& s = controller_->states[static_cast<std::size_t>(p.state)];
    const StateHashes& h = hashes_[static_cast<std::size_t>(p.state)];
    info.fullPathHash = h.full;
    info.shortNameHash = h.shortName;
    info.tagHash = h.tag;
    info.name = s.name;
    info.tag = s.tag;
    info.length = static_cast<float>(LengthOf(p.state));
    info.normalizedTime = static_cast<float>(NormalizedTime(p));
    info.speed = StateSpeed(p.state);
    const AnimationClip* clip = ClipOf(p.state);
    info.loop = clip && clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureInit();
    if (layer != 0) Debug::WriteOnce(LogLevel::Error, "Animator on '" + name() + "' has only layer 0");
    return layer == 0 ? InfoOf(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    EnsureInit();
    return layer == 0 && inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && inTransition_; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    EnsureInit();
    std::vector<AnimatorClipInfo> out;
    if (layer != 0) return out;
    // Weight of the state being blended in. At 0.1 of 0.25 seconds it is 0.4, so the current clip
    // is reported with 0.6; the incoming clip is not listed.
    float w = inTransition_ && transitionDuration_ > 0.f ? transitionElapsed_ / transitionDuration_ : 0.f;
    if (const AnimationClip* c = ClipOf(current_.state)) out.push_back({c, 1.f - w});
    return out;
}

bool Animator::HasState(int layer, int stateHash) const {
    EnsureInit();
    if (layer != 0) return false;
    for (const StateHashes& h : hashes_)
        if (h.full == stateHash || h.shortName == stateHash) return true;
    return false;
}

int Animator::ResolveState(std::string_view n, int layer) const {
    EnsureInit();
    // Layer -1 is accepted as well as 0, the one layer there is. Another layer gives -1 without a
    // warning.
    if (!controller_ || (layer != -1 && layer != 0)) return -1;
    int s = controller_->FindState(n);
    // The prefix is 11 characters long. It is cut off only when the name as given matches no
    // state.
    if (s < 0 && n.starts_with("Base Layer.")) s = controller_->FindState(n.substr(11));
    if (s < 0)
        Debug::WriteOnce(LogLevel::Warning,
                         "Animator.Play: state '" + std::string(n) + "' could not be found on '" + name() + "'");
    return s;
}

int Animator::ResolveStateHash(int hash, int layer) const {
    EnsureInit();
    if (!controller_ || (layer != -1 && layer != 0)) return -1;
    for (std::size_t i = 0; i < hashes_.size(); ++i)
        if (hashes_[i].full == hash || hashes_[i].shortName == hash) return static_cast<int>(i);
    Debug::WriteOnce(LogLevel::Warning,
                     "Animator.Play: state hash " + std::to_string(hash) + " could not be found on '" + name() + "'");
    return -1;
}

void Animator::Enter(int state) {
    if (state < 0) return;
    unsigned serial = serial_;
    // Callers fill in current_ or next_ before calling Enter, because the info handed to the
    // behaviours is read from there.
    AnimatorStateInfo info = InfoOf(state == current_.state ? current_ : next_);
    for (auto& b : behaviours_[static_cast<std::size_t>(state)]) {
        b->OnStateEnter(*this, info, 0);
        if (serial != serial_) return;  // the behaviour switched state itself
    }
}

void Animator::Exit(int state) {
    if (state < 0) return;
    // Must run before the caller replaces current_ or next_, so that the behaviours see the time
    // the state had reached.
    Playing p{state, state == current_.state ? current_.time : next_.time, false};
    AnimatorStateInfo info = InfoOf(p);
    for (auto& b : behaviours_[static_cast<std::size_t>(state)]) b->OnStateExit(*this, info, 0);
}

// Changes state at once, with startTime in seconds. The old state's behaviours exit while current_
// still names it, then the new one is put in place and entered. The counter rises before either
// group of callbacks, so loops further up the call stack notice the change.
void Animator::SwitchTo(int destination, double startTime) {
    int old = current_.state;
    ++serial_;
    if (old >= 0) Exit(old);
    current_ = {destination, startTime, true};
    ++serial_;
    Enter(destination);
}

// Starts a blend of the given seconds. With no duration, or nothing to blend from, it becomes a
// plain switch. Otherwise the old state stays in current_ and goes on playing beside next_ until
// FinishTransition.
void Animator::StartTransition(int destination, float seconds, double startTime) {
    if (seconds <= 0.f || current_.state < 0) {
        SwitchTo(destination, startTime);
        return;
    }
    next_ = {destination, startTime, true};
    inTransition_ = true;
    transitionDuration_ = seconds;
    transitionElapsed_ = 0.f;
    ++serial_;
    Enter(destination);
}

void Animator::FinishTransition() {
    int old = current_.state;
    ++serial_;
    Exit(old);
    // The incoming state keeps the time it reached during the blend. It is not entered here, as
    // StartTransition has already done that.
    current_ = next_;
    next_ = {};
    inTransition_ = false;
}

void Animator::CancelTransition() {
    if (!inTransition_) return;
    int n = next_.state;
    ++serial_;
    // The incoming state was entered when the blend began, so it gets its matching exit; current_
    // plays on untouched.
    Exit(n);
    next_ = {};
    inTransition_ = false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = ResolveState(state, layer);
    if (s < 0) return;
    // Negative infinity means that no start time is asked for: a state already playing alone is
    // left running, and another starts at 0. Any other value restarts even the current state, so
    // 0.5 on a 2 second clip starts it at 1 second.
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0.f;
    if (keep && s == current_.state && !inTransition_) return;
    // Without this, inTransition_ would stay set and the old next_ would be blended over the state
    // just switched to.
    CancelTransition();
    SwitchTo(s, keep ? 0.0 : static_cast<double>(normalizedTime) * LengthOf(s));
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int s = ResolveStateHash(stateHash, layer);
    if (s < 0) return;
    Play(controller_->states[static_cast<std::size_t>(s)].name, layer, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
    int s = ResolveState(state, layer);
    if (s < 0) return;
    // A running blend is completed at once, so the new one starts from the state that was fading
    // in.
    if (inTransition_) FinishTransition();
    StartTransition(s, seconds, fixedTimeOffset);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
    int s = ResolveState(state, layer);
    if (s < 0) return;
    if (inTransition_) FinishTransition();
    // Measured after the finish above, so the length is that of the state being left: 0.25 of a 2
    // second state gives 0.5 seconds. The start offset is scaled by the destination's length
    // instead.
    float seconds = normalizedDuration * static_cast<float>(LengthOf(current_.state));
    StartTransition(s, seconds, static_cast<double>(normalizedTimeOffset) * LengthOf(s));
}

// ---- stepping --------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) { Step(deltaTime, true); }

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled()) return;
    Step(deltaTime, false);
}

// Tells a loop, after it has called out, whether it may go on: no switch since serial was read, no
// destruction under way, and still enabled unless stepped by hand through Evaluate.
bool Animator::StillRunning(bool manual, unsigned serial) const {
    if (serial != serial_ || destroyRequested() || !life()->object) return false;
    return manual || isActiveAndEnabled();
}

void Animator::Step(float deltaTime, bool manual) {
    EnsureInit();
    if (!controller_ || current_.state < 0) return;
    auto self = life();  // an event handler may destroy us only at frame end, but be careful
    // Scaled seconds; a negative speed plays backwards.
    double d = static_cast<double>(deltaTime) * speed;

    // Taken before the advance, so that Eligible can tell which exit times this step passed.
    double prevNT = NormalizedTime(current_);
    unsigned serial = serial_;
    AdvanceState(current_, d * StateSpeed(current_.state), manual);
    // The life record is tested first through the local copy, because StillRunning reads members.
    // If a callback switched state, the new state's pose is shown now and its stepping waits for
    // the next call.
    if (!self->object || !StillRunning(manual, serial)) {
        if (self->object && serial != serial_) ApplyPose();
        return;
    }
    // While a blend runs, both states advance at their own speeds and no transition is tested, so
    // the controller's transitions cannot interrupt it.
    if (inTransition_) {
        AdvanceState(next_, d * StateSpeed(next_.state), manual);
        if (!StillRunning(manual, serial)) {
            if (serial != serial_) ApplyPose();
            return;
        }
        // The blend follows the animator's speed but not the states' speeds, and backwards play
        // does not rewind it. With steps of 0.016, a blend of 0.25 seconds ends on the 16th.
        transitionElapsed_ += static_cast<float>(std::max(0.0, d));
        if (transitionElapsed_ >= transitionDuration_) FinishTransition();
    } else {
        EvaluateTransitions(prevNT, NormalizedTime(current_));
    }
    if (!self->object) return;

    // Behaviours' per-update step, for the states still playing.
    serial = serial_;
    // The counter was read again just above, since a transition begun or finished in this step has
    // changed it and must not suppress these updates.
    for (int s : {current_.state, inTransition_ ? next_.state : -1}) {
        if (s < 0) continue;
        AnimatorStateInfo info = InfoOf(s == current_.state ? current_ : next_);
        for (auto& b : behaviours_[static_cast<std::size_t>(s)]) {
            b->OnStateUpdate(*this, info, 0);
            if (serial != serial_) break;
        }
        if (serial != serial_) break;
    }
    ApplyPose();
}

void Animator::AdvanceState(Playing& p, double d, bool manual) {
    if (p.state < 0) return;
    double t0 = p.time;
    bool includeStart = p.fresh;
    if (d < 0.0) {
        p.time = std::max(0.0, t0 + d);  // backwards play fires no events
        p.fresh = false;
        return;
    }
    double t1 = t0 + d;
    // Stored before the events fire: p refers to current_ or next_, and a handler may replace it
    // by switching state, which a later write would overwrite. The time grows past the clip's
    // length without wrapping.
    p.time = t1;
    p.fresh = false;
    const AnimationClip* clip = ClipOf(p.state);
    if (clip && !clip->events.empty()) FireEvents(*clip, t0, t1, includeStart, manual);
}

void Animator::FireEvents(const AnimationClip& clip, double t0, double t1, bool includeStart, bool manual) {
    const double L = clip.length;
    if (L <= 0.0) return;
    unsigned serial = serial_;
    auto fireRange = [&](double lo, bool loInclusive, double hi) {
        for (const AnimationEvent& e : clip.events) {
            double t = e.time;
            // Relies on the clip's events being sorted by time.
            if (t > hi) break;
            // The range leaves out its start and includes its end, so an event on a frame boundary
            // fires once: one at 0.5 fires in the step from 0.4 to 0.5 and not in the step from
            // 0.5 to 0.6.
            if (t < lo || (t == lo && !loInclusive)) continue;
            Dispatch(e);
            if (!StillRunning(manual, serial)) return false;
        }
        return true;
    };
    if (!clip.loop) {
        // Clamped to the end, so an event at the very end fires when it is reached; later steps
        // have lo equal to hi and return. A fresh state may have an empty range and still fire
        // events at its start.
        double lo = std::min(t0, L), hi = std::min(t1, L);
        if (hi < lo || (hi == lo && !includeStart)) return;
        fireRange(lo, includeStart, hi);
        return;
    }
    // A looping clip: every pass over an event's point fires it once, also when one frame
    // spans several passes.
    long p0 = static_cast<long>(std::floor(t0 / L));
    long p1 = static_cast<long>(std::floor(t1 / L));
    // A very long step drops its earliest passes and keeps the latest.
    if (p1 - p0 > kMaxPassesPerStep) p0 = p1 - kMaxPassesPerStep;
    for (long p = p0; p <= p1; ++p) {
        double base = static_cast<double>(p) * L;
        bool first = p == p0;
        // For length 1 and a step from 0.9 to 2.2, the passes cover 0.9 to 1, 0 to 1 and 0 to 0.2.
        // If the cap moved p0 forward, t0 - base is negative and the pass starts at 0.
        double lo = first ? std::max(0.0, t0 - base) : 0.0;
        double hi = p == p1 ? t1 - base : L;
        // Later passes include their start. A step ending exactly on the seam fires events at 0 in
        // a pass of no width, and the next step leaves them out.
        bool loInclusive = first ? includeStart : true;
        if (hi < lo || (hi == lo && !loInclusive)) continue;
        if (!fireRange(lo, loInclusive, hi)) return;
    }
}

void Animator::Dispatch(const AnimationEvent& e) {
    if (e.functionName.empty()) return;
    // Listeners of eventFired hear the event before the receiver does. They do not count as
    // receivers, so the warning below can still appear.
    eventFired.Raise(e);
    auto* receiver = GetComponent<AnimationEventReceiver>();
    if (!receiver || receiver->Send(e) == 0)
        Debug::WriteOnce(LogLevel::Warning, "'" + e.functionName + "' AnimationEvent on '" + name() + "' has no receiver");
}

bool Animator::Eligible(const AnimatorStateTransition& t, const CompiledTransition& ct, double prevNT,
                        double nt) const {
    if (t.hasExitTime) {
        double x = t.exitTime;
        bool reached;
        if (x < 1.0) {
            double frac = nt - std::floor(nt);
            // Exit times below 1 come round on every pass. The second test catches a step that
            // jumps over the rest of a pass: for 0.9 and a step from 0.85 to 1.05 the fraction is
            // only 0.05, but the floor rises from -1 to 0.
            reached = frac >= x || std::floor(nt - x) > std::floor(prevNT - x);
        } else {
            // From 1 upward the exit time counts total passes: 2.5 is reached halfway through the
            // third and stays reached.
            reached = nt >= x;
        }
        if (!reached) return false;
    } else if (t.conditions.empty()) {
        return false;  // never valid (the controller check reports it)
    }
    for (std::size_t k = 0; k < t.conditions.size(); ++k)
        if (!ConditionHolds(t.conditions[k], ct.params[k])) return false;
    return true;
}

void Animator::Fire(const AnimatorStateTransition& t, const CompiledTransition& ct) {
    // Triggers are used up before the transition starts, so one set again by a behaviour's
    // OnStateEnter is kept for a later transition.
    for (int i : ct.params)
        if (i >= 0 && params_[static_cast<std::size_t>(i)].type == AnimatorControllerParameterType::Trigger)
            params_[static_cast<std::size_t>(i)].b = false;
    StartTransition(ct.destination, t.duration, static_cast<double>(t.offset) * LengthOf(ct.destination));
}

void Animator::EvaluateTransitions(double prevNT, double nt) {
    const AnimatorController& c = *controller_;
    const auto s = static_cast<std::size_t>(current_.state);
    const auto& own = c.states[s].transitions;
    // A controller built in code may have been edited since it was set: resolve names again.
    if (anyTransitions_.size() != c.anyStateTransitions.size() || stateTransitions_[s].size() != own.size()) Compile();
    // Any-state transitions come before the state's own, and within a list the first eligible one
    // wins, so at most one is started here.
    for (std::size_t i = 0; i < c.anyStateTransitions.size(); ++i) {
        const AnimatorStateTransition& t = c.anyStateTransitions[i];
        const CompiledTransition& ct = anyTransitions_[i];
        if (ct.destination < 0 || (ct.destination == current_.state && !t.canTransitionToSelf)) continue;
        if (Eligible(t, ct, prevNT, nt)) {
            Fire(t, ct);
            return;
        }
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
        const CompiledTransition& ct = stateTransitions_[s][i];
        if (ct.destination < 0) continue;
        if (Eligible(own[i], ct, prevNT, nt)) {
            Fire(own[i], ct);
            return;
        }
    }
}

void Animator::ApplyPose() {
    const AnimationClip* a = ClipOf(current_.state);
    const AnimationClip* b = inTransition_ ? ClipOf(next_.state) : nullptr;
    // With no curves to play, the transforms are left alone for other code to move.
    if ((!a || a->curves.empty()) && (!b || b->curves.empty())) return;
    pose_.Clear();
    if (a) pose_.Sample(*a, transform(), a->ClipTime(current_.time));
    if (b) {
        // The current clip is sampled first and the incoming one over it with this weight: 0.05 of
        // 0.2 seconds gives 0.25.
        float w = transitionDuration_ > 0.f ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_) : 1.f;
        pose_.Sample(*b, transform(), b->ClipTime(next_.time), w);
    }
    pose_.Apply();
}

}  // namespace engine
