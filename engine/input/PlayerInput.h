#pragma once
// The player's hold on an action asset: enables its actions while enabled, pairs the
// devices of one control scheme with the player and switches the scheme when a device of
// another scheme is used (a gamepad button after the keyboard switches to "Gamepad").
// Pairing changes are announced through InputSystem::onUserChange.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputDevice;

/// A player as the input system sees it: the devices paired with it and its scheme.
struct InputUser {
    int index = 0;
    /// Valid while connected; a device that goes away is unpaired first.
    std::vector<InputDevice*> pairedDevices;
    std::string controlScheme;
};

class PlayerInput : public Component {
public:
    /// The actions the player uses (set before the component is enabled).
    std::shared_ptr<InputActionAsset> actions;
    /// Scheme to start with; empty: the first scheme whose devices are all connected.
    std::string defaultControlScheme;
    bool neverAutoSwitchControlSchemes = false;

    /// Name of the scheme in use ("Keyboard&Mouse", "Gamepad", "Touch"); empty before enable.
    const std::string& currentControlScheme() const { return user_.controlScheme; }
    const InputUser& user() const { return user_; }
    /// Pairs the devices of `scheme` (`device` among them when given). False when the asset
    /// has no such scheme or a device it needs is not connected.
    bool SwitchCurrentControlScheme(const std::string& scheme, InputDevice* device = nullptr);

    /// Raised after every scheme change.
    Event<PlayerInput&> onControlsChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleActuated(InputDevice& device);
    void HandleDeviceChange(InputDevice& device, InputDeviceChange change);
    bool IsPaired(const InputDevice& device) const;
    void Pair(InputDevice& device);
    void UnpairAll();

    InputUser user_;
    Event<InputDevice&>::Token actuatedToken_ = 0;
    Event<InputDevice&, InputDeviceChange>::Token deviceToken_ = 0;
};

}  // namespace engine
