#pragma once
// The OpenGL 3.3 renderer. Each frame (OnRender, after every other system) it draws every
// enabled mesh renderer from the main camera, lit by the scene's lights, then the UI canvases
// through Dear ImGui's draw lists, writes a screenshot when one was asked for, and shows the
// frame in its window.
//
// It needs a current GL context: attach it to a Window (the game) or to an offscreen target
// (tests). Until it is attached it draws nothing. The window must outlive the renderer, so
// open it before the world that owns this system.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/RenderView.h"
#include "engine/render/Screenshot.h"

namespace engine {

class Window;

class GLRenderer final : public System {
public:
    /// What the last frame drew.
    struct Stats {
        int meshDraws = 0;
        int transparentDraws = 0;
        int outlines = 0;
        /// Particles drawn as dots.
        int particles = 0;
        int uiElements = 0;
        /// Every draw call of the frame (meshes, outlines, particles, lines, UI), and the UI's alone.
        int drawCalls = 0;
        int uiDrawCalls = 0;
        /// Triangles sent by the mesh draws.
        long triangles = 0;
        /// Mesh renderers left out because their bounds lie outside the view.
        int culled = 0;
        /// With profiling on: milliseconds from the start of each pass until the GPU finished it.
        struct Passes {
            double clear = 0, opaque = 0, transparent = 0, particles = 0, outlines = 0, worldUi = 0, overlayUi = 0;
        } ms;
        /// With profiling on: fragments the opaque and the transparent meshes shaded (those that
        /// passed the depth test); over the target's pixels, the overdraw.
        long opaqueFragments = 0, transparentFragments = 0;
    };

    GLRenderer();
    ~GLRenderer() override;

    /// After every other system of the frame.
    SystemSlot slot() const override { return SystemSlot::Renderer; }

    /// Draws into `window` and shows every frame there. False (and logged) when the GL
    /// resources cannot be made.
    bool Attach(Window& window);
    /// Draws into an offscreen picture of `size` pixels in the current GL context; nothing is
    /// shown. For tests that read the pixels back.
    bool AttachOffscreen(Vector2Int size);
    bool attached() const;

    /// Draws the frame, writes a pending screenshot, shows the frame.
    void OnRender() override;
    /// Draws the world as it is now into the target, without showing it.
    void Draw();
    /// The pixels of the frame last drawn (before it was shown), opaque, top row first.
    Bitmap ReadPixels() const;
    /// Writes the next frame drawn to `path` as a PNG.
    void RequestScreenshot(std::string path);
    /// True while a requested screenshot has not been written yet.
    bool screenshotPending() const;
    /// Draws now and writes the picture to `path`; false when it could not be written.
    bool CaptureNow(const std::string& path);

    /// Pixel size of what is drawn.
    Vector2Int targetSize() const;
    /// The view of the frame last drawn.
    const RenderView& lastView() const;
    const Stats& stats() const;
    /// Waits for the GPU after each pass and times it into stats().ms (slower: for measuring).
    void SetProfiling(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
