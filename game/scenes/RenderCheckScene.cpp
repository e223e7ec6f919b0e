/*
 * Builds a fixed scene that puts different kinds of drawing side by side: lit solids, a
 * transparent pane, an emissive lamp, a world-space board and a screen overlay with a partly
 * filled bar and coloured text. Everything is placed with constants and nothing is returned or
 * updated afterwards, so repeated builds give the same picture to compare.
 */
#include "game/scenes/RenderCheckScene.h"

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Scenes {

void BuildRenderCheckScene() {
    using namespace engine;
    BuildScope scope;

    Make("Main Camera").Tag("MainCamera").At({0.f, 2.6f, -7.5f}).LookAt({0.3f, 0.6f, 0.f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);
    });
    Make("Sun").Euler({45.f, -35.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 0.9f;
        l.color = Color(1.f, 0.97f, 0.9f, 1.f);
    });

    // Every solid has a collider fitted to its shape, and the ground carries a small
    // navigation surface, so debug drawing has outlines and a surface to show.
    auto ground = Make("Ground").At({0, 0, 6}).Scale(4.f).Mesh(PrimitiveType::Plane);
    ground.Paint({0.45f, 0.5f, 0.42f, 1.f}).Collider();
    // The solids rest on the ground at y 0, so size and height go together: this cube of side 1.5
    // has its centre at 0.75, and the ball of diameter 1.6 has its centre at 0.8.
    Make("Crate").At({-2.4f, 0.75f, 0.5f}).Euler({0, 35, 0}).Scale(1.5f).Mesh(PrimitiveType::Cube)
        .Paint({0.85f, 0.3f, 0.2f, 1}).Collider();
    Make("Ball").At({0.3f, 0.8f, 1.2f}).Scale(1.6f).Mesh(PrimitiveType::Sphere).Paint({0.2f, 0.55f, 0.9f, 1}).Collider();
    Make("Post").At({2.6f, 1.f, 0.6f}).Scale({0.9f, 1.f, 0.9f}).Mesh(PrimitiveType::Capsule)
        .Paint({0.95f, 0.8f, 0.25f, 1}).Collider();
    // Uses an alpha of 0.35 with the extra flag on Paint, and stands nearer the camera than the
    // crate and the ball, so blending has something behind it.
    Make("Glass").At({-0.9f, 0.6f, -1.6f}).Euler({0, -20, 0}).Scale({1.4f, 1.2f, 0.1f}).Mesh(PrimitiveType::Cube)
        .Paint({0.6f, 0.9f, 1.f, 0.35f}, true).Collider();
    // Built by hand because it needs an emission colour besides the base colour; the colour takes
    // effect only with the _EMISSION keyword enabled.
    auto lamp = std::make_shared<Material>("Lamp", "Lit");
    lamp->DefineColor("_BaseColor", Color(0.2f, 0.2f, 0.2f, 1));
    lamp->DefineColor("_EmissionColor", Color(1.f, 0.55f, 0.1f, 1));
    lamp->EnableKeyword("_EMISSION");
    Make("Lamp").At({1.4f, 0.25f, -1.3f}).Scale({0.4f, 0.25f, 0.4f}).Mesh(PrimitiveType::Cylinder).Material(lamp)
        .Collider();

    // A small walkable patch on the ground in front of the solids (its slab is not drawn).
    MakeNavSurface("Walkable").AgentRadius(0.3f).Voxel(0.1f).Floor({0.f, 0.f, -3.5f}, 6.f, 2.5f);

    // A world-space board behind the solids.
    auto board = Make("Board").At({1.6f, 2.6f, 3.5f}).Scale(0.012f);
    board.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    board.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta({400, 120});
    MakeUi("Back", board).Fill().AddImage(Color(0.1f, 0.15f, 0.3f, 1.f));
    MakeUi("Text", board).Fill(10.f).AddLabel("Route <color=#FFD700>12</color>", 44.f, TextAnchor::MiddleCenter);

    // The overlay panel.
    auto canvas = Make("Canvas").With<Canvas>().With<CanvasScaler>([](CanvasScaler& s) {
        s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {1280.f, 720.f};
        s.matchWidthOrHeight = 0.5f;
    });
    auto panel = MakeUi("Panel", canvas);
    panel.Rect({0, 1}, {0, 1}, {0, 1}, {24, -24}, {470, 190}).AddImage(Color(0.05f, 0.07f, 0.12f, 0.82f));
    auto bar = MakeUi("Bar", panel);
    bar.Rect({0, 0}, {0, 0}, {0, 0}, {20, 18}, {430, 16}).AddImage(Color(0.25f, 0.25f, 0.3f, 1.f));
    auto* fill = MakeUi("Fill", bar).Fill().AddImage(Color(0.3f, 0.85f, 0.35f, 1.f));
    // The fill amount counts only for a filled image, so the type is set too. At 0.65 of a 430
    // wide bar, about 280 units are green.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.65f);
    // Places a line from the panel's top left corner, so y is negative going down. The last line
    // ends at 110 + 40 = 150, just above the bar, whose top lies 190 - 34 = 156 below the panel's
    // top.
    auto text = [&](const char* name, const char* line, float size, const Vector2& at, const Vector2& box) {
        MakeUi(name, panel).Rect({0, 1}, {0, 1}, {0, 1}, at, box).AddLabel(line, size);
    };
    text("Title", "Render check", 40.f, {20, -14}, {430, 50});
    text("Line", "Passengers <color=green>12</color>/<color=red>30</color>", 30.f, {20, -70}, {430, 40});
    text("Fare", "Fare <color=#FFD700>2.50</color> $", 30.f, {20, -110}, {430, 40});
}

}  // namespace Scenes
