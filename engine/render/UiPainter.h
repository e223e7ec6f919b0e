#pragma once
// Paints one UI element (an image or a label, as the UI's draw list resolves it) into a Dear
// ImGui draw list. Needs no GPU: tests read the vertices it makes.
//
// Images: a sprite's picture when the renderer has one, the element's colour otherwise;
// Filled images show their fill (horizontal, vertical, radial 90, 180 and 360 degrees);
// Sliced and Tiled images draw as Simple ones (sprites carry no borders). A material whose
// shader or name says "gray"/"grey" draws the element in greys; a material's main colour, when
// declared, tints it.
// Labels: runs laid out left to right with word wrap at the rectangle's width, aligned in the
// rectangle, each run in its own colour, size and style; inline sprites sit on the base line.

#include <functional>
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class UiFonts;

/// Where a list of elements is painted.
struct UiSpace {
    /// An element corner (screen pixels with y up for overlays, world space for world canvases)
    /// into draw-list coordinates (x right, y down).
    std::function<ImVec2(const Vector3&)> map;
    /// Screen pixels per draw-list unit, for picking font sizes.
    float screenPixelsPerUnit = 1.f;
    /// Clip to elements' mask rectangles (screen pixels, y up) given this screen height.
    bool applyClip = false;
    float screenHeight = 0.f;

    /// The overlay space of a screen `height` pixels high.
    static UiSpace Overlay(float height);
};

/// A sprite's picture as the painter uses it.
struct SpriteTexture {
    ImTextureID id = nullptr;
    /// Size in pixels (0 when unknown).
    Vector2 size{0.f};
};
/// Finds a sprite's picture by name, grey when asked; id null when there is none.
using SpriteLookup = std::function<SpriteTexture(const std::string& name, bool gray)>;

class UiPainter {
public:
    UiPainter(const UiFonts& fonts, SpriteLookup sprites) : fonts_(fonts), sprites_(std::move(sprites)) {}

    void Paint(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const;

    /// True when an element with this material draws in greys.
    static bool IsGrayscale(const Material* m);

private:
    void PaintImage(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const;
    void PaintLabel(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const;

    const UiFonts& fonts_;
    SpriteLookup sprites_;
};

}  // namespace engine
