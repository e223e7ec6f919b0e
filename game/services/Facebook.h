#pragma once
// Starts the social platform SDK when its object is made and reports the app's activation to
// it. While the SDK covers the game with its own screens the game stands still (time scale 0);
// when the SDK shows the game again it goes on, unless the pause menu holds it paused.

#include "engine/core/Component.h"

namespace Services {

class facebook : public engine::Component {
public:
    void Awake() override;
    /// The SDK has tried to start.
    void InitCallback();
    /// The SDK shows (true) or hides (false) the game.
    void OnHideUnity(bool isGameShown);
};

}  // namespace Services
