#pragma once
// The renderer of headless runs and tests: draws nothing and needs no window or GPU. A
// screenshot asked of it is reported and skipped.

#include <string>

#include "engine/core/System.h"

namespace engine {

class NullRenderer final : public System {
public:
    /// After every other system of the frame.
    SystemSlot slot() const override { return SystemSlot::Renderer; }
    /// Counts the frame; nothing is drawn.
    void OnRender() override { ++frames_; }
    /// Headless runs have no picture: logs a warning.
    void RequestScreenshot(const std::string& path);
    /// Frames that passed through rendering.
    long frames() const { return frames_; }

private:
    long frames_ = 0;
};

}  // namespace engine
