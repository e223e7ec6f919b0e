#pragma once
// A named action with bindings. While enabled it turns changes of its bound controls into
// phases (started, performed, canceled) with callbacks that say which control and device
// acted, and it answers per-frame polls. Actions are evaluated in the world's input step.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputActionMap;
class InputActionRebindingOperation;
class InputControl;
class InputDevice;

class InputAction {
public:
    /// What a phase callback receives. `control` is valid during the callback only.
    struct CallbackContext {
        InputAction* action = nullptr;
        const InputControl* control = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        /// Real time of the change and of the start of the interaction.
        double time = 0.0;
        double startTime = 0.0;
        Vector2 value{0.f, 0.f};
        bool isVector = false;

        bool started() const { return phase == InputActionPhase::Started; }
        bool performed() const { return phase == InputActionPhase::Performed; }
        bool canceled() const { return phase == InputActionPhase::Canceled; }
        double duration() const { return time - startTime; }
        /// float or Vector2. A float read of a two-axis value gives its length.
        template <class T>
        T ReadValue() const;
        bool ReadValueAsButton() const;
        /// The device that sent the change; null only when the action was disabled by code.
        InputDevice* device() const;
        /// Keyboard, Mouse, Gamepad or Touchscreen (on-screen controls report Touchscreen).
        DeviceKind deviceClass() const;
    };

    explicit InputAction(std::string name, InputActionType type = InputActionType::Button,
                         std::string expectedControlType = "");
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    /// "Map/Action", or the name alone outside a map.
    std::string fullName() const;
    InputActionType type() const { return type_; }
    /// "Button", "Axis" or "Vector2"; decides what ReadValue gives.
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap* actionMap() const { return map_; }

    // --- Bindings ----------------------------------------------------------------------
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    /// Adds a binding to a control path; returns its index.
    int AddBinding(std::string path, std::string groups = "", std::string id = "");
    /// Adds a composite ("2DVector", "1DAxis"); add its parts right after with AddCompositePart.
    int AddComposite(std::string type, std::string name = "", std::string mode = "");
    int AddCompositePart(std::string partName, std::string path, std::string groups = "", std::string id = "");

    // --- Enabling -----------------------------------------------------------------------
    void Enable();
    /// Cancels an interaction in progress, then stops reacting.
    void Disable();
    bool enabled() const { return enabled_; }

    // --- State and polls ----------------------------------------------------------------
    InputActionPhase phase() const { return phase_; }
    /// Actuated past the press point (any action type).
    bool IsPressed() const;
    /// Went past the press point at some moment of this frame.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    /// Same as WasPerformedThisFrame.
    bool triggered() const { return WasPerformedThisFrame(); }
    /// float or Vector2; zero while disabled or at rest.
    template <class T>
    T ReadValue() const;
    /// The control driving the action now (null at rest).
    const InputControl* activeControl() const { return activeControl_; }
    InputDevice* activeDevice() const;

    // --- Callbacks ----------------------------------------------------------------------
    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;
    /// Every callback of the three, in one (for handlers that look at the phase themselves).
    Event<const CallbackContext&> onAnyPhase;

    // --- Overrides ----------------------------------------------------------------------
    /// Replaces the path of binding `bindingIndex` (not a composite).
    void ApplyBindingOverride(int bindingIndex, std::string path);
    /// Replaces the path of every binding in `group` (any group when empty) whose path is
    /// `pathMatch` (any path when empty).
    void ApplyBindingOverride(std::string path, std::string_view group, std::string_view pathMatch = {});
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();
    /// Removes the overrides of the bindings that belong to `group` (a control scheme).
    void RemoveBindingOverrides(std::string_view group);
    /// Index of the first binding in `group` (any when empty) with effective path `path`
    /// (any when empty) that is not a composite; -1 when none.
    int GetBindingIndex(std::string_view group = {}, std::string_view path = {}) const;
    /// Index of the first binding whose effective path names `control`; -1 when none.
    int GetBindingIndexForControl(const InputControl& control) const;
    bool IsBoundTo(const InputControl& control) const { return GetBindingIndexForControl(control) >= 0; }
    /// Index of the binding with id `id`; -1 when none.
    int FindBindingById(std::string_view id) const;

    // --- Display strings ----------------------------------------------------------------
    /// The whole action: each binding in `group` (all when empty), composites as "W/A/S/D",
    /// joined by " | ".
    std::string GetBindingDisplayString(std::string_view group = {}) const;
    /// One binding; a composite gives its parts joined as the composite shows them.
    std::string GetBindingDisplayString(int bindingIndex) const;

    /// An operation that waits for the next button pressed and binds it to `bindingIndex`
    /// (the first binding that is not a composite when -1). Call Start() on it.
    std::shared_ptr<InputActionRebindingOperation> PerformInteractiveRebinding(int bindingIndex = -1);

private:
    friend class InputActionMap;
    friend class InputSystem;
    friend class InputActionRebindingOperation;

    struct Candidate {
        float magnitude = 0.f;
        Vector2 value{0.f, 0.f};
        const InputControl* control = nullptr;
    };

    /// Reads the bound controls and moves through the phases (the input system calls it).
    void Evaluate();
    void BindingsChanged();
    /// Controls of a device that goes away must not be kept.
    void ForgetDevice(const InputDevice& device);
    Candidate EvaluateBinding(size_t index) const;
    Candidate EvaluateComposite(size_t index) const;
    /// Reads binding `index` (a plain binding or a composite part) on every device of its layout.
    Candidate ReadBinding(size_t index) const;
    bool IsVector() const { return vector_; }
    bool ComputeIsVector() const;
    bool ReadsLayout(DeviceKind kind) const { return (layouts_ >> static_cast<unsigned>(kind)) & 1u; }
    /// Takes the controls' current state as the starting point without raising anything.
    void Rebase();
    void Fire(InputActionPhase phase, const InputControl* control, Vector2 value);
    void Cancel(const InputControl* control);
    int NextTopLevel(size_t index) const;

    std::string name_;
    InputActionType type_;
    std::string expectedControlType_;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    bool vector_ = false;
    /// Bit per DeviceKind the bindings read, so an event of another device skips the action.
    unsigned layouts_ = 0;
    // Parsed effective paths, redone when a path changes.
    struct Resolved {
        std::string path;
        bool ok = false;
        DeviceKind layout = DeviceKind::Keyboard;
        std::string control;  // lower case
    };
    mutable std::vector<Resolved> resolved_;

    bool enabled_ = false;
    bool initialCheck_ = false;
    /// A control that was held when the action was enabled or rebound does not trigger it.
    bool blockedUntilRelease_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    const InputControl* activeControl_ = nullptr;
    int activeBinding_ = -1;
    Vector2 value_{0.f, 0.f};
    bool pressed_ = false;
    long pressedFrame_ = -1;
    long releasedFrame_ = -1;
    long performedFrame_ = -1;
    double startTime_ = 0.0;
    /// Bumped by Enable, Disable and binding changes: a callback that did one ends the evaluation.
    int epoch_ = 0;
    // A cancel asked for while a phase's callbacks run waits until they have all run.
    int firing_ = 0;
    bool pendingCancel_ = false;
    const InputControl* pendingControl_ = nullptr;
    // Pass-through: last value and control per top-level binding.
    std::vector<Vector2> lastValues_;
    std::vector<const InputControl*> lastControls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
float InputAction::CallbackContext::ReadValue<float>() const;
template <>
Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const;
template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;

}  // namespace engine
