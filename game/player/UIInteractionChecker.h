#pragma once
// Logs the UI elements under the pointer at each left click.

#include "engine/core/Component.h"

namespace Player {

class UIInteractionChecker : public engine::Component {
public:
    void Update() override;
};

}  // namespace Player
