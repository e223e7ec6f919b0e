#pragma once
// Interactive rebinding: once started, the next button pressed on a real device becomes the
// override of one binding of an action. A press of a "canceling" control ends it without a
// change. The press that ends the operation is hidden from actions until it is released.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputAction;
class InputControl;

class InputActionRebindingOperation : public std::enable_shared_from_this<InputActionRebindingOperation> {
public:
    using Callback = std::function<void(InputActionRebindingOperation&)>;

    InputActionRebindingOperation(InputAction& action, int bindingIndex);
    ~InputActionRebindingOperation();
    InputActionRebindingOperation(const InputActionRebindingOperation&) = delete;
    InputActionRebindingOperation& operator=(const InputActionRebindingOperation&) = delete;

    /// Controls whose path is `path` are never taken ("<Mouse>/leftButton").
    InputActionRebindingOperation& WithControlsExcluding(std::string path);
    /// Only controls matching one of these are taken: a layout ("<Keyboard>") or a path.
    InputActionRebindingOperation& WithControlsHavingToMatchPath(std::string path);
    /// A press of `path` cancels the operation ("<Keyboard>/escape").
    InputActionRebindingOperation& WithCancelingThrough(std::string path);
    InputActionRebindingOperation& OnComplete(Callback fn);
    InputActionRebindingOperation& OnCancel(Callback fn);
    /// Starts waiting (the world's input system delivers the presses).
    InputActionRebindingOperation& Start();
    /// Ends the wait without a change.
    void Cancel();

    bool started() const { return started_; }
    bool completed() const { return completed_; }
    bool canceled() const { return canceled_; }
    /// The action, or null once it is gone.
    InputAction* action() const;
    int bindingIndex() const { return bindingIndex_; }
    /// Path of the control that was taken ("<Keyboard>/q"); empty until completed.
    const std::string& selectedPath() const { return selectedPath_; }

private:
    friend class InputSystem;
    /// Offered every press while waiting; true when the press was used (taken or canceled).
    bool Offer(const InputControl& control);
    bool Accepts(const InputControl& control) const;
    void Finish(bool complete);

    InputAction* action_;
    std::weak_ptr<bool> actionAlive_;
    int bindingIndex_;
    std::vector<std::string> excluding_;
    std::vector<std::string> matching_;
    std::vector<std::string> canceling_;
    Callback onComplete_;
    Callback onCancel_;
    bool started_ = false;
    bool completed_ = false;
    bool canceled_ = false;
    std::string selectedPath_;
};

}  // namespace engine
