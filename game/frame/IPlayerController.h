#pragma once
// The walking player as the rest of the game reaches it: what slows it down (a spill underfoot)
// changes its speed modifier.

namespace Player {

class IPlayerController {
public:
    virtual ~IPlayerController() = default;
    virtual void ChangeSpeedModifier(float modifier) = 0;
    /// The speed modifier back to 1.
    virtual void RefreshSpeedModifier() = 0;
};

}  // namespace Player
