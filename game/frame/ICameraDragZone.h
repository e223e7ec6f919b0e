#pragma once
// The look zone (dragging across the screen turns the view) as the rest of the game reaches it.

namespace Player {

class ICameraDragZone {
public:
    virtual ~ICameraDragZone() = default;
    /// Whether a drag turns the view.
    virtual void SetCanRotate(bool value) = 0;
};

}  // namespace Player
