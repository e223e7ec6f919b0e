#include "game/scenes/prefabs/HeldThings.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/scenes/kit/VertexColoured.h"

namespace Scenes {

using namespace engine;

namespace {

std::shared_ptr<const Material> HeldMaterial() { return VertexColourMaterial("Held", 0.3f, false); }

// One painted piece in the parent's own frame (the parent may already be turned).
Renderer* Part(Transform* parent, const char* name, PrimitiveType type, const Vector3& at, const Vector3& scale,
               const Color& color, const Vector3& euler = Vector3(0.f)) {
    auto b = Make(name, parent).Mesh(ColouredPrimitive(type, color));
    Transform& t = b.transform();
    t.SetLocalPosition(at);
    t.SetLocalRotation(Quat::Euler(euler.x, euler.y, euler.z));
    t.SetLocalScale(scale);
    auto* r = b.go()->GetOrAddComponent<MeshRenderer>();
    r->SetSharedMaterial(HeldMaterial());
    return r;
}

const Color kTicketYellow(0.96f, 0.84f, 0.36f, 1.f);
const Color kInkRed(0.7f, 0.18f, 0.15f, 1.f);
const Color kDarkGrey(0.16f, 0.17f, 0.19f, 1.f);
const Color kSteel(0.62f, 0.64f, 0.67f, 1.f);
const Color kLeather(0.42f, 0.25f, 0.13f, 1.f);
const Color kLeatherDark(0.3f, 0.17f, 0.09f, 1.f);
const Color kBrass(0.85f, 0.68f, 0.3f, 1.f);
const Color kKraft(0.74f, 0.58f, 0.38f, 1.f);

}  // namespace

void DrawTicketRoll(Transform* roll) {
    // The paper roll turns on a steel axle between two side plates of a dark holder.
    Part(roll, "Roll", PrimitiveType::Cylinder, {0.f, 0.01f, 0.f}, {0.06f, 0.024f, 0.06f}, kTicketYellow, {0.f, 0.f, 90.f});
    Part(roll, "Axle", PrimitiveType::Cylinder, {0.f, 0.01f, 0.f}, {0.012f, 0.034f, 0.012f}, kSteel, {0.f, 0.f, 90.f});
    for (float x : {-0.03f, 0.03f})
        Part(roll, "SidePlate", PrimitiveType::Cube, {x, 0.f, 0.f}, {0.006f, 0.06f, 0.05f}, kDarkGrey);
    Part(roll, "Base", PrimitiveType::Cube, {0.f, -0.028f, 0.f}, {0.066f, 0.008f, 0.056f}, kDarkGrey);
    // The loose end: a strip of tickets over the front, with a perforation and a red print.
    Part(roll, "Strip", PrimitiveType::Cube, {0.f, -0.006f, 0.034f}, {0.044f, 0.05f, 0.002f}, kTicketYellow);
    Part(roll, "Perforation", PrimitiveType::Cube, {0.f, -0.012f, 0.0355f}, {0.044f, 0.0015f, 0.001f}, kInkRed);
    Part(roll, "Print", PrimitiveType::Cube, {0.f, -0.024f, 0.0355f}, {0.026f, 0.005f, 0.001f}, kInkRed);
}

Renderer* DrawCardTerminal(Transform* terminal) {
    Renderer* body = Part(terminal, "Look", PrimitiveType::Cube, {0.f, 0.f, 0.f}, {0.06f, 0.016f, 0.1f}, kDarkGrey);
    const float top = 0.0085f;
    // The screen at the far end, lit, in a black bezel; a card slot across the far edge.
    Part(terminal, "Bezel", PrimitiveType::Cube, {0.f, top, 0.025f}, {0.05f, 0.002f, 0.036f}, Color(0.04f, 0.04f, 0.05f, 1.f));
    Part(terminal, "Screen", PrimitiveType::Cube, {0.f, top + 0.0008f, 0.025f}, {0.042f, 0.002f, 0.028f},
         Color(0.45f, 0.85f, 0.8f, 1.f));
    Part(terminal, "Slot", PrimitiveType::Cube, {0.f, 0.002f, 0.0495f}, {0.044f, 0.003f, 0.002f}, Color(0.02f, 0.02f, 0.02f, 1.f));
    // Twelve keys in four rows, and the red, yellow and green keys below them.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            Part(terminal, "Key", PrimitiveType::Cube,
                 {-0.014f + 0.014f * static_cast<float>(col), top, -0.001f - 0.0085f * static_cast<float>(row)},
                 {0.011f, 0.003f, 0.006f}, Color(0.82f, 0.83f, 0.85f, 1.f));
    const Color keys[] = {Color(0.85f, 0.2f, 0.2f, 1.f), Color(0.95f, 0.8f, 0.2f, 1.f), Color(0.2f, 0.7f, 0.3f, 1.f)};
    for (int col = 0; col < 3; ++col)
        Part(terminal, "FunctionKey", PrimitiveType::Cube, {-0.014f + 0.014f * static_cast<float>(col), top, -0.04f},
             {0.011f, 0.003f, 0.007f}, keys[col]);
    return body;
}

