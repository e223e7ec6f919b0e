/*
 * Runs the input step: queued events wait for OnInput, which first returns per-frame values to
 * rest and then applies the events one by one. An applied event writes into its device and is
 * committed at once, which turns values into presses and releases, offers button presses to
 * rebindings, raises notices and evaluates the actions that read the device's layout. Adding a
 * device takes effect immediately, while removal goes through the queue and keeps its place among
 * the events. Handlers run in the middle of these steps, so devices and actions are looked up
 * again afterwards.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionRebindingOperation.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {

InputSystem::InputSystem() {
    keyboard_ = &static_cast<Keyboard&>(Add(std::make_unique<Keyboard>()));
    mouse_ = &static_cast<Mouse&>(Add(std::make_unique<Mouse>()));
    touchscreen_ = &static_cast<Touchscreen&>(Add(std::make_unique<Touchscreen>()));
}

InputSystem::~InputSystem() {
    // Action assets can outlive the world's systems; leave them quietly disabled.
    for (InputAction* a : enabled_) {
        a->enabled_ = false;
        a->phase_ = InputActionPhase::Disabled;
        a->activeControl_ = nullptr;
        a->lastControls_.clear();
    }
}

InputSystem& InputSystem::Get() { return World::Current().GetSystem<InputSystem>(); }

InputSystem* InputSystem::TryGet() {
    World* w = World::TryCurrent();
    return w ? w->FindSystem<InputSystem>() : nullptr;
}

// --- Devices ------------------------------------------------------------------------------

InputDevice& InputSystem::Add(std::unique_ptr<InputDevice> device) {
    device->deviceId_ = nextDeviceId_++;
    InputDevice& ref = *device;
    devices_.push_back(std::move(device));
    onDeviceChange.Raise(ref, InputDeviceChange::Added);
    return ref;
}

std::vector<InputDevice*> InputSystem::devices() const {
    std::vector<InputDevice*> out;
    out.reserve(devices_.size());
    for (const auto& d : devices_) out.push_back(d.get());
    return out;
}

InputDevice* InputSystem::FindDevice(int deviceId) const {
    for (const auto& d : devices_)
        if (d->deviceId() == deviceId) return d.get();
    return nullptr;
}

InputDevice* InputSystem::FindDeviceByExternalId(DeviceKind kind, int externalId) const {
    // On-screen devices are passed over, since they carry the default external id -1 and would
    // match a search for it.
    for (const auto& d : devices_)
        if (d->kind() == kind && !d->onScreen() && d->externalId() == externalId) return d.get();
    return nullptr;
}

Gamepad& InputSystem::AddGamepad(GamepadStyle style, int externalId, std::string name) {
    auto pad = std::make_unique<Gamepad>(style, std::move(name));
    pad->externalId_ = externalId;
    Gamepad& ref = *pad;
    Add(std::move(pad));
    currentGamepad_ = &ref;
    return ref;
}

void InputSystem::RemoveDevice(InputDevice& device) {
    if (&device == keyboard_ || &device == mouse_ || &device == touchscreen_) {
        Debug::LogError("The keyboard, the mouse and the touchscreen stay connected");
        return;
    }
    InputEvent e;
    e.kind = InputEvent::Kind::Remove;
    e.deviceId = device.deviceId();
    QueueEvent(std::move(e));
}

InputDevice& InputSystem::OnScreenDevice(DeviceKind layout) {
    const int i = static_cast<int>(layout);
    if (layout == DeviceKind::Touchscreen) {
        Debug::LogError("On-screen controls imitate a keyboard, a mouse or a gamepad, not a touchscreen");
        return *touchscreen_;
    }
    // Made on first use and then shared by all paths of the layout; Remove clears the slot, so a
    // later request builds a new one.
    if (!onScreen_[i]) {
        std::unique_ptr<InputDevice> d;
        if (layout == DeviceKind::Keyboard) d = std::make_unique<Keyboard>(true);
        else if (layout == DeviceKind::Mouse) d = std::make_unique<Mouse>(true);
        else d = std::make_unique<Gamepad>(GamepadStyle::Generic, "OnScreenGamepad", true);
        onScreen_[i] = &Add(std::move(d));
    }
    return *onScreen_[i];
}

GamepadStyle InputSystem::displayStyle() const {
    return currentGamepad_ ? currentGamepad_->style() : GamepadStyle::Generic;
}

// Takes the device down while it is still alive for listeners: release, detach from actions,
// notify, then erase and destroy. A second Remove for the same id finds nothing and does nothing.
void InputSystem::Remove(int deviceId) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->deviceId() == deviceId; });
    if (it == devices_.end()) return;
    InputDevice& device = **it;
    // Release what it holds first, so the actions it drives are canceled.
    device.ResetState();
    Commit(device, false);
    for (InputAction* a : enabled_) a->ForgetDevice(device);
    std::erase_if(pressedThisFrame_, [&](const InputControl* c) { return &c->device() == &device; });
    onDeviceChange.Raise(device, InputDeviceChange::Removed);
    for (InputDevice*& s : onScreen_)
        if (s == &device) s = nullptr;
    // Searched again because a handler may have added a device, and growing devices_ invalidates
    // the first iterator.
    it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->deviceId() == deviceId; });
    if (it == devices_.end()) return;
    std::unique_ptr<InputDevice> dying = std::move(*it);
    devices_.erase(it);
    if (currentGamepad_ == dying.get()) {
        currentGamepad_ = nullptr;
        // There is no early exit, so the last one added among the remaining gamepads becomes
        // current.
        for (const auto& d : devices_)
            if (d->kind() == DeviceKind::Gamepad && !d->onScreen()) currentGamepad_ = static_cast<Gamepad*>(d.get());
    }
}

// --- Frame --------------------------------------------------------------------------------

void InputSystem::QueueEvent(InputEvent e) { queue_.push_back(std::move(e)); }

// BeginFrame runs before the first commit, and evaluating all actions next lets them see per-frame
// deltas back at zero even when no event arrives. The pressed and released lists of this pass are
// dropped, so it raises no press notices.
void InputSystem::OnInput() {
    frame_ = Time::frameCount;
    pressedThisFrame_.clear();
    for (const auto& d : devices_) d->BeginFrame();
    for (InputDevice* d : devices()) {
        std::vector<InputControl*> pressed, released;
        d->Commit(frame_, settings_.pressPoint, releasePoint(), pressed, released);
    }
    EvaluateActions();

    // Ends of touches that began last frame go first, then this frame's events in order.
    std::vector<InputEvent> events;
    // Swapped out so that Apply can put this frame's own deferred ends into an empty list for the
    // next one.
    events.swap(deferred_);
    for (InputEvent& e : queue_) events.push_back(std::move(e));
    // Emptied before anything is applied, so events queued by handlers wait for the next step.
    queue_.clear();
    for (const InputEvent& e : events) Apply(e);
}

void InputSystem::Apply(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Remove) {
        Remove(e.deviceId);
        return;
    }
    InputDevice* d = FindDevice(e.deviceId);
    if (!d) return;
    bool actuated = false;
    switch (e.kind) {
        case InputEvent::Kind::Set:
        case InputEvent::Kind::Add: {
            InputControl* c = d->FindControl(e.control);
            if (!c) {
                Debug::LogWarning("Input event for unknown control '" + e.control + "' of " + d->name());
                return;
            }
            const Vector2 v = e.kind == InputEvent::Kind::Add ? c->ReadVector2() + e.value : e.value;
            d->SetValue(*c, v);
            // A pointer that only moves to a place is not an actuation; movement and pushes are.
            if (e.kind == InputEvent::Kind::Add) actuated = e.value != Vector2(0.f);
            else if (c->type() != ControlType::Vector2 || c->name() != "position")
                actuated = glm::length(e.value) >= settings_.pressPoint;
            break;
        }
        case InputEvent::Kind::MoveTo:
        case InputEvent::Kind::MoveBy:
        case InputEvent::Kind::Motion: {
            if (d->kind() != DeviceKind::Mouse) return;
            Mouse& m = static_cast<Mouse&>(*d);
            const Vector2 from = m.position().ReadVector2();
            // From (100, 50), MoveTo (130, 50) gives a move of (30, 0), and MoveBy (5, 0) ends at
            // (105, 50). Motion takes both numbers from the event, so its delta need not equal the
            // change of position.
            Vector2 to = e.value, moved = e.value - from;
            if (e.kind == InputEvent::Kind::MoveBy) {
                to = from + e.value;
                moved = e.value;
            } else if (e.kind == InputEvent::Kind::Motion) {
                moved = e.delta;
            }
            d->SetValue(*d->FindControl("position"), to);
            d->SetValue(*d->FindControl("delta"), m.delta().ReadVector2() + moved);
            actuated = moved != Vector2(0.f) || to != from;
            break;
        }
        case InputEvent::Kind::TouchDown:
            if (d != touchscreen_) return;
            touchscreen_->Down(e.finger, e.value, Time::realtimeSinceStartup);
            actuated = true;
            break;
        case InputEvent::Kind::TouchMove:
            if (d != touchscreen_) return;
            touchscreen_->Move(e.finger, e.value);
            break;
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel:
            if (d != touchscreen_) return;
            // A touch that begins and ends in frame 10 is ended first thing in frame 11; nothing
            // is committed for this event now.
            if (touchscreen_->BeganThisFrame(e.finger)) {
                deferred_.push_back(e);  // let the frame see Began; the end comes next frame
                return;
            }
            if (!touchscreen_->Up(e.finger, e.value, e.kind == InputEvent::Kind::TouchCancel)) return;
            break;
        case InputEvent::Kind::Reset: d->ResetState(); break;
        case InputEvent::Kind::Remove: break;
    }
    Commit(*d, actuated);
}

// Carries a written device through its consequences in a fixed order: current gamepad, rebindings
// and button notices, actuation notice, then actions. The gamepad comes first so that handlers
// read the right display style, and actions last so that a press taken by a rebinding is already
// suppressed for them.
void InputSystem::Commit(InputDevice& device, bool actuated) {
    std::vector<InputControl*> pressed, released;
    device.Commit(Time::frameCount, settings_.pressPoint, releasePoint(), pressed, released);
    if (device.kind() == DeviceKind::Gamepad && !device.onScreen() && (actuated || !pressed.empty()))
        currentGamepad_ = static_cast<Gamepad*>(&device);
    // Copied now because the device may be gone after a handler has run, and then it can only be
    // checked by id.
    const int id = device.deviceId();
    for (InputControl* c : pressed) {
        if (!c->isButton() || c->synthetic() || device.onScreen()) continue;
        if (OfferToRebindings(*c)) {
            c->suppressed_ = true;
            continue;
        }
        pressedThisFrame_.push_back(c);
        onAnyButtonPress.Raise(*c);
        if (!FindDevice(id)) return;
    }
    if (actuated || !pressed.empty()) {
        onDeviceActuated.Raise(device);
        if (!FindDevice(id)) return;
    }
    EvaluateActions(&device);
}

void InputSystem::EvaluateActions(const InputDevice* changed) {
    // A copy, because callbacks may enable or disable actions while the loop runs; one enabled
    // meanwhile waits for the next evaluation.
    const std::vector<InputAction*> snapshot = enabled_;
    for (InputAction* a : snapshot) {
        if (changed && !a->ReadsLayout(changed->kind())) continue;
        if (enabledSet_.count(a)) a->Evaluate();
    }
}

bool InputSystem::AnyButtonPressedThisFrame(const InputAction* except) const {
    // Before this frame's OnInput the list still holds the last step's presses, which must not
    // count.
    if (frame_ != Time::frameCount) return false;
    for (const InputControl* c : pressedThisFrame_)
        if (!except || !except->IsBoundTo(*c)) return true;
    return false;
}

// --- Actions and rebinding ----------------------------------------------------------------

void InputSystem::RegisterEnabled(InputAction* action) {
    // The set turns away duplicates and the vector keeps the order of enabling, which is the order
    // of evaluation; both must change together.
    if (!enabledSet_.insert(action).second) return;
    enabled_.push_back(action);
}

void InputSystem::UnregisterEnabled(InputAction* action) {
    if (!enabledSet_.erase(action)) return;
    std::erase(enabled_, action);
}

void InputSystem::AddRebinding(const std::shared_ptr<InputActionRebindingOperation>& op) {
    rebindings_.push_back(op);
}

bool InputSystem::OfferToRebindings(InputControl& control) {
    // Finished operations are pruned only when a button is offered. One that is not started by
    // then is dropped too and would have to be added again.
    std::erase_if(rebindings_, [](const auto& w) {
        auto op = w.lock();
        return !op || op->completed() || op->canceled() || !op->started();
    });
    const auto snapshot = rebindings_;
    for (const auto& w : snapshot) {
        auto op = w.lock();
        // The first to accept ends the search, and states are checked again because an earlier
        // offer may have changed them.
        if (op && op->started() && !op->completed() && !op->canceled() && op->Offer(control)) return true;
    }
    return false;
}

}  // namespace engine
