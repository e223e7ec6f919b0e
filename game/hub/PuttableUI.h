#pragma once
// One slot of the device chooser: its device, whether it is unlocked, and whether its device
// stands on the bus (then it cannot be chosen again).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/hub/PuttableData.h"

namespace Hub {

class PuttableUI : public engine::Component {
public:
    std::shared_ptr<const PuttableData> puttableData;

    engine::Event<std::shared_ptr<const PuttableData>> OnPointerEnter;
    engine::Event<std::shared_ptr<const PuttableData>> OnPointerExit;

    std::string DataId() const { return puttableData ? puttableData->id : std::string(); }
    void SetPuttableData(std::shared_ptr<const PuttableData> data) {
        puttableData = std::move(data);
        _isUnlocked = puttableData && puttableData->initiallyUnlocked;
    }
    void BlockPuttable() { _isBlocked = true; }
    void UnblockPuttable() { _isBlocked = false; }
    void UnlockPuttable() { _isUnlocked = true; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsBlocked() const { return _isBlocked; }

private:
    bool _isUnlocked = false;
    bool _isBlocked = false;
};

}  // namespace Hub
