#pragma once
// The placeable-device service, reached through its socket: the ghost of a chosen device, the
// decorating mode, and the unlocked flags that the grading sets.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Socket.h"

namespace Hub {

class PuttableUI;

class IPuttablesManager {
public:
    virtual ~IPuttablesManager() = default;
    /// A ghost has been made.
    virtual engine::Event<>& OnPuttableGhostSpawned() = 0;
    /// The ghost was cancelled.
    virtual engine::Event<>& OnPuttableGhostDestroyed() = 0;
    /// The ghost was put on the bus.
    virtual engine::Event<>& OnPuttableGhostPut() = 0;
    /// The player tried to put the ghost where it may not stand.
    virtual engine::Event<>& OnUnableToPutPuttable() = 0;
    /// A placed device was taken off.
    virtual engine::Event<>& OnPuttableRemoved() = 0;
    virtual void ActivateDecoratingState() = 0;
    virtual void ActivateRegularState() = 0;
    /// Makes the ghost of the slot's device from its hub prefab.
    virtual void SpawnPuttableGhost(const std::string& puttablePrefab, PuttableUI* puttableUI, bool isOnFloor,
                                    bool ignoreCornersWhenPutting) = 0;
    /// Shows every slot of a known device unlocked; the flags stay as they are.
    virtual void UnlockAllPuttablesTemp() = 0;
    /// Marks the device with that id as unlocked; an id not in the table is ignored.
    virtual void UnlockPuttable(const std::string& puttableId) = 0;
    /// True when the device with that id is in the table and unlocked.
    virtual bool IsPuttableUnlocked(const std::string& puttableId) const = 0;
};

using PuttablesManagerSocket = engine::Socket<IPuttablesManager>;

}  // namespace Hub
