/*
 * A fixed scene is built here entirely in code, from primitives, plain colours and text, so the
 * picture depends on no model or texture named here. Registration only hands over Build, which
 * runs when the scene is loaded. Build sets up the camera and sun, then the solids, then a board
 * in the world and a panel over the screen, with small helpers making the materials, objects,
 * rectangles and labels. Positions and sizes are chosen together, so moving one piece can cover
 * another.
 */
#include "app/RenderCheckScene.h"

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace busfare {

namespace {
using namespace engine;

// Each call makes a new material, so changing one object's paint, as the lamp does below, leaves
// the others alone.
std::shared_ptr<Material> Paint(const Color& c, bool transparent = false) {
    auto m = std::make_shared<Material>("RenderCheck", "Lit");
    m->DefineColor("_BaseColor", c);
    m->transparent = transparent;
    return m;
}

GameObject* Solid(const std::string& name, PrimitiveType type, const Vector3& at, const Vector3& euler,
                  const Vector3& scale, std::shared_ptr<Material> m) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    // The primitive mesh comes as a pointer to const while the filter takes a non-const one. The
    // cast only bridges the types; nothing here changes the mesh.
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::const_pointer_cast<Mesh>(Mesh::Primitive(type)));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return go;
}

// Reuses a RectTransform the object already has. Where the two anchors are equal, size is the full
// size; where they span the parent, size is added to that span, so {0, 0} fills the parent
// exactly.
RectTransform* Rect(GameObject* go, const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                    const Vector2& position, const Vector2& size) {
    auto* rt = go->GetOrAddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// Anchor and pivot are both the upper left corner, so position is the distance from the parent's
// corner to the box's corner, and a negative y goes down.
Label* Text(Transform& parent, const std::string& name, const std::string& text, float size, const Vector2& position,
            const Vector2& box, TextAnchor alignment = TextAnchor::UpperLeft) {
    GameObject* go = GameObject::Create(name, &parent);
    Rect(go, {0, 1}, {0, 1}, {0, 1}, position, box);
    auto* label = go->AddComponent<Label>();
    label->fontSize = size;
    label->alignment = alignment;
    label->SetText(text);
    return label;
}

void Build() {
    BuildScope scope;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 2.6f, -7.5f});
    // The position has to be set first, as the turn is worked out from where the camera stands.
    cam->transform().LookAt(Vector3(0.3f, 0.6f, 0.f));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55.f;
    camera->backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({45.f, -35.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.9f;
    light->color = Color(1.f, 0.97f, 0.9f, 1.f);

    Solid("Ground", PrimitiveType::Plane, {0, 0, 6}, {0, 0, 0}, Vector3(4.f), Paint({0.45f, 0.5f, 0.42f, 1.f}));
    // This and the solids after it rest on the ground at y = 0, each centre being half its height
    // up: a crate 1.5 high sits at 0.75, a ball 1.6 across at 0.8. A change of scale needs a
    // matching change of y.
    Solid("Crate", PrimitiveType::Cube, {-2.4f, 0.75f, 0.5f}, {0, 35, 0}, Vector3(1.5f), Paint({0.85f, 0.3f, 0.2f, 1}));
    Solid("Ball", PrimitiveType::Sphere, {0.3f, 0.8f, 1.2f}, {0, 0, 0}, Vector3(1.6f), Paint({0.2f, 0.55f, 0.9f, 1}));
    Solid("Post", PrimitiveType::Capsule, {2.6f, 1.f, 0.6f}, {0, 0, 0}, Vector3(0.9f, 1.f, 0.9f),
          Paint({0.95f, 0.8f, 0.25f, 1}));
    // Nearer the camera than the crate and the ball (z -1.6 against 0.5 and 1.2), so that at an
    // alpha of 0.35 what lies behind can show through.
    Solid("Glass", PrimitiveType::Cube, {-0.9f, 0.6f, -1.6f}, {0, -20, 0}, {1.4f, 1.2f, 0.1f},
          Paint({0.6f, 0.9f, 1.f, 0.35f}, true));
    // The base colour is nearly black, so the orange seen on the lamp comes from its emission and
    // not from the sun.
    auto lamp = Paint({0.2f, 0.2f, 0.2f, 1});
    lamp->DefineColor("_EmissionColor", Color(1.f, 0.55f, 0.1f, 1));
    lamp->EnableKeyword("_EMISSION");
    Solid("Lamp", PrimitiveType::Cylinder, {1.4f, 0.25f, -1.3f}, {0, 0, 0}, {0.4f, 0.25f, 0.4f}, lamp);

    // A world-space board behind the solids.
    GameObject* board = GameObject::Create("Board");
    auto* boardCanvas = board->AddComponent<Canvas>();
    boardCanvas->renderMode = RenderMode::WorldSpace;
    board->GetOrAddComponent<RectTransform>()->SetSizeDelta({400, 120});
    board->transform().SetPosition({1.6f, 2.6f, 3.5f});
    // Canvas units are shrunk to world units: 400 x 120 at 0.012 gives a board 4.8 wide and 1.44
    // high.
    board->transform().SetLocalScale(Vector3(0.012f));
    GameObject* boardBack = GameObject::Create("Back", &board->transform());
    Rect(boardBack, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    boardBack->AddComponent<Image>()->color = Color(0.1f, 0.15f, 0.3f, 1.f);
    GameObject* boardText = GameObject::Create("Text", &board->transform());
    // Stretched over the board but 20 units smaller each way, so the text gets 380 x 100 with a
    // margin of 10 on every side.
    Rect(boardText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto* sign = boardText->AddComponent<Label>();
    sign->fontSize = 44.f;
    sign->alignment = TextAnchor::MiddleCenter;
    sign->SetText("Route <color=#FFD700>12</color>");

    // The overlay panel.
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.f, 720.f};
    // Width and height weigh the same in the scale. A 1280 x 720 picture draws the panel at scale
    // 1, and one of 2560 x 1440 at scale 2.
    scaler->matchWidthOrHeight = 0.5f;
    GameObject* panel = GameObject::Create("Panel", &canvasGo->transform());
    Rect(panel, {0, 1}, {0, 1}, {0, 1}, {24, -24}, {470, 190});
    panel->AddComponent<Image>()->color = Color(0.05f, 0.07f, 0.12f, 0.82f);
    GameObject* bar = GameObject::Create("Bar", &panel->transform());
    // Placed from the panel's lower left corner, unlike the text. It is 430 wide in a panel of
    // 470, which leaves 20 at either side.
    Rect(bar, {0, 0}, {0, 0}, {0, 0}, {20, 18}, {430, 16});
    auto* barBack = bar->AddComponent<Image>();
    barBack->color = Color(0.25f, 0.25f, 0.3f, 1.f);
    GameObject* fill = GameObject::Create("Fill", &bar->transform());
    // The fill spans the whole bar, and the fill amount alone decides how much is drawn: 0.65 of
    // 430 is 279.5 units.
    Rect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->color = Color(0.3f, 0.85f, 0.35f, 1.f);
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->SetFillAmount(0.65f);
    // The three lines end 64, 110 and 150 units below the panel's top. The bar's upper edge lies
    // at 190 - 18 - 16 = 156, so nothing overlaps.
    Text(panel->transform(), "Title", "Render check", 40.f, {20, -14}, {430, 50});
    // Colours by name here and by hex code in the next line exercise both forms of the colour tag.
    Text(panel->transform(), "Line", "Passengers <color=green>12</color>/<color=red>30</color>", 30.f, {20, -70},
         {430, 40});
    Text(panel->transform(), "Fare", "Fare <color=#FFD700>2.50</color> $", 30.f, {20, -110}, {430, 40});
}
}  // namespace

void RegisterRenderCheckScene() {
    // The check makes a repeated call harmless: the first registration stays.
    if (!SceneManager::IsRegistered(kRenderCheckScene)) SceneManager::Register(kRenderCheckScene, "RenderCheck", Build);
}

}  // namespace busfare
