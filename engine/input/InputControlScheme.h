#pragma once
// A control scheme: a named binding group and the device layouts a player needs for it
// ("Keyboard&Mouse" needs a keyboard and a mouse).

#include <string>
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

struct InputControlScheme {
    std::string name;
    /// The group text bindings of this scheme carry (the name unless the asset says otherwise).
    std::string bindingGroup;
    /// Layouts of the devices the scheme uses; the first is the one that identifies it.
    std::vector<DeviceKind> devices;

    /// True when a device of class `kind` belongs to this scheme.
    bool SupportsDevice(DeviceKind kind) const {
        for (DeviceKind d : devices)
            if (d == kind) return true;
        return false;
    }
};

}  // namespace engine