void DrawCashBag(Transform* bag, float width, float depth) {
    const float wall = 0.012f;
    // The bottom and the four walls of an open leather bag, its flap thrown back over the back.
    Part(bag, "Body", PrimitiveType::Cube, {0.f, -0.055f, 0.f}, {width, 0.01f, depth}, kLeather);
    Part(bag, "Front", PrimitiveType::Cube, {0.f, -0.03f, depth / 2.f}, {width, 0.06f, wall}, kLeather);
    Part(bag, "Back", PrimitiveType::Cube, {0.f, -0.03f, -depth / 2.f}, {width, 0.06f, wall}, kLeather);
    for (float x : {-width / 2.f, width / 2.f})
        Part(bag, "Side", PrimitiveType::Cube, {x, -0.03f, 0.f}, {wall, 0.06f, depth}, kLeather);
    Part(bag, "Flap", PrimitiveType::Cube, {0.f, -0.002f, -depth / 2.f - 0.05f}, {width * 0.96f, 0.006f, 0.1f}, kLeatherDark,
         {-20.f, 0.f, 0.f});
    Part(bag, "Clasp", PrimitiveType::Cube, {0.f, -0.01f, depth / 2.f + 0.008f}, {0.05f, 0.03f, 0.006f}, kBrass);
    // The strap from each end up towards the shoulder.
    for (float x : {-width / 2.f - 0.01f, width / 2.f + 0.01f})
        Part(bag, "Strap", PrimitiveType::Cube, {x, 0.05f, -0.02f}, {0.008f, 0.16f, 0.03f}, kLeatherDark, {-15.f, 0.f, 0.f});
}

void DrawBillStack(Transform* pocket, const Vector3& size, const Color& color) {
    Part(pocket, "Bills", PrimitiveType::Cube, {0.f, 0.f, 0.f}, size, color);
    // A lighter top note and the paper band round the stack.
    Part(pocket, "TopNote", PrimitiveType::Cube, {0.f, size.y / 2.f, 0.f}, {size.x * 0.98f, 0.002f, size.z * 0.98f},
         Color(color.r * 1.15f, color.g * 1.15f, color.b * 1.15f, 1.f));
    Part(pocket, "Band", PrimitiveType::Cube, {0.f, 0.f, 0.f}, {size.x * 1.02f, size.y * 1.1f, size.z * 0.25f},
         Color(0.93f, 0.9f, 0.82f, 1.f));
}

void DrawPaperBag(Transform* bag) {
    // A tall box of kraft paper, its top edge folded out, a darker inside showing.
    Part(bag, "Paper", PrimitiveType::Cube, {0.f, -0.01f, 0.f}, {0.16f, 0.18f, 0.1f}, kKraft);
    Part(bag, "Inside", PrimitiveType::Cube, {0.f, 0.081f, 0.f}, {0.145f, 0.002f, 0.085f}, Color(0.3f, 0.22f, 0.14f, 1.f));
    Part(bag, "Fold", PrimitiveType::Cube, {0.f, 0.07f, 0.f}, {0.165f, 0.02f, 0.105f}, Color(0.8f, 0.65f, 0.45f, 1.f));
    // The side gussets' creases.
    for (float x : {-0.081f, 0.081f})
        Part(bag, "Crease", PrimitiveType::Cube, {x, -0.02f, 0.f}, {0.002f, 0.15f, 0.004f}, Color(0.6f, 0.46f, 0.3f, 1.f));
}

void DrawDoorButton(Transform* button, const Vector3& size) {
    // A yellow plate on the wall, a black rim and a big green push button pointing into the bus.
    Part(button, "Plate", PrimitiveType::Cube, {0.f, 0.f, 0.f}, size, Color(0.95f, 0.78f, 0.15f, 1.f));
    const float face = -size.x / 2.f;
    Part(button, "Rim", PrimitiveType::Cylinder, {face - 0.006f, 0.f, 0.f}, {0.1f, 0.006f, 0.1f}, Color(0.08f, 0.08f, 0.08f, 1.f),
         {0.f, 0.f, 90.f});
    Part(button, "Push", PrimitiveType::Cylinder, {face - 0.016f, 0.f, 0.f}, {0.08f, 0.012f, 0.08f}, Color(0.1f, 0.75f, 0.25f, 1.f),
         {0.f, 0.f, 90.f});
    // Two arrows apart above the button: the doors it opens.
    for (float z : {-0.02f, 0.02f})
        Part(button, "Sign", PrimitiveType::Cube, {face - 0.001f, 0.05f, z}, {0.002f, 0.012f, 0.025f}, Color(0.1f, 0.1f, 0.1f, 1.f),
             {0.f, 0.f, 0.f});
}

}  // namespace Scenes
