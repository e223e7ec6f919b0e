/*
 * Turns the readings of bound controls into started, performed and canceled phases. While the
 * action is enabled, Evaluate reads the bindings, picks the strongest and, depending on the action
 * type, reports through Fire and Cancel; the polls return the state it leaves behind. Handlers may
 * disable, rebind or even destroy the action, so code that continues after a callback first checks
 * a kept copy of alive_ and compares epoch_. Binding edits pass through BindingsChanged, which
 * cancels an action in progress and takes a new baseline.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputActionRebindingOperation.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

float PressPoint() {
    InputSystem* sys = InputSystem::TryGet();
    return sys ? sys->settings().pressPoint : 0.5f;
}

GamepadStyle DisplayStyle() {
    InputSystem* sys = InputSystem::TryGet();
    return sys ? sys->displayStyle() : GamepadStyle::Generic;
}

// "leftStick" is a vector but "leftStick/x" is not; a path that does not parse counts as scalar.
bool IsVectorPath(const std::string& path) {
    auto p = InputControlPath::Parse(path);
    if (!p) return false;
    // Two-axis controls are the ones without a trailing component or direction.
    static const char* kVectors[] = {"leftstick", "rightstick", "dpad", "position", "delta", "scroll",
                                     "primarytouch/position", "primarytouch/delta"};
    std::string c = p->control;
    for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* v : kVectors)
        if (c == v) return true;
    return false;
}

}  // namespace

// --- CallbackContext ----------------------------------------------------------------------

template <>
float InputAction::CallbackContext::ReadValue<float>() const {
    // A vector gives its length, so (0.6, 0.8) reads as 1 and the direction is lost. A scalar
    // keeps its sign, so the negative side of an axis reads as -1.
    return isVector ? glm::length(value) : value.x;
}

template <>
Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const {
    return value;
}

bool InputAction::CallbackContext::ReadValueAsButton() const {
    return (isVector ? glm::length(value) : std::fabs(value.x)) >= PressPoint();
}

InputDevice* InputAction::CallbackContext::device() const { return control ? &control->device() : nullptr; }

DeviceKind InputAction::CallbackContext::deviceClass() const {
    // Without a control the answer falls back to Keyboard, so test device() for null to tell the
    // two apart.
    return control ? control->device().deviceClass() : DeviceKind::Keyboard;
}

// --- Construction and bindings ------------------------------------------------------------

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType)
    : name_(std::move(name)), type_(type), expectedControlType_(std::move(expectedControlType)) {
    // No bindings exist yet, so only the expected control type can decide here; BindingsChanged
    // repeats this after each addition.
    vector_ = ComputeIsVector();
}

// The flag is shared with any Fire, Cancel or Evaluate still running further up the stack, which
// then returns without touching members. Destruction raises no canceled phase.
InputAction::~InputAction() {
    *alive_ = false;
    if (enabled_)
        if (InputSystem* sys = InputSystem::TryGet()) sys->UnregisterEnabled(this);
}

std::string InputAction::fullName() const { return map_ ? map_->name() + "/" + name_ : name_; }

int InputAction::AddBinding(std::string path, std::string groups, std::string id) {
    InputBinding b;
    b.path = std::move(path);
    b.groups = std::move(groups);
    // The default id is the index the binding is about to get, so the first is "#0". It is taken
    // before the push.
    b.id = id.empty() ? "#" + std::to_string(bindings_.size()) : std::move(id);
    b.action = name_;
    bindings_.push_back(std::move(b));
    BindingsChanged();
    return static_cast<int>(bindings_.size()) - 1;
}

int InputAction::AddComposite(std::string type, std::string name, std::string mode) {
    InputBinding b;
    // The name is filled before type is moved from, since an unnamed composite copies its type as
    // the name.
    b.name = name.empty() ? type : std::move(name);
    b.path = std::move(type);
    b.mode = std::move(mode);
    b.isComposite = true;
    b.id = "#" + std::to_string(bindings_.size());
    b.action = name_;
    bindings_.push_back(std::move(b));
    BindingsChanged();
    return static_cast<int>(bindings_.size()) - 1;
}

int InputAction::AddCompositePart(std::string partName, std::string path, std::string groups, std::string id) {
    InputBinding b;
    b.name = std::move(partName);
    b.path = std::move(path);
    b.groups = std::move(groups);
    b.id = id.empty() ? "#" + std::to_string(bindings_.size()) : std::move(id);
    b.action = name_;
    // A part belongs to the composite by position alone, so it must directly follow the composite
    // or another of its parts. Otherwise it is still added, but as an ordinary top-level binding.
    if (bindings_.empty() || !(bindings_.back().isComposite || bindings_.back().isPartOfComposite))
        Debug::LogError("Input action " + fullName() + ": composite part '" + b.name + "' has no composite before it");
    else
        b.isPartOfComposite = true;
    bindings_.push_back(std::move(b));
    BindingsChanged();
    return static_cast<int>(bindings_.size()) - 1;
}

// Steps over the parts of a composite: from a composite at 0 with parts 1 to 4 it gives 5. Past
// the last binding it gives the size, which ends the callers' loops.
int InputAction::NextTopLevel(size_t index) const {
    size_t j = index + 1;
    while (j < bindings_.size() && bindings_[j].isPartOfComposite) ++j;
    return static_cast<int>(j);
}

// A stated control type settles it, and one other than Vector2 means scalar. With none stated the
// first top-level binding decides, so later bindings have no say.
bool InputAction::ComputeIsVector() const {
    if (EqualNoCase(expectedControlType_, "Vector2")) return true;
    if (!expectedControlType_.empty()) return false;
    for (const InputBinding& b : bindings_) {
        if (b.isPartOfComposite) continue;
        if (b.isComposite) return EqualNoCase(b.path, "2DVector");
        return IsVectorPath(b.effectivePath());
    }
    return false;
}

// --- Enabling -----------------------------------------------------------------------------

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // A new epoch tells calls still waiting on a handler that the state they were working on has
    // been replaced.
    ++epoch_;
    phase_ = InputActionPhase::Waiting;
    // Takes the baseline before the first Evaluate, so a button already held when the action is
    // enabled is not seen as a new press.
    Rebase();
    InputSystem::Get().RegisterEnabled(this);
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Raised before any handler runs, so an Evaluate that led here stops when control returns to
    // it.
    const int epoch = ++epoch_;
    enabled_ = false;
    if (InputSystem* sys = InputSystem::TryGet()) sys->UnregisterEnabled(this);
    bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // Pass-through stays in the Performed phase even when its value returns to zero, so the last
    // values show whether something is still held.
    if (type_ == InputActionType::PassThrough)
        inProgress = std::any_of(lastValues_.begin(), lastValues_.end(), [](Vector2 v) { return v != Vector2(0.f); });
    std::shared_ptr<bool> alive = alive_;
    // Inside a running Fire this only queues the cancel, which that Fire delivers later. The
    // control is passed now because activeControl_ is cleared below.
    if (inProgress) Cancel(activeControl_);
    if (!*alive || epoch != epoch_) return;  // a handler enabled it again, or destroyed it
    phase_ = InputActionPhase::Disabled;
    pressed_ = false;
    activeControl_ = nullptr;
    activeBinding_ = -1;
    value_ = {0.f, 0.f};
    lastValues_.clear();
    lastControls_.clear();
}

void InputAction::Rebase() {
    activeControl_ = nullptr;
    activeBinding_ = -1;
    value_ = {0.f, 0.f};
    pressed_ = false;
    // One slot per binding, parts included, so binding indexes can be used directly; the slots of
    // parts stay zero.
    lastValues_.assign(bindings_.size(), Vector2(0.f));
    lastControls_.assign(bindings_.size(), nullptr);
    float strongest = 0.f;
    for (size_t i = 0; i < bindings_.size(); i = NextTopLevel(i)) {
        Candidate c = EvaluateBinding(i);
        strongest = std::max(strongest, c.magnitude);
        lastValues_[i] = c.value;
        lastControls_[i] = c.control;
    }
    // A Value action may start at once from a stick that is already tilted. The other types wait:
    // with a press point of 0.5, a key held at 1 is ignored until it is released.
    blockedUntilRelease_ = type_ != InputActionType::Value && strongest >= PressPoint();
}

// --- Reading controls ---------------------------------------------------------------------

InputAction::Candidate InputAction::ReadBinding(size_t index) const {
    Candidate best;
    InputSystem* sys = InputSystem::TryGet();
    if (!sys) return best;
    if (resolved_.size() != bindings_.size()) resolved_.resize(bindings_.size());
    Resolved& r = resolved_[index];
    const std::string& path = bindings_[index].effectivePath();
    // Parses only when the effective path differs from the cached one, so an override takes effect
    // on the next read and an unchanged path costs little more than a comparison.
    if (r.path != path || (path.empty() && r.ok)) {
        r.path = path;
        auto p = InputControlPath::Parse(path);
        r.ok = p.has_value();
        if (p) {
            r.layout = p->layout;
            r.control = p->control;
            for (char& ch : r.control) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
    }
    if (!r.ok) return best;
    for (const auto& d : sys->deviceList()) {
        if (d->kind() != r.layout) continue;
        const InputControl* c = d->FindControlLower(r.control);
        // A suppressed control is skipped as if the device lacked it.
        if (!c || c->suppressed()) continue;
        const float m = c->magnitude();
        // With several devices of one kind the strongest reading wins and the first keeps a tie.
        // The first control found is taken even at rest, so a resting binding can still name its
        // control.
        if (!best.control || m > best.magnitude) {
            best.control = c;
            best.magnitude = m;
            // A scalar goes into x with y at zero, so the rest of the class handles one value
            // type.
            best.value = c->type() == ControlType::Vector2 ? c->ReadVector2() : Vector2(c->ReadValue(), 0.f);
        }
    }
    // A control at rest has to read as exactly zero, or pass-through would report leftovers as
    // changes.
    if (best.magnitude <= 0.f) best.value = {0.f, 0.f};
    return best;
}

// Merges the parts that follow the composite. Parts with the same name combine by maximum, so W
// and UpArrow held together give an up of 1, not 2, and the strongest active part supplies the
// control.
InputAction::Candidate InputAction::EvaluateComposite(size_t index) const {
    const InputBinding& comp = bindings_[index];
    const bool isAxis = EqualNoCase(comp.path, "1DAxis");
    const bool is2D = EqualNoCase(comp.path, "2DVector");
    const bool analog = EqualNoCase(comp.mode, "Analog");
    // An empty mode means DigitalNormalized.
    const bool normalize = comp.mode.empty() || EqualNoCase(comp.mode, "DigitalNormalized");
    const float press = PressPoint();
    float up = 0, down = 0, left = 0, right = 0, neg = 0, pos = 0;
    Candidate out;
    float strongestPart = 0.f;
    for (size_t j = index + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
        Candidate part = ReadBinding(j);
        // Digital modes turn a part fully on at the press point: at 0.5, a reading of 0.6 becomes
        // 1 and 0.4 becomes 0.
        float v = analog ? part.magnitude : (part.magnitude >= press ? 1.f : 0.f);
        if (isAxis) v = part.magnitude;  // an axis keeps analog parts (triggers, wheel)
        const std::string& n = bindings_[j].name;
        if (EqualNoCase(n, "up")) up = std::max(up, v);
        else if (EqualNoCase(n, "down")) down = std::max(down, v);
        else if (EqualNoCase(n, "left")) left = std::max(left, v);
        else if (EqualNoCase(n, "right")) right = std::max(right, v);
        else if (EqualNoCase(n, "negative")) neg = std::max(neg, v);
        else if (EqualNoCase(n, "positive")) pos = std::max(pos, v);
        if (part.control && v > 0.f && part.magnitude > strongestPart) {
            strongestPart = part.magnitude;
            out.control = part.control;
        }
    }
    // A type other than these two leaves the result at rest, so it never actuates.
    if (is2D) {
        out.value = {right - left, up - down};
        const float len = glm::length(out.value);
        // Up and right together give (1, 1), which is cut to about (0.71, 0.71) so a diagonal is
        // no faster than a straight direction. The threshold avoids dividing by zero when opposite
        // parts cancel.
        if (normalize && len > 1e-6f) out.value /= len;
        out.magnitude = glm::length(out.value);
    } else if (isAxis) {
        out.value = {pos - neg, 0.f};
        out.magnitude = std::fabs(out.value.x);
    }
    if (out.magnitude <= 0.f) out.control = nullptr;
    return out;
}

InputAction::Candidate InputAction::EvaluateBinding(size_t index) const {
    const InputBinding& b = bindings_[index];
    if (b.isComposite) return EvaluateComposite(index);
    return ReadBinding(index);
}

// --- Phases -------------------------------------------------------------------------------

void InputAction::Fire(InputActionPhase phase, const InputControl* control, Vector2 value) {
    // Set before the events, so a handler that looks at the action sees the phase it is being told
    // about.
    phase_ = phase;
    const double now = Time::realtimeSinceStartup;
    // Also set ahead of the events, so WasPerformedThisFrame is already true inside the handlers.
    if (phase == InputActionPhase::Performed) performedFrame_ = Time::frameCount;
    CallbackContext ctx;
    ctx.action = this;
    ctx.control = control;
    ctx.phase = phase;
    ctx.time = now;
    ctx.startTime = startTime_;
    ctx.value = value;
    ctx.isVector = IsVector();
    // A local copy, since the member goes away if a handler destroys the action.
    std::shared_ptr<bool> alive = alive_;
    InputActionChange change = InputActionChange::ActionPerformed;
    const Event<const CallbackContext&>* ev = &performed;
    if (phase == InputActionPhase::Started) {
        ev = &started;
        change = InputActionChange::ActionStarted;
    } else if (phase == InputActionPhase::Canceled) {
        ev = &canceled;
        change = InputActionChange::ActionCanceled;
    }
    // While this is above zero Cancel queues instead of firing. The early returns below skip the
    // decrement because the counter died with the action.
    ++firing_;
    ev->Raise(ctx);
    if (!*alive) return;
    // Listeners hear a phase in a fixed order: the event for that phase, then onAnyPhase, then the
    // system-wide change event.
    onAnyPhase.Raise(ctx);
    if (!*alive) return;
    if (InputSystem* sys = InputSystem::TryGet()) sys->onActionChange.Raise(*this, change);
    if (!*alive) return;
    --firing_;
    // A handler that disabled or rebound the action: everyone heard this phase, now the cancel.
    if (firing_ == 0 && pendingCancel_) {
        // Cleared before the nested Fire, which would otherwise find it still set at depth zero
        // and fire again. If a performed handler calls Disable, the remaining listeners first hear
        // performed, then this canceled.
        pendingCancel_ = false;
        Fire(InputActionPhase::Canceled, pendingControl_, {0.f, 0.f});
        // A canceled handler may have enabled the action again, in which case the newer phase must
        // stand.
        if (*alive && phase_ == InputActionPhase::Canceled)
            phase_ = enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled;
    }
}

void InputAction::Cancel(const InputControl* control) {
    // A handler is running, so the cancel waits until every listener has heard the current phase.
    // The caller carries on and may clear its state meanwhile, which is why the control is stored.
    if (firing_ > 0) {
        pendingCancel_ = true;
        pendingControl_ = control;
        return;
    }
    std::shared_ptr<bool> alive = alive_;
    const int epoch = epoch_;
    Fire(InputActionPhase::Canceled, control, {0.f, 0.f});
    // A handler that disabled, enabled or rebound the action has already set the phase, so it is
    // left alone.
    if (!*alive || epoch != epoch_) return;
    if (phase_ == InputActionPhase::Canceled)
        phase_ = enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled;
}

void InputAction::Evaluate() {
    if (!enabled_) return;
    InputSystem* sys = InputSystem::TryGet();
    if (!sys) return;
    const float press = sys->settings().pressPoint;
    const float release = sys->releasePoint();
    const long frame = Time::frameCount;
    const int epoch = epoch_;
    std::shared_ptr<bool> alive = alive_;
    // True once a handler has made this pass's readings or state outdated; checked after callbacks
    // before members are touched again.
    auto gone = [&] { return !*alive || epoch != epoch_ || !enabled_; };

    // Pass-through indexes both lists by binding, so they must be as long as bindings_.
    if (lastValues_.size() != bindings_.size()) {
        lastValues_.resize(bindings_.size(), Vector2(0.f));
        lastControls_.resize(bindings_.size(), nullptr);
    }

    // Every top-level binding's reading, and the strongest one.
    struct Reading {
        size_t index;
        Candidate c;
    };
    std::vector<Reading> readings;
    Candidate best;
    int bestIndex = -1;
    const Candidate* current = nullptr;
    // All readings are taken before any handler runs, and the vector is filled before current
    // points into it, since growth would move its elements.
    for (size_t i = 0; i < bindings_.size(); i = NextTopLevel(i)) readings.push_back({i, EvaluateBinding(i)});
    for (const Reading& r : readings) {
        // Strictly greater, so the earliest binding wins a tie, and with everything at rest
        // bestIndex stays -1.
        if (r.c.magnitude > best.magnitude) {
            best = r.c;
            bestIndex = static_cast<int>(r.index);
        }
        if (static_cast<int>(r.index) == activeBinding_) current = &r.c;
    }
    // The control already driving the action keeps it on a tie, so two keys do not flap.
    if (current && current->magnitude > 0.f && current->magnitude >= best.magnitude) {
        best = *current;
        bestIndex = activeBinding_;
    }

    if (blockedUntilRelease_) {
        // Once the reading falls below the release point the block ends and this same pass goes on
        // normally.
        if (best.magnitude >= release) {
            // Pass-through still follows values; it only must not see the held press as new.
            if (type_ != InputActionType::PassThrough) return;
        } else {
            blockedUntilRelease_ = false;
        }
    }

    const bool wasPressed = pressed_;
    // Two thresholds stop a wavering trigger from pressing repeatedly. With press at 0.5 and
    // release at 0.4, a reading of 0.45 keeps a held button down but does not press a free one.
    pressed_ = wasPressed ? best.magnitude >= release : best.magnitude >= press;
    // Only pass-through gets here while blocked: its values still flow, but the old hold must not
    // count as a press.
    if (blockedUntilRelease_) pressed_ = false;
    if (!wasPressed && pressed_) pressedFrame_ = frame;
    if (wasPressed && !pressed_) releasedFrame_ = frame;

    // Kept for the cancel, since a composite at rest no longer names a control.
    const InputControl* previous = activeControl_;

    if (type_ == InputActionType::PassThrough) {
        for (const Reading& r : readings) {
            // Each binding reports its own changes, so two sticks moved in one frame fire
            // performed twice.
            if (r.c.value == lastValues_[r.index]) continue;
            // Stored before the event, so Disable called from a handler judges by the current
            // values.
            lastValues_[r.index] = r.c.value;
            if (r.c.control) lastControls_[r.index] = r.c.control;
            // When the keys of a composite are let go its reading has no control, so the last one
            // that drove it is reported with the zero value.
            const InputControl* ctl = r.c.control ? r.c.control : lastControls_[r.index];
            value_ = r.c.value;
            activeControl_ = ctl;
            activeBinding_ = static_cast<int>(r.index);
            startTime_ = Time::realtimeSinceStartup;
            Fire(InputActionPhase::Performed, ctl, r.c.value);
            if (gone()) return;
        }
        return;
    }

    if (type_ == InputActionType::Button) {
        value_ = best.value;
        if (!wasPressed && pressed_) {
            activeControl_ = best.control;
            activeBinding_ = bestIndex;
            startTime_ = Time::realtimeSinceStartup;
            Fire(InputActionPhase::Started, best.control, best.value);
            // A started handler that disables the action has already caused its cancel, so
            // performed must not follow.
            if (gone()) return;
            Fire(InputActionPhase::Performed, best.control, best.value);
        } else if (wasPressed && !pressed_) {
            Cancel(previous ? previous : best.control);
            if (gone()) return;
            // Cleared only after the check, because a handler may have enabled the action again
            // and given it new state.
            activeControl_ = nullptr;
            activeBinding_ = -1;
        } else if (pressed_ && best.control) {
            activeControl_ = best.control;  // another bound control took over; no new press
            activeBinding_ = bestIndex;
        }
        return;
    }

    // Value: any actuation starts it, every change performs, rest cancels.
    const bool ongoing = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // The press point plays no part here: a tilt of 0.1 is enough to start a Value action.
    if (best.magnitude > 0.f) {
        // Compared before value_ is overwritten, so a stick held still performs once and then
        // stays quiet.
        const bool changed = best.value != value_;
        // Stored before firing, so ReadValue inside a handler agrees with the value in its
        // context.
        value_ = best.value;
        activeControl_ = best.control;
        activeBinding_ = bestIndex;
        if (!ongoing) {
            startTime_ = Time::realtimeSinceStartup;
            Fire(InputActionPhase::Started, best.control, best.value);
            if (gone()) return;
            Fire(InputActionPhase::Performed, best.control, best.value);
        } else if (changed) {
            Fire(InputActionPhase::Performed, best.control, best.value);
        }
    } else if (ongoing) {
        // Zeroed first, so canceled handlers that poll the action read it at rest.
        value_ = {0.f, 0.f};
        Cancel(previous);
        if (gone()) return;
        activeControl_ = nullptr;
        activeBinding_ = -1;
    }
}

// Drops pointers to controls of a device that is going away. It must run while those controls
// still exist, since it asks each for its device. The phase is kept, so an action in progress can
// still be canceled by a later Evaluate, then without a control.
void InputAction::ForgetDevice(const InputDevice& device) {
    if (activeControl_ && &activeControl_->device() == &device) activeControl_ = nullptr;
    for (const InputControl*& c : lastControls_)
        if (c && &c->device() == &device) c = nullptr;
}

// --- Polls --------------------------------------------------------------------------------

bool InputAction::IsPressed() const { return enabled_ && pressed_; }
// Compares frame numbers, so the answer holds for the whole frame without needing a reset, but
// turns false as soon as the action is disabled.
bool InputAction::WasPressedThisFrame() const { return enabled_ && pressedFrame_ == Time::frameCount; }
bool InputAction::WasReleasedThisFrame() const { return enabled_ && releasedFrame_ == Time::frameCount; }
bool InputAction::WasPerformedThisFrame() const { return enabled_ && performedFrame_ == Time::frameCount; }

template <>
float InputAction::ReadValue<float>() const {
    if (!enabled_) return 0.f;
    return IsVector() ? glm::length(value_) : value_.x;
}

template <>
Vector2 InputAction::ReadValue<Vector2>() const {
    return enabled_ ? value_ : Vector2(0.f);
}

InputDevice* InputAction::activeDevice() const { return activeControl_ ? &activeControl_->device() : nullptr; }

// --- Overrides ----------------------------------------------------------------------------

void InputAction::BindingsChanged() {
    // The first top-level binding may have changed, and with it whether the action is a vector.
    vector_ = ComputeIsVector();
    layouts_ = 0;
    // Collects one bit per device kind, so kind 2 sets the value 4; paths that do not parse add
    // none.
    for (const InputBinding& b : bindings_)
        if (auto p = InputControlPath::Parse(b.effectivePath())) layouts_ |= 1u << static_cast<unsigned>(p->layout);
    if (enabled_) {
        // Ends an Evaluate further up the stack, whose readings are indexed by the old bindings.
        ++epoch_;
        std::shared_ptr<bool> alive = alive_;
        const int epoch = epoch_;
        const bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
        if (inProgress) Cancel(activeControl_);
        if (!*alive || epoch != epoch_ || !enabled_) return;
        // A control held during the change becomes the baseline, so except for Value actions a key
        // just chosen in a rebind does nothing until it is released.
        Rebase();
    }
    if (InputSystem* sys = InputSystem::TryGet())
        sys->onActionChange.Raise(*this, InputActionChange::BoundControlsChanged);
}

void InputAction::ApplyBindingOverride(int bindingIndex, std::string path) {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) {
        Debug::LogError("Input action " + fullName() + " has no binding " + std::to_string(bindingIndex));
        return;
    }
    if (bindings_[bindingIndex].isComposite) {
        Debug::LogError("Input action " + fullName() +
                        ": a composite binding cannot be overridden; override its parts");
        return;
    }
    // Setting the same override again must not cancel an action in progress or send a change
    // notice.
    if (bindings_[bindingIndex].overridePath == path) return;
    bindings_[bindingIndex].overridePath = std::move(path);
    BindingsChanged();
}

// Empty filters match everything. pathMatch is compared with the binding's own path and not its
// override, so the same call keeps matching after earlier overrides. All edits end in one
// BindingsChanged, so an action in progress is canceled once at most.
void InputAction::ApplyBindingOverride(std::string path, std::string_view group, std::string_view pathMatch) {
    bool changed = false;
    for (InputBinding& b : bindings_) {
        if (b.isComposite) continue;
        if (!group.empty() && !b.InGroup(group)) continue;
        if (!pathMatch.empty() && !EqualNoCase(b.path, pathMatch)) continue;
        if (b.overridePath == path) continue;
        b.overridePath = path;
        changed = true;
    }
    if (changed) BindingsChanged();
}

void InputAction::RemoveBindingOverride(int bindingIndex) {
    // Unlike applying an override, removing one at a bad index is silently ignored.
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) return;
    if (bindings_[bindingIndex].overridePath.empty()) return;
    bindings_[bindingIndex].overridePath.clear();
    BindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
    bool changed = false;
    for (InputBinding& b : bindings_) {
        changed = changed || !b.overridePath.empty();
        b.overridePath.clear();
    }
    if (changed) BindingsChanged();
}

void InputAction::RemoveBindingOverrides(std::string_view group) {
    bool changed = false;
    for (InputBinding& b : bindings_) {
        if (!b.InGroup(group) || b.overridePath.empty()) continue;
        b.overridePath.clear();
        changed = true;
    }
    if (changed) BindingsChanged();
}

// Compares the path in effect, overrides included. Composites are skipped but their parts are not,
// so a found index can be given an override.
int InputAction::GetBindingIndex(std::string_view group, std::string_view path) const {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        if (b.isComposite) continue;
        if (!group.empty() && !b.InGroup(group)) continue;
        if (!path.empty() && !EqualNoCase(b.effectivePath(), path)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

int InputAction::GetBindingIndexForControl(const InputControl& control) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (!bindings_[i].isComposite && InputControlPath::Matches(bindings_[i].effectivePath(), control))
            return static_cast<int>(i);
    return -1;
}

int InputAction::FindBindingById(std::string_view id) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].id == id) return static_cast<int>(i);
    return -1;
}

// --- Display strings ----------------------------------------------------------------------

namespace {

// Lists the parts in a fixed order, whatever order they were added in: a 2DVector bound to W, S, A
// and D reads up, left, down, right, that is "W/A/S/D".
std::string CompositeString(const std::vector<InputBinding>& bindings, size_t index, std::string_view group,
                            GamepadStyle style) {
    const InputBinding& comp = bindings[index];
    std::vector<std::string> order;
    if (EqualNoCase(comp.path, "2DVector")) order = {"up", "left", "down", "right"};
    else if (EqualNoCase(comp.path, "1DAxis")) order = {"negative", "positive"};
    std::string out;
    // Only the first part of that name in the group is shown, so arrow keys added after letters as
    // second parts do not appear.
    auto part = [&](std::string_view name) -> std::string {
        for (size_t j = index + 1; j < bindings.size() && bindings[j].isPartOfComposite; ++j) {
            const InputBinding& b = bindings[j];
            if (!EqualNoCase(b.name, name)) continue;
            if (!group.empty() && !b.InGroup(group)) continue;
            return InputControlPath::ToHumanReadableString(b.effectivePath(), style);
        }
        return "";
    };
    if (order.empty()) {
        // A composite of a kind without a format: its parts in order.
        for (size_t j = index + 1; j < bindings.size() && bindings[j].isPartOfComposite; ++j) {
            if (!group.empty() && !bindings[j].InGroup(group)) continue;
            std::string s = InputControlPath::ToHumanReadableString(bindings[j].effectivePath(), style);
            // Skipped before the separator is added, so a part without text leaves no stray slash.
            if (s.empty()) continue;
            if (!out.empty()) out += "/";
            out += s;
        }
        return out;
    }
    for (const std::string& name : order) {
        std::string s = part(name);
        if (s.empty()) continue;
        if (!out.empty()) out += "/";
        out += s;
    }
    return out;
}

}  // namespace

std::string InputAction::GetBindingDisplayString(int bindingIndex) const {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) return "";
    const GamepadStyle style = DisplayStyle();
    // The group is left empty, so parts of every group are considered.
    if (bindings_[bindingIndex].isComposite) return CompositeString(bindings_, bindingIndex, {}, style);
    return InputControlPath::ToHumanReadableString(bindings_[bindingIndex].effectivePath(), style);
}

std::string InputAction::GetBindingDisplayString(std::string_view group) const {
    const GamepadStyle style = DisplayStyle();
    std::string out;
    // Steps by top-level binding, since a composite's text already covers its parts. Pieces are
    // joined as in "Space | A".
    for (size_t i = 0; i < bindings_.size(); i = NextTopLevel(i)) {
        const InputBinding& b = bindings_[i];
        std::string s;
        if (b.isComposite) s = CompositeString(bindings_, i, group, style);
        else if (group.empty() || b.InGroup(group))
            s = InputControlPath::ToHumanReadableString(b.effectivePath(), style);
        if (s.empty()) continue;
        if (!out.empty()) out += " | ";
        out += s;
    }
    return out;
}

std::shared_ptr<InputActionRebindingOperation> InputAction::PerformInteractiveRebinding(int bindingIndex) {
    // A negative index asks for the first suitable binding; if there is none, -1 is passed on to
    // the operation.
    if (bindingIndex < 0) bindingIndex = GetBindingIndex();
    return std::make_shared<InputActionRebindingOperation>(*this, bindingIndex);
}

}  // namespace engine
