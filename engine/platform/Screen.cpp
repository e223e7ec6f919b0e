/*
 * Keeps the display settings in static members and raises changed when the game sets a new size or
 * mode; it does no window work itself. Sizes from the back end enter through ReportSize without a
 * notice.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

namespace engine {

std::string Resolution::ToString() const {
    return std::to_string(width) + " x " + std::to_string(height) + " @ " + std::to_string(refreshRate) + "Hz";
}

// These values repeat the member initialisers in the class, so the two must be changed together.
void Screen::Reset() {
    width_ = 1920;
    height_ = 1080;
    dpi_ = 96.f;
    mode_ = FullScreenMode::FullScreenWindow;
    current_ = {1920, 1080, 60};
    resolutions_ = {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    requestedRefresh_ = 0;
    changed.Clear();
}

void Screen::SetFullScreen(bool on) {
    SetFullScreenMode(on ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

void Screen::SetFullScreenMode(FullScreenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    changed.Raise();
}

void Screen::SetResolution(int width, int height, FullScreenMode mode, int refreshRate) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not a size");
        return;
    }
    width_ = width;
    height_ = height;
    mode_ = mode;
    requestedRefresh_ = refreshRate;
    // Raised even when the values are the same as before, unlike in SetFullScreenMode.
    changed.Raise();
}

void Screen::ReportSize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

}  // namespace engine
