#pragma once
// Clips everything below to this object's rectangle, for drawing and for pointer hits
// (a scroll view's viewport).

#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {
public:
    void Awake() override;
};

}  // namespace engine
