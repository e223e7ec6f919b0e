#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, made current on open.

#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "busfare";
    /// Size in screen points.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullScreen = false;
    /// Not shown on screen (tests that draw into it and read the pixels back).
    bool hidden = false;
    /// Wait for the display's refresh at each Swap.
    bool vsync = true;
    /// Use SDL's offscreen driver (EGL, no display server needed) instead of the desktop's.
    bool offscreen = false;
};

class Window {
public:
    /// Opens a window. Without a display, or without OpenGL 3.3, gives nullptr and a one-line
    /// reason in `error`. SDL's offscreen and dummy drivers count as no display unless asked for
    /// (options.offscreen, or SDL_VIDEODRIVER in the environment); SDL_VIDEODRIVER=offscreen
    /// draws through EGL without any display server.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    /// Size in screen points.
    Vector2Int size() const;
    /// Size in pixels of what is drawn (larger than size() on high-density displays).
    Vector2Int drawableSize() const;
    /// Shows the frame drawn.
    void Swap();
    /// Turns waiting for the display's refresh on or off; false when the driver refuses.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void SetFullScreen(bool on);
    bool fullScreen() const;
    /// Refresh rate of the display the window is on, 60 when unknown.
    int refreshRate() const;
    /// The SDL video driver in use ("x11", "wayland", "offscreen" ...).
    std::string driver() const;
    /// "OpenGL <version> <renderer>" of the context.
    std::string glDescription() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
