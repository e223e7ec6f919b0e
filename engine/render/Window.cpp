/*
 * Opens an SDL window with a current OpenGL context and wraps the SDL calls that work on it. Open
 * goes from choosing a video driver, through window and context, to checking the version, and each
 * failure on the way ends with a reason and nullptr. The object owns the window, the context and
 * its hold on the SDL subsystems, and its destructor gives them back in reverse order.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {
// These drivers show nothing on a desktop. SDL may fall back to one when no display answers, and
// Open then reports failure unless a driver was asked for.
bool NoDisplayDriver(std::string_view d) { return d == "offscreen" || d == "dummy" || d == "evdev"; }
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to empty text counts as unset.
    return v && *v;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    const bool driverAsked = o.offscreen || HasEnv("SDL_VIDEODRIVER");
    if (o.offscreen) {
        // SDL reads the driver hint while starting its video subsystem, so it must be set before
        // that call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!driverAsked) {
        if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        // Without a Wayland session, go straight to X11 (probing Wayland only prints complaints).
        if (!HasEnv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (!driverAsked && NoDisplayDriver(driver))) {
        error = "no display (the display server cannot be reached)";
        // No Window exists yet to clean up, so the subsystems are released by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Controllers are optional: the window works without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // SDL applies these attributes when it creates the window and context; set later, they would
    // have no effect on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // From here on, an early return destroys w, and its destructor releases whatever was opened so
    // far.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33 and a driver with 2.1 is
    // reported as 21 / 10 and 21 % 10. The query needs the context made current just above.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    w->SetVsync(o.vsync);
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2Int Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

Vector2Int Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) {
    // vsync_ records what took effect: if waiting is requested and refused, it stays false,
    // differs from the request, and the method returns false.
    vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
    return vsync_ == on;
}

void Window::SetFullScreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// The desktop flag includes the bit of SDL's exclusive full screen, so either mode counts.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // The display index is negative on failure, and a rate of 0 means SDL does not know it; both
    // end at the fallback.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::glDescription() const {
    auto str = [](GLenum e) {
        // glGetString returns null when it fails, for example without a current context.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + str(GL_VERSION) + " " + str(GL_RENDERER);
}

}  // namespace engine
