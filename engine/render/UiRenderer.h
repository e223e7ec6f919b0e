#pragma once
// Draws the UI canvases of the current world through Dear ImGui: overlay canvases into the
// frame's background draw list (drawn by ImGui's OpenGL3 backend over the 3D scene), and
// world-space canvases as flat draw lists placed in the 3D scene, depth-tested against it.
// Owns the ImGui context and its OpenGL3 backend. ImGui only draws here, so its SDL2 platform
// backend is left out: that one reads the mouse, captures it while a button is down and sets the
// cursor, all of which belong to the game's own input (engine/input). Needs a current GL context.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiFonts.h"
#include "engine/render/UiPainter.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/UIDrawItem.h"

struct ImGuiContext;

namespace engine {

class TextureCache;
class World;
struct RenderView;

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Starts the OpenGL3 backend and the world-canvas shader. False when they cannot start.
    bool Init();

    /// Takes the world's UI draw list for a target of `size` pixels and starts the ImGui frame
    /// (rebuilding the font atlas first when labels need new characters or fonts).
    void Begin(World& world, Vector2 size);
    /// Draws the world-space canvases into the 3D scene seen through `view`.
    void DrawWorldCanvases(const RenderView& view);
    /// Paints the overlay canvases and draws the ImGui frame into the bound target.
    void End();
    /// Text drawn over everything at `pixel` (top-left origin) in this frame; between Begin and End.
    void AddOverlayText(Vector2 pixel, std::string text, const Color& color);
    /// Elements drawn this frame.
    int drawn() const { return drawn_; }
    /// Draw calls made for the UI this frame.
    int drawCalls() const { return drawCalls_; }

private:
    SpriteTexture Sprite(const std::string& name, bool gray);
    void RenderDrawList(const struct ImDrawList& list, const Matrix4x4& canvasToClip);

    TextureCache& textures_;
    ImGuiContext* context_ = nullptr;
    bool glBackend_ = false;
    UiFonts fonts_;
    UiPainter painter_;
    std::vector<UIDrawItem> items_;
    struct OverlayText {
        Vector2 pixel;
        std::string text;
        Color color;
    };
    std::vector<OverlayText> overlayTexts_;
    Vector2 size_{0.f};
    int drawn_ = 0;
    int drawCalls_ = 0;
    ShaderProgram worldShader_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine
