/*
 * Ties a player to one control scheme of an action asset and keeps the paired devices in step with
 * what is used and what is connected. Enabling subscribes to device events and picks a first
 * scheme; from then on use of an unpaired device can switch the scheme, and a removal drops the
 * device from the list. Both paths keep their state in user_ and announce changes to it through
 * onUserChange.
 */
#include "engine/input/PlayerInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace engine {

void PlayerInput::OnEnable() {
    InputSystem& sys = InputSystem::Get();
    actuatedToken_ = sys.onDeviceActuated.AddFor(this, [this](InputDevice& d) { HandleActuated(d); });
    deviceToken_ = sys.onDeviceChange.AddFor(
        this, [this](InputDevice& d, InputDeviceChange c) { HandleDeviceChange(d, c); });
    if (!actions) return;
    actions->Enable();
    bool paired = false;
    // A default scheme that cannot be had does not end the search: paired stays false and the loop
    // tries the asset's schemes in order until one succeeds.
    if (!defaultControlScheme.empty()) paired = SwitchCurrentControlScheme(defaultControlScheme);
    for (const InputControlScheme& s : actions->controlSchemes()) {
        if (paired) break;
        paired = SwitchCurrentControlScheme(s.name);
    }
}

void PlayerInput::OnDisable() {
    if (InputSystem* sys = InputSystem::TryGet()) {
        sys->onDeviceActuated.Remove(actuatedToken_);
        sys->onDeviceChange.Remove(deviceToken_);
    }
    actuatedToken_ = deviceToken_ = 0;
    if (actions) actions->Disable();
    UnpairAll();
    // With the name cleared, the next enable runs a full switch with its notices instead of the
    // same-scheme shortcut.
    user_.controlScheme.clear();
}

bool PlayerInput::IsPaired(const InputDevice& device) const {
    return std::find(user_.pairedDevices.begin(), user_.pairedDevices.end(), &device) != user_.pairedDevices.end();
}

void PlayerInput::Pair(InputDevice& device) {
    if (IsPaired(device)) return;
    user_.pairedDevices.push_back(&device);
    if (InputSystem* sys = InputSystem::TryGet())
        sys->onUserChange.Raise(user_, InputUserChange::DevicePaired, &device);
}

void PlayerInput::UnpairAll() {
    std::vector<InputDevice*> old;
    // The list is emptied before the first notice, so listeners see a user without devices and a
    // pairing made by one of them cannot disturb the loop.
    old.swap(user_.pairedDevices);
    InputSystem* sys = InputSystem::TryGet();
    for (InputDevice* d : old)
        if (sys && sys->FindDevice(d->deviceId()) == d)
            sys->onUserChange.Raise(user_, InputUserChange::DeviceUnpaired, d);
}

// Finds a device for each kind the scheme needs before changing anything, so a failed switch
// leaves the old pairing whole. On-screen devices are skipped unless passed in as device.
bool PlayerInput::SwitchCurrentControlScheme(const std::string& scheme, InputDevice* device) {
    if (!actions) return false;
    const InputControlScheme* s = actions->FindControlScheme(scheme);
    if (!s) {
        Debug::LogError("Input asset " + actions->name() + " has no control scheme " + scheme);
        return false;
    }
    InputSystem& sys = InputSystem::Get();
    std::vector<InputDevice*> wanted;
    for (DeviceKind layout : s->devices) {
        InputDevice* pick = nullptr;
        if (device && device->deviceClass() == layout) pick = device;
        for (InputDevice* d : sys.devices()) {
            if (pick) break;
            if (!d->onScreen() && d->deviceClass() == layout) pick = d;
        }
        if (!pick) return false;  // e.g. no gamepad connected
        wanted.push_back(pick);
    }
    // Same scheme, perhaps a second gamepad: it is paired beside the first, and no scheme change
    // is raised.
    if (scheme == user_.controlScheme) {
        for (InputDevice* d : wanted) Pair(*d);
        return true;
    }
    UnpairAll();
    user_.controlScheme = scheme;
    for (InputDevice* d : wanted) Pair(*d);
    sys.onUserChange.Raise(user_, InputUserChange::ControlSchemeChanged, nullptr);
    onControlsChanged.Raise(*this);
    return true;
}

void PlayerInput::HandleActuated(InputDevice& device) {
    if (neverAutoSwitchControlSchemes || !actions || IsPaired(device)) return;
    for (const InputControlScheme& s : actions->controlSchemes()) {
        if (!s.SupportsDevice(device.deviceClass())) continue;
        if (SwitchCurrentControlScheme(s.name, &device)) return;
    }
}

void PlayerInput::HandleDeviceChange(InputDevice& device, InputDeviceChange change) {
    if (change != InputDeviceChange::Removed || !IsPaired(device)) return;
    // Erased before the notice, so listeners find the device already gone. The scheme name stays.
    std::erase(user_.pairedDevices, &device);
    InputSystem::Get().onUserChange.Raise(user_, InputUserChange::DeviceUnpaired, &device);
}

}  // namespace engine
