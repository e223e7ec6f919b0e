/*
 * Runs one interactive rebinding: it is set up by chained calls, registered with the input system
 * by Start, and then offered controls until one is accepted or cancels it. Three flags hold the
 * state, and Offer and Cancel act only while it is started and neither completed nor canceled.
 * Both endings that run a callback go through Finish.
 */
#include "engine/input/InputActionRebindingOperation.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputActionRebindingOperation::InputActionRebindingOperation(InputAction& action, int bindingIndex)
    : action_(&action), actionAlive_(action.alive_), bindingIndex_(bindingIndex) {}

InputActionRebindingOperation::~InputActionRebindingOperation() = default;

InputAction* InputActionRebindingOperation::action() const {
    // action_ is a raw pointer, so it is handed out only while the action's shared flag still
    // exists and is true; other methods reach the action through here.
    auto alive = actionAlive_.lock();
    return alive && *alive ? action_ : nullptr;
}

InputActionRebindingOperation& InputActionRebindingOperation::WithControlsExcluding(std::string path) {
    excluding_.push_back(std::move(path));
    return *this;
}

InputActionRebindingOperation& InputActionRebindingOperation::WithControlsHavingToMatchPath(std::string path) {
    matching_.push_back(std::move(path));
    return *this;
}

InputActionRebindingOperation& InputActionRebindingOperation::WithCancelingThrough(std::string path) {
    canceling_.push_back(std::move(path));
    return *this;
}

InputActionRebindingOperation& InputActionRebindingOperation::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}

InputActionRebindingOperation& InputActionRebindingOperation::OnCancel(Callback fn) {
    onCancel_ = std::move(fn);
    return *this;
}

InputActionRebindingOperation& InputActionRebindingOperation::Start() {
    // A second Start while running changes nothing, but a finished operation may be started again.
    if (started_ && !completed_ && !canceled_) return *this;
    InputAction* a = action();
    if (!a || bindingIndex_ < 0 || bindingIndex_ >= static_cast<int>(a->bindings().size()) ||
        a->bindings()[bindingIndex_].isComposite) {
        Debug::LogError("Interactive rebinding needs an action and a binding that is not a composite");
        // A refused start ends as canceled without running the cancel callback.
        canceled_ = true;
        return *this;
    }
    // The input system is given a shared pointer, so the operation must already be owned by one.
    auto self = weak_from_this().lock();
    if (!self) {
        Debug::LogError("Interactive rebinding must be made by InputAction::PerformInteractiveRebinding");
        canceled_ = true;
        return *this;
    }
    started_ = true;
    completed_ = canceled_ = false;
    selectedPath_.clear();
    InputSystem::Get().AddRebinding(self);
    return *this;
}

void InputActionRebindingOperation::Cancel() {
    if (!started_ || completed_ || canceled_) return;
    Finish(false);
}

bool InputActionRebindingOperation::Accepts(const InputControl& control) const {
    if (!control.isButton() || control.synthetic() || control.device().onScreen()) return false;
    // Exclusions are tested first and win over a matching path.
    for (const std::string& p : excluding_)
        if (InputControlPath::Matches(p, control)) return false;
    if (matching_.empty()) return true;
    for (const std::string& p : matching_) {
        // "<Keyboard>" alone matches every control of that layout.
        if (p == std::string("<") + InputDevice::LayoutName(control.device().kind()) + ">") return true;
        if (InputControlPath::Matches(p, control)) return true;
    }
    return false;
}

bool InputActionRebindingOperation::Offer(const InputControl& control) {
    if (!started_ || completed_ || canceled_) return false;
    // The action is gone: end quietly, with no callback, and leave the control unused.
    if (!action()) {
        canceled_ = true;
        return false;
    }
    // Tested before Accepts, so a control can cancel even when it is excluded or is not a button.
    for (const std::string& p : canceling_) {
        if (InputControlPath::Matches(p, control)) {
            Finish(false);
            return true;
        }
    }
    if (!Accepts(control)) return false;
    // Must be set before Finish, which applies it as the override.
    selectedPath_ = control.path();
    Finish(true);
    return true;
}

void InputActionRebindingOperation::Finish(bool complete) {
    auto self = weak_from_this().lock();  // a callback may drop the last outside reference
    if (complete) {
        // The flag is set before the callback, so a Cancel call from inside it does nothing; the
        // override is also in place by then.
        completed_ = true;
        if (InputAction* a = action()) a->ApplyBindingOverride(bindingIndex_, selectedPath_);
        if (onComplete_) onComplete_(*this);
    } else {
        canceled_ = true;
        if (onCancel_) onCancel_(*this);
    }
}

}  // namespace engine
