#pragma once
// The display the game draws on: its size in pixels, the supported resolutions, full-screen
// mode and dpi. Headless it is a setting (1920 x 1080, full screen); a window back end fills
// the real values and applies changes it hears of through `changed`.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/PlatformTypes.h"

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    /// Refresh rate in hertz.
    int refreshRate = 60;

    bool operator==(const Resolution&) const = default;
    /// "1920 x 1080 @ 60Hz".
    std::string ToString() const;
};

class Screen {
public:
    /// Back to the start-up values (tests).
    static void Reset();

    /// Width and height of the drawing area in pixels.
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetDpi(float dpi) { dpi_ = dpi; }

    /// The display's supported resolutions, lowest first, as the window back end reports them.
    static const std::vector<Resolution>& resolutions() { return resolutions_; }
    static void SetResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
    /// The display's own mode (not the window's size).
    static const Resolution& currentResolution() { return current_; }
    static void SetCurrentResolution(const Resolution& r) { current_ = r; }

    static bool fullScreen() { return mode_ != FullScreenMode::Windowed; }
    /// Windowed or FullScreenWindow (keeps the size).
    static void SetFullScreen(bool on);
    static FullScreenMode fullScreenMode() { return mode_; }
    static void SetFullScreenMode(FullScreenMode mode);

    /// Resizes the drawing area and sets the full-screen mode. Sizes below 1 are ignored with an
    /// error.
    static void SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);
    static void SetResolution(int width, int height, bool fullScreen) {
        SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    }

    /// The refresh rate the last SetResolution asked for (0: the display's own).
    static int requestedRefreshRate() { return requestedRefresh_; }
    /// The window back end reports the size it really has (no notice raised).
    static void ReportSize(int width, int height);

    /// Raised after a size or mode change asked for by the game.
    static inline Event<> changed;

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline float dpi_ = 96.f;
    static inline FullScreenMode mode_ = FullScreenMode::FullScreenWindow;
    static inline Resolution current_{1920, 1080, 60};
    static inline std::vector<Resolution> resolutions_{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    static inline int requestedRefresh_ = 0;
};

class QualitySettings {
public:
    /// Vertical blanks to wait per frame: 0 off, 1 every blank; while above 0 the frame-rate target
    /// is ignored.
    static int vSyncCount() { return vSync_; }
    static void SetVSyncCount(int n) { vSync_ = n < 0 ? 0 : (n > 4 ? 4 : n); }
    static void Reset() { vSync_ = 0; }

private:
    static inline int vSync_ = 0;
};

}  // namespace engine
