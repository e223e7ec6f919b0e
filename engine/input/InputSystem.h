#pragma once
// The world's input: the devices, the queue of events fed by SDL or by tests (InputFeed),
// and the enabled actions. In the world's input step (frame point 1) it starts the frame
// (deltas to zero, touch phases moved on), applies the queued events in order and, after
// each, moves the enabled actions through their phases, so every callback knows the control
// and the device that caused it. Events queued during the step wait for the next frame.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTypes.h"

namespace engine {

class Gamepad;
class InputAction;
class InputActionRebindingOperation;
class InputControl;
class InputDevice;
class Keyboard;
class Mouse;
class Touchscreen;
struct InputUser;

class InputSystem : public System {
public:
    /// Tunables; tests and the options menu may change them.
    struct Settings {
        /// A button counts as pressed from this value on...
        float pressPoint = 0.5f;
        /// ...and as released below pressPoint times this.
        float releaseRatio = 0.75f;
        /// Legacy "Mouse X"/"Mouse Y" units per pixel of mouse movement.
        float mouseAxisScale = 0.1f;
        /// Legacy "Mouse X"/"Mouse Y" units per second with the right stick fully deflected.
        float gamepadAxisSpeed = 50.f;
    };

    InputSystem();
    ~InputSystem() override;

    /// The current world's input system, made on first use.
    static InputSystem& Get();
    /// The current world's input system if one exists (never makes one).
    static InputSystem* TryGet();

    SystemSlot slot() const override { return SystemSlot::Input; }
    void OnInput() override;

    Settings& settings() { return settings_; }

    // --- Devices ------------------------------------------------------------------------
    Keyboard& keyboard() { return *keyboard_; }
    Mouse& mouse() { return *mouse_; }
    Touchscreen& touchscreen() { return *touchscreen_; }
    /// The gamepad used or connected last (not an on-screen one); null when none.
    Gamepad* gamepad() const { return currentGamepad_; }
    /// Every device, on-screen ones included, in order of connection.
    std::vector<InputDevice*> devices() const;
    /// The same, without a copy (do not keep it across events).
    const std::vector<std::unique_ptr<InputDevice>>& deviceList() const { return devices_; }
    InputDevice* FindDevice(int deviceId) const;
    InputDevice* FindDeviceByExternalId(DeviceKind kind, int externalId) const;
    /// Connects a gamepad now (it becomes the current one).
    Gamepad& AddGamepad(GamepadStyle style = GamepadStyle::Generic, int externalId = -1, std::string name = "Gamepad");
    /// Disconnects a device after the events queued before this call; its controls are
    /// released first, so actions they drive are canceled.
    void RemoveDevice(InputDevice& device);
    /// The device that on-screen controls of `layout` write into (made on first use).
    InputDevice& OnScreenDevice(DeviceKind layout);
    /// The gamepad style display strings use: that of the current gamepad.
    GamepadStyle displayStyle() const;

    // --- Events -------------------------------------------------------------------------
    /// Queues an event for the next input step.
    void QueueEvent(InputEvent e);

    // --- Notices ------------------------------------------------------------------------
    /// Every phase of every enabled action, and binding changes.
    Event<InputAction&, InputActionChange> onActionChange;
    /// Every button press on a real device (keys, mouse and gamepad buttons, the primary touch).
    Event<const InputControl&> onAnyButtonPress;
    Event<InputDevice&, InputDeviceChange> onDeviceChange;
    /// A device was actuated (pressed, moved, touched) by an event; before the actions see it.
    Event<InputDevice&> onDeviceActuated;
    /// Pairing and control-scheme changes of input users (PlayerInput).
    Event<InputUser&, InputUserChange, InputDevice*> onUserChange;

    /// True when some button went down this frame that `except` (when given) is not bound to:
    /// "any key but cancel".
    bool AnyButtonPressedThisFrame(const InputAction* except = nullptr) const;
    /// Buttons of real devices pressed this frame, in order.
    const std::vector<const InputControl*>& buttonsPressedThisFrame() const { return pressedThisFrame_; }

    // --- Used by actions and rebinding ----------------------------------------------------
    void RegisterEnabled(InputAction* action);
    void UnregisterEnabled(InputAction* action);
    bool IsEnabled(const InputAction* action) const { return enabledSet_.count(action) != 0; }
    void AddRebinding(const std::shared_ptr<InputActionRebindingOperation>& op);
    float releasePoint() const { return settings_.pressPoint * settings_.releaseRatio; }

private:
    void Apply(const InputEvent& e);
    void Commit(InputDevice& device, bool actuated);
    /// Every enabled action, or those that read devices of `changed`'s layout.
    void EvaluateActions(const InputDevice* changed = nullptr);
    void Remove(int deviceId);
    bool OfferToRebindings(InputControl& control);
    InputDevice& Add(std::unique_ptr<InputDevice> device);

    Settings settings_;
    std::vector<std::unique_ptr<InputDevice>> devices_;
    Keyboard* keyboard_ = nullptr;
    Mouse* mouse_ = nullptr;
    Touchscreen* touchscreen_ = nullptr;
    Gamepad* currentGamepad_ = nullptr;
    InputDevice* onScreen_[4] = {nullptr, nullptr, nullptr, nullptr};
    int nextDeviceId_ = 1;

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> deferred_;
    std::vector<InputAction*> enabled_;
    std::unordered_set<const InputAction*> enabledSet_;
    std::vector<std::weak_ptr<InputActionRebindingOperation>> rebindings_;
    std::vector<const InputControl*> pressedThisFrame_;
    long frame_ = -1;
};

}  // namespace engine
