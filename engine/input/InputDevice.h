#pragma once
// Base of the four devices. A device is a flat set of named controls; two-axis controls get
// x, y (and direction) children that follow them, and a d-pad's vector follows its buttons.
// Values change only while the input system applies the frame's events.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputDevice {
public:
    InputDevice(DeviceKind kind, std::string name, bool onScreen);
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    /// The layout the device has (what "<Gamepad>" in a binding path matches).
    DeviceKind kind() const { return kind_; }
    /// The class game code asks about: the layout, except Touchscreen for on-screen controls.
    DeviceKind deviceClass() const { return onScreen_ ? DeviceKind::Touchscreen : kind_; }
    /// True for the devices that on-screen UI controls write into.
    bool onScreen() const { return onScreen_; }
    const std::string& name() const { return name_; }
    /// Unique within the world, never reused.
    int deviceId() const { return deviceId_; }
    /// The backend's id for this device (an SDL joystick instance id), or -1.
    int externalId() const { return externalId_; }

    /// The control at `name` ("e", "leftStick/x"); case does not matter. Null when absent.
    InputControl* FindControl(std::string_view name) const;
    /// FindControl for a name already in lower case.
    InputControl* FindControlLower(const std::string& lowerName) const {
        auto it = byName_.find(lowerName);
        return it == byName_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<InputControl>>& controls() const { return controls_; }

    /// Name shown to players for the control `name` of this device.
    virtual std::string DisplayNameOf(std::string_view name) const = 0;

    /// Layout name as written in binding paths ("Keyboard").
    static const char* LayoutName(DeviceKind kind);

protected:
    /// `name` in ASCII lower case, as controls are keyed (names are matched without regard to case).
    static std::string Lower(std::string_view name);

    InputControl& AddControl(std::string name, ControlType type, bool synthetic = false);
    /// A two-axis control with x and y children and, when asked, up/down/left/right buttons.
    InputControl& AddVector(const std::string& name, bool directions, bool synthetic = false);
    /// A two-axis control computed from four buttons "<name>/up" ... "<name>/right".
    InputControl& AddDpad(const std::string& name);

    /// Recomputes controls that follow others; the base handles vectors and d-pads.
    virtual void Derive();
    /// Start of a frame: per-frame deltas go back to zero.
    virtual void BeginFrame() {}
    /// Every control back to rest.
    virtual void ResetState();
    /// Writes a control's raw value (children of a vector write into their parent).
    void SetValue(InputControl& c, Vector2 v);

private:
    friend class InputSystem;

    struct VectorGroup {
        InputControl* vec = nullptr;
        InputControl* x = nullptr;
        InputControl* y = nullptr;
        InputControl* up = nullptr;
        InputControl* down = nullptr;
        InputControl* left = nullptr;
        InputControl* right = nullptr;
        bool fromButtons = false;
    };

    /// Derives, then updates press states; returns controls pressed and released by the change.
    void Commit(long frame, float pressPoint, float releasePoint, std::vector<InputControl*>& pressed,
                std::vector<InputControl*>& released);

    DeviceKind kind_;
    std::string name_;
    bool onScreen_;
    int deviceId_ = 0;
    int externalId_ = -1;
    std::vector<std::unique_ptr<InputControl>> controls_;
    std::unordered_map<std::string, InputControl*> byName_;  // lower-case names
    std::vector<VectorGroup> vectors_;
};

}  // namespace engine
