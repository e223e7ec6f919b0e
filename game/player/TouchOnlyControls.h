#pragma once
// The on-screen joystick and the touch-only buttons stay out of sight until the screen is first
// touched: a player on a desktop, with keys and a mouse, does not see them over the view. They
// keep their places and presses meanwhile, so the first touch on them works.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Player {

class TouchOnlyControls : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controls;

    void Start() override;
    void Update() override;
    /// The screen has been touched since the scene started.
    bool TouchSeen() const { return _touchSeen; }

private:
    void Apply();
    bool _touchSeen = false;
};

}  // namespace Player
