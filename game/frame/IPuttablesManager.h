#pragma once
// The placeable-device service, reached through its socket. Decorating, placement and its
// events join this interface with the service itself.

#include <string>

#include "engine/core/Socket.h"

namespace Hub {

class IPuttablesManager {
public:
    virtual ~IPuttablesManager() = default;
    /// True when the device with that id is in the table and unlocked.
    virtual bool IsPuttableUnlocked(const std::string& puttableId) const = 0;
    /// Marks the device with that id as unlocked; an id not in the table is ignored.
    virtual void UnlockPuttable(const std::string& puttableId) = 0;
};

using PuttablesManagerSocket = engine::Socket<IPuttablesManager>;

}  // namespace Hub
