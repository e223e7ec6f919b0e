/*
 * Builds the bus from primitives and generated meshes, and a second, undrawn navigation copy of
 * its inside. BuildBus makes the root and its BusUnit first, then adds body, windows, wheels,
 * night lights, doors, seats and sounds, collecting plain pointers in BusParts and in the lists of
 * the bus component. BusPrefab registers that builder. BuildShadowBus lays out floor, obstacles
 * and seats in the same bus-local coordinates, so a point means the same place in both. Seat and
 * pole places come from shared data, while the driver's cab repeats its numbers and must be
 * changed in both builders.
 */
#include "game/scenes/prefabs/BusPrefab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Renderer.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusSounds.h"
#include "game/bus/BusUnit.h"
#include "game/bus/BusWheel.h"
#include "game/bus/DoorButton.h"
#include "game/bus/Generator.h"
#include "game/bus/LightLever.h"
#include "game/bus/Radio.h"
#include "game/bus/Seat.h"
#include "game/bus/StopsDisplay.h"
#include "game/frame/Layers.h"
#include "game/frame/SoundController.h"
#include "game/scenes/kit/VertexColoured.h"
#include "game/scenes/prefabs/HeldThings.h"

namespace Scenes {

using engine::Color;
using engine::Make;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Bus-local axes: x runs across with the doors on the positive side, y is up from zero at the
// floor's top, and z runs along the bus with the windscreen at the positive end. The half sizes
// mark the outer faces, so wall centres are set in by half of kWall.
constexpr float kHalfL = BusShape::kLength / 2.f;
constexpr float kHalfW = BusShape::kWidth / 2.f;
constexpr float kWall = 0.08f;
// Window band on the sides.
constexpr float kWindowLow = 1.05f, kWindowHigh = 2.35f;

const Color kBodyColor{0.93f, 0.74f, 0.16f, 1.f};
const Color kTrimColor{0.2f, 0.22f, 0.25f, 1.f};
const Color kFloorColor{0.3f, 0.32f, 0.34f, 1.f};
const Color kSeatColor{0.16f, 0.35f, 0.62f, 1.f};
const Color kGlassColor{0.62f, 0.8f, 0.9f, 0.3f};
const Color kDoorColor{0.55f, 0.6f, 0.62f, 0.55f};

// A solid box of the body: drawn, and blocking on the obstacle layer.
engine::GameObject* Panel(engine::Transform* parent, const char* name, const Vector3& center, const Vector3& size,
                          const Color& color, int layer = Layers::kObstacle) {
    return Make(name, parent).Local(center).Scale(size).Layer(layer).Mesh(PrimitiveType::Cube).Paint(color).Box();
}

engine::AudioSource* Sound(engine::Transform* parent, const char* name, const char* clip, bool loop) {
    return Make(name, parent).Add<engine::AudioSource>([&](engine::AudioSource& s) {
        s.SetClip(engine::AudioClips::Get(clip));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.loop = loop;
    });
}

// A pane of cracked glass in the bus-local plane x = 0 (y up, z along the bus), seen from both
// sides: shards fanned round an impact point, dark cracks along their edges and round the hole.
std::shared_ptr<engine::Mesh> CrackedPaneMesh(float width, float height, float seed) {
    // The seed is the one source of variation, so a given size and seed yield the same cracks
    // again. Triangles do not share vertices, because each carries its own flat colour and normal.
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    // Writes the triangle twice, facing +x and -x, and shifts each copy outward by lift. Shards
    // use 0, the hole 0.002 and the cracks 0.004, which keeps the layers from flickering through
    // each other on either side.
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c, const Color& color, float lift) {
        for (float side : {1.f, -1.f}) {
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const Vector3& v : {a, b, c}) {
                vertices.push_back(v + Vector3(lift * side, 0.f, 0.f));
                normals.emplace_back(side, 0.f, 0.f);
                colors.push_back(color);
            }
            // The copy facing -x takes its corners in reverse, so that its winding agrees with its
            // normal.
            if (side > 0.f)
                triangles.insert(triangles.end(), {first, first + 1, first + 2});
            else
                triangles.insert(triangles.end(), {first, first + 2, first + 1});
        }
    };
    // A crack: a thin strip from a to b, just off the shards on either side.
    const Color crack{0.08f, 0.08f, 0.1f, 1.f};
    auto line = [&](const Vector3& a, const Vector3& b, float thickness) {
        const Vector3 d = b - a;
        const float length = glm::length(d);
        // A crack of almost no length has no usable direction, and the next line divides by the
        // length.
        if (length < 1e-4f) return;
        // The direction turned a quarter in the pane's plane and cut to half the thickness: a
        // crack along z of thickness 0.014 reaches 0.007 up and 0.007 down.
        const Vector3 across = Vector3(0.f, -d.z, d.y) / length * (thickness / 2.f);
        triangle(a - across, b - across, b + across, crack, 0.004f);
        triangle(a - across, b + across, a + across, crack, 0.004f);
    };
    const float hw = width / 2.f, hh = height / 2.f;
    // The impact strays from the centre by at most a quarter of the half height and three tenths
    // of the half width. It has to stay inside the pane, or edge would work out distances below
    // zero.
    const Vector3 impact{0.f, hh * 0.25f * std::sin(seed * 3.1f), hw * 0.3f * std::cos(seed * 1.7f)};
    // Where rays from the impact meet the pane's edge.
    auto edge = [&](float angle) {
        // The angle is measured from +z towards +y. The direction has length one, so t is the
        // distance to whichever side is met first; with the impact centred and hh at 0.65,
        // straight up gives 0.65. A component near zero is skipped to avoid dividing by it, and
        // the other one then sets t.
        const float dy = std::sin(angle), dz = std::cos(angle);
        float t = 1e9f;
        if (std::fabs(dy) > 1e-5f) t = std::min(t, ((dy > 0.f ? hh : -hh) - impact.y) / dy);
        if (std::fabs(dz) > 1e-5f) t = std::min(t, ((dz > 0.f ? hw : -hw) - impact.z) / dz);
        return impact + Vector3(0.f, dy, dz) * t;
    };
    constexpr int kRays = 9;
    std::vector<float> angles;
    // Nine rays are 40 degrees apart, and the sine shifts each by at most 14 degrees either way.
    // Neighbours thus keep at least 12 degrees between them and the angles rise in order, which
    // the shard loop relies on.
    for (int i = 0; i < kRays; ++i)
        angles.push_back((static_cast<float>(i) + 0.35f * std::sin(seed + static_cast<float>(i) * 2.3f)) * 6.2831853f /
                         kRays);
    const Color shards[2] = {{0.78f, 0.84f, 0.88f, 0.55f}, {0.55f, 0.6f, 0.66f, 0.7f}};
    const Color hole{0.04f, 0.04f, 0.05f, 0.95f};
    const float holeRadius = std::min(hw, hh) * 0.12f, ring = std::min(hw, hh) * 0.45f;
    for (int i = 0; i < kRays; ++i) {
        const float a0 = angles[static_cast<std::size_t>(i)];
        // The last shard closes the circle: its second ray is the first one plus a full turn, so
        // a1 is greater than a0 here too.
        const float a1 = i + 1 < kRays ? angles[static_cast<std::size_t>(i + 1)] : angles[0] + 6.2831853f;
        // The shard between two rays follows the edge through any corner between them.
        std::vector<Vector3> rim{edge(a0)};
        // Goes through the pane's four corners. Without them a shard spanning a corner would be
        // cut off straight and leave a gap there.
        for (float c = 0.f; c < 4.f; c += 1.f) {
            const Vector3 corner{0.f, (c == 0.f || c == 3.f) ? hh : -hh, (c < 2.f) ? hw : -hw};
            // atan2 answers within half a turn either way, while the rays run on towards a full
            // turn. Adding turns until the angle reaches a0 makes the test against a1 valid: for
            // a0 at 200 degrees, a corner at -150 becomes 210.
            float ca = std::atan2(corner.y - impact.y, corner.z - impact.z);
            while (ca < a0) ca += 6.2831853f;
            if (ca < a1) rim.push_back(corner);
        }
        // The first rim point is the ray's own and stays in front. Corners are sorted by angle so
        // the fan of triangles does not fold over itself, and the second ray's point is added
        // after the sort so it stays last.
        std::sort(rim.begin() + 1, rim.end(), [&](const Vector3& p, const Vector3& q) {
            auto at = [&](const Vector3& v) {
                float a = std::atan2(v.y - impact.y, v.z - impact.z);
                while (a < a0) a += 6.2831853f;
                return a;
            };
            return at(p) < at(q);
        });
        rim.push_back(edge(a1));
        for (std::size_t k = 0; k + 1 < rim.size(); ++k) triangle(impact, rim[k], rim[k + 1], shards[i % 2], 0.f);
        auto around = [&](float angle, float r) { return impact + Vector3(0.f, std::sin(angle), std::cos(angle)) * r; };
        triangle(impact, around(a0, holeRadius), around(a1, holeRadius), hole, 0.002f);
        line(around(a0, holeRadius), edge(a0), 0.014f);
        // The far end of each chord is pulled in to between 0.7 and 1 of the ring's radius, so the
        // chords form a broken line and not a neat circle.
        line(around(a0, ring), around(a1, ring * (0.85f + 0.15f * std::cos(seed + a0))), 0.01f);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

std::shared_ptr<const engine::Material> ClearMaterial() {
    // Built on the first call and shared by the windows after that. It has zero alpha and the
    // transparent flag, so the crack mesh is present from the start but unseen until the material
    // changes.
    static const auto clear = [] {
        auto m = std::make_shared<engine::Material>("WindowWhole", "Lit");
        m->DefineColor("_BaseColor", Color(1.f, 1.f, 1.f, 0.f));
        m->transparent = true;
        return std::shared_ptr<const engine::Material>(std::move(m));
    }();
    return clear;
}

// The breakable window over a pane: an unseen layer over the glass that shows the cracks once
// broken, on the layer the aim hits; its hiss, its leak of air out through the hole and the
// point inside the pane that the passengers near it are drawn to.
Bus::Windows::BreakableWindow* BreakablePane(engine::Transform* body, float side, const Vector3& center, float width,
                                            float height, int index) {
    // side is +1 or -1, so this points from the wall into the saloon. The glass is 0.04 thick and
    // the pane sits 0.03 from its middle, which leaves 0.01 between the pane and the glass's inner
    // face.
    const float inward = -side;
    auto paneB = Make("BreakableWindow " + std::to_string(index), body)
                     .Local(center + Vector3(inward * 0.03f, 0.f, 0.f))
                     .Layer(Layers::kInteractable)
                     .Mesh(CrackedPaneMesh(width, height, static_cast<float>(index) * 1.37f + 0.4f));
    paneB.go()->GetOrAddComponent<engine::MeshRenderer>()->SetSharedMaterial(ClearMaterial());
    // A trigger: the aim finds it, while riders and the inspector meet only the glass.
    paneB.Add<engine::BoxCollider>([&](engine::BoxCollider& c) {
        // The pane object has no scale, so sizes are in bus units: thin in x, then the height,
        // then the width along z. The hiss and the leak below can use plain distances for the same
        // reason.
        c.SetSize({0.04f, height, width});
        c.SetIsTrigger(true);
    });
    auto* hiss = Make("AirHiss", paneB.tr()).Add<engine::AudioSource>([](engine::AudioSource& s) {
        s.SetClip(engine::AudioClips::Get("windowAirHiss"));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.SetVolume(0.7f);
        s.spatialBlend = 1.f;
        s.loop = true;
    });
    // The leak starts inside and streams out through the pane.
    auto leakB = Make("AirLeak", paneB.tr()).Local({inward * 0.35f, 0.f, 0.f})
                     .Rotation(engine::Quat::LookRotation(Vector3(side, 0.f, 0.f)));
    // At speed 1.2 for a lifetime of 0.35 a particle goes about 0.42; starting 0.35 inside, it
    // ends just past the pane. At 40 a second about 14 are alive at once, well below the limit of
    // 60.
    auto* leak = leakB.Add<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
        p.main.loop = true;
        p.main.duration = 1.f;
        p.main.startLifetime = 0.35f;
        p.main.startSpeed = 1.2f;
        p.main.startSize = 0.05f;
        p.main.startColor = Color(0.92f, 0.95f, 1.f, 0.6f);
        p.main.maxParticles = 60;
        p.emission.rateOverTime = 40.f;
        p.shape.radius = std::min(width, height) * 0.3f;
        p.shape.spread = 0.3f;
    });
    leakB.Add<engine::ParticleSystemRenderer>([](engine::ParticleSystemRenderer& r) {
        auto m = std::make_shared<engine::Material>("AirLeak", "Particles");
        m->DefineColor("_BaseColor", Color(0.92f, 0.95f, 1.f, 0.6f));
        m->transparent = true;
        r.SetSharedMaterial(std::move(m));
    });
    auto* attract = Make("AttractLocation", paneB.tr()).Local({inward * 0.25f, -0.2f, 0.f}).tr();
    // Added last because it takes the hiss, the leak and the attraction point made above. The
    // broken material uses the colours stored in the mesh, so swapping materials on the one
    // renderer is enough to show the cracks.
    return paneB.Add<Bus::Windows::BreakableWindow>([&](Bus::Windows::BreakableWindow& w) {
        w.meshRenderer = paneB.go()->GetComponent<engine::Renderer>();
        w.defaultMaterial = ClearMaterial();
        w.brokenMaterial = VertexColourMaterial("BrokenGlass", 0.6f, true);
        w.airHissSound = hiss;
        w.airLeakParticles = leak;
        w.timeToRepair = 3;
        w.attractLocation = attract;
        w.radiusToAttractPassengers = 1.2f;
        w.radiusToAttractPickupables = 1.5f;
        w.attractForce = 60.f;
        w.checkForThingsInterval = 0.5f;
        w.passengersMask = Layers::kPassengersMask;
        w.pickupablesMask = Layers::kPickupablesMask;
    });
}

// One side wall (+1 the door side, -1 the other) with its window band of panes between posts;
// the door side leaves the doorways open. The panes along the saloon can break.
void SideWall(engine::Transform* body, float side, std::vector<Bus::Windows::BreakableWindow*>& breakable) {
    const float x = side * (kHalfW - kWall / 2.f);
    // Spans of z that are wall (the door side skips the doorways).
    std::vector<std::pair<float, float>> spans;
    // Walks from the back to the front, closing a span at each doorway's near edge and opening the
    // next at its far edge. It needs the rear door at index 1 of kEntranceZ; the other order would
    // give a span of negative length.
    if (side > 0.f) {
        float from = -kHalfL;
        for (float dz : {BusShape::kEntranceZ[1], BusShape::kEntranceZ[0]}) {
            spans.emplace_back(from, dz - BusShape::kDoorWidth / 2.f);
            from = dz + BusShape::kDoorWidth / 2.f;
        }
        spans.emplace_back(from, kHalfL);
    } else {
        spans.emplace_back(-kHalfL, kHalfL);
    }
    constexpr float kPaneMax = 2.1f, kPost = 0.08f;
    const float paneHeight = kWindowHigh - kWindowLow;
    for (const auto& [a, b] : spans) {
        const float mid = (a + b) / 2.f, len = b - a;
        Panel(body, "Wall", {x, kWindowLow / 2.f, mid}, {kWall, kWindowLow, len}, kBodyColor);
        Panel(body, "Wall", {x, (kWindowHigh + BusShape::kHeight) / 2.f, mid},
              {kWall, BusShape::kHeight - kWindowHigh, len}, kBodyColor);
        // Rounded up so that a pane's step does not exceed 2.1: a span of 5 gives three steps of
        // about 1.67, each with glass about 1.59 wide once the post is taken off.
        const int panes = std::max(1, static_cast<int>(std::ceil(len / kPaneMax)));
        const float step = len / static_cast<float>(panes);
        for (int i = 0; i < panes; ++i) {
            const float z = a + step * (static_cast<float>(i) + 0.5f);
            const float width = step - kPost;
            Make("Window", body).Local({x, (kWindowLow + kWindowHigh) / 2.f, z})
                .Scale({kWall * 0.5f, paneHeight, width}).Layer(Layers::kObstacle)
                .Mesh(PrimitiveType::Cube).Paint(kGlassColor, true).Box();
            if (i > 0)
                Panel(body, "Post", {x, (kWindowLow + kWindowHigh) / 2.f, a + step * static_cast<float>(i)},
                      {kWall, paneHeight, kPost}, kBodyColor);
            // Not the panes by the driver's cab or the back corners.
            if (std::fabs(z) < 4.5f)
                breakable.push_back(BreakablePane(body, side, {x, (kWindowLow + kWindowHigh) / 2.f, z}, width,
                                                  paneHeight, static_cast<int>(breakable.size())));
        }
    }
    // Above the doorways.
    if (side > 0.f)
        for (float dz : BusShape::kEntranceZ)
            Panel(body, "Lintel", {x, (kWindowHigh + BusShape::kHeight) / 2.f, dz},
                  {kWall, BusShape::kHeight - kWindowHigh, BusShape::kDoorWidth}, kBodyColor);
}

// Makes a seat at each of SeatPositions, in that order, for both the drawn bus and the shadow bus,
// so an index means the same seat in the two. Without drawn it leaves out cushion and back and
// makes just the seat with its two marker points. It appends to the list and does not clear it.
void MakeSeats(engine::Transform* parent, std::vector<Bus::Seats::Seat*>& out, bool drawn) {
    int i = 0;
    for (const Vector3& p : BusShape::SeatPositions()) {
        auto seatB = Make("Seat " + std::to_string(i++), parent).Local(p);
        if (drawn) {
            // The cushion's top is at 0.5, the height of SitDownLocation below. The back is at
            // negative z, so the seat faces the windscreen.
            Panel(seatB.tr(), "Cushion", {0.f, 0.45f, 0.f}, {0.5f, 0.1f, 0.5f}, kSeatColor, Layers::kSittingObstacle);
            Panel(seatB.tr(), "Back", {0.f, 0.8f, -0.24f}, {0.5f, 0.6f, 0.08f}, kSeatColor, Layers::kSittingObstacle);
        }
        auto* seat = seatB.Add<Bus::Seats::Seat>();
        seat->sitDownLocation = Make("SitDownLocation", seatB.tr()).Local({0.f, 0.5f, 0.f}).tr();
        // The aisle beside the seat; the seat by the wall is reached from the gap in front of
        // its row (beside it stands the aisle seat).
        const bool byTheWall = p.x < -0.7f;
        // The wall seat at -0.95 is reached 0.55 forward, halfway to the next row, as rows are 1.1
        // apart. Sideways, the aisle seat gives -0.4 + 0.55 = 0.15 and a right-hand seat 0.85 -
        // 0.55 = 0.3, both in the aisle.
        const Vector3 reach = byTheWall ? Vector3(0.f, 0.f, 0.55f) : Vector3(p.x < 0.f ? 0.55f : -0.55f, 0.f, 0.f);
        seat->goToLocation = Make("GoToLocation", seatB.tr()).Local(reach).tr();
        out.push_back(seat);
    }
}

// Creates a whole new bus on each call and returns plain pointers to its parts. The BusUnit comes
// before the rest, because the wheels take a pointer to it and the windows, levers, doors and
// entrances are added to its lists.
BusParts BuildBus() {
    BusParts parts;
    auto rootB = Make("Bus");
    parts.root = rootB;
    engine::Transform* root = rootB.tr();
    rootB.Add<engine::Rigidbody>([](engine::Rigidbody& rb) {
        // Kinematic and without gravity, the body moves when code moves it; collisions and weight
        // do not push it about.
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
    });
    parts.bus = rootB.Add<Bus::BusUnit>([](Bus::BusUnit& b) { b.stopTime = 5.f; });

    auto body = Make("Body", root);
    engine::Transform* b = body.tr();
    parts.floor = Panel(b, "Floor", {0.f, -0.05f, 0.f}, {BusShape::kWidth, 0.1f, BusShape::kLength}, kFloorColor,
                        Layers::kGround);
    // Fills the side from the underside of the floor slab, at -0.1, down to -kFloorHeight.
    Panel(b, "Skirt", {0.f, -BusShape::kFloorHeight / 2.f - 0.05f, 0.f},
          {BusShape::kWidth, BusShape::kFloorHeight - 0.1f, BusShape::kLength}, kTrimColor);
    Panel(b, "Roof", {0.f, BusShape::kHeight + 0.05f, 0.f}, {BusShape::kWidth, 0.1f, BusShape::kLength}, kBodyColor);
    // Both calls add to one list, door side first, and a pane takes its number from the list's
    // length, so the numbering runs on from one side to the other.
    SideWall(b, 1.f, parts.windows);
    SideWall(b, -1.f, parts.windows);
    for (auto* w : parts.windows) parts.bus->windows.emplace_back(w);
    // Front: a low dash and the windscreen; back: a wall with a rear window.
    Panel(b, "Dash", {0.f, 0.5f, kHalfL - kWall / 2.f}, {BusShape::kWidth, 1.f, kWall}, kBodyColor);
    Make("Windscreen", b).Local({0.f, 1.85f, kHalfL - kWall / 2.f}).Scale({BusShape::kWidth - 0.1f, 1.7f, kWall * 0.5f})
        .Layer(Layers::kObstacle).Mesh(PrimitiveType::Cube).Paint(kGlassColor, true).Box();
    Panel(b, "Back", {0.f, BusShape::kHeight / 2.f, -kHalfL + kWall / 2.f}, {BusShape::kWidth, BusShape::kHeight, kWall},
          kBodyColor);
    Panel(b, "DriverCab", {-0.7f, 0.6f, kHalfL - 1.2f}, {1.0f, 1.2f, 1.4f}, kTrimColor);
    // Each wheel turns on a hub whose x is the axle; a light band on the tyre shows it turning.
    for (float z : {kHalfL - 2.f, -kHalfL + 2.2f})
        for (float x : {-kHalfW - 0.08f, kHalfW + 0.08f}) {
            // The hub is 0.4 above the road, the radius of a wheel 0.8 across, so the tyre just
            // touches it. The hub carries no scale, and the tyre and the band turn with it as its
            // children.
            auto hub = Make("WheelHub", b).Local({x, -BusShape::kFloorHeight + 0.4f, z});
            Make("Wheel", hub.tr()).Euler({0.f, 0.f, 90.f}).Scale({0.8f, 0.12f, 0.8f}).Mesh(PrimitiveType::Cylinder)
                .Paint({0.08f, 0.08f, 0.08f, 1.f});
            Make("Spoke", hub.tr()).Local({x < 0.f ? -0.07f : 0.07f, 0.f, 0.f}).Scale({0.02f, 0.7f, 0.12f})
                .Mesh(PrimitiveType::Cube).Paint({0.6f, 0.6f, 0.62f, 1.f});
            parts.wheels.push_back(hub.Add<Bus::Wheels::BusWheel>([&](Bus::Wheels::BusWheel& w) {
                w.regularController = parts.bus;
                w.rotationSpeed = 360.f;
            }));
        }
    // The night bus's saloon lamps, each on its lever, and the generator that feeds them.
    auto night = Make("NightAttributes", root);
    auto* generator = Make("Generator", night.tr()).Local({0.8f, 0.45f, -kHalfL + 0.5f}).Scale({0.6f, 0.9f, 0.5f})
                          .Layer(Layers::kInteractable).Mesh(PrimitiveType::Cube).Paint({0.3f, 0.32f, 0.28f, 1.f}).Box()
                          .Add<Bus::Night::Generator>([](Bus::Night::Generator& g) {
                              g.maxEnergy = 100.f;
                              g.interactCost = 10;
                          });
    for (int i = 0; i < 4; ++i) {
        // The charge icons stand in a column on the generator's front.
        auto icon = Make("EnergyIcon " + std::to_string(i), night.tr())
                        .Local({0.8f, 0.2f + 0.18f * static_cast<float>(i), -kHalfL + 0.76f}).Scale({0.3f, 0.12f, 0.02f})
                        .Mesh(PrimitiveType::Cube).Paint({0.2f, 0.85f, 0.3f, 1.f});
        generator->energyIcons.emplace_back(icon.go()->GetComponent<engine::Renderer>());
    }
    const float section = BusShape::kLength / 4.f;
    for (int i = 0; i < 4; ++i) {
        // Lamp 0 is the one at the front; each stands in the middle of its own quarter.
        const float z = kHalfL - section * (static_cast<float>(i) + 0.5f);
        auto lamp = Make("SaloonLamp " + std::to_string(i), night.tr()).Local({0.f, BusShape::kHeight - 0.05f, z})
                        .Scale({0.5f, 0.05f, 0.9f}).Mesh(PrimitiveType::Cube).Paint({1.f, 0.95f, 0.85f, 1.f});
        // The lamp's scale applies to its child, so -4 times 0.05 puts the light 0.2 below the
        // lamp.
        auto* light = Make("Light", lamp.tr()).Local({0.f, -4.f, 0.f}).Add<engine::Light>([](engine::Light& l) {
            l.type = engine::LightType::Point;
            l.color = Color(1.f, 0.93f, 0.8f, 1.f);
            l.intensity = 1.f;
            l.range = 5.f;
        });
        light->SetEnabled(false);
        auto leverB = Make("LightLever " + std::to_string(i), night.tr())
                          .Local({-0.15f + 0.1f * static_cast<float>(i), 1.35f, kHalfL - 0.6f}).Scale({0.05f, 0.12f, 0.05f})
                          .Layer(Layers::kInteractable).Mesh(PrimitiveType::Cube).Paint({0.8f, 0.15f, 0.1f, 1.f}).Box();
        auto* lever = leverB.Add<Bus::Night::LightLever>([&](Bus::Night::LightLever& l) {
            l.lights.emplace_back(light);
            l.energyCostPerSecond = 0.5f;
        });
        // The lamp's lit area: its quarter of the saloon.
        Make("LitArea " + std::to_string(i), night.tr()).Local({0.f, BusShape::kHeight / 2.f, z})
            .Layer(Layers::kIgnoreRaycast)
            .With<engine::BoxCollider>([&](engine::BoxCollider& c) {
                // Four boxes of one section each cover the length of the bus without overlapping.
                // As triggers on the ignore-raycast layer they neither block riders nor stop the
                // aim.
                c.SetSize({BusShape::kWidth, BusShape::kHeight, section});
                c.SetIsTrigger(true);
            })
            .Add<Bus::Night::LightLeverTrigger>([&](Bus::Night::LightLeverTrigger& t) {
                t.lightLever = lever;
                // MaskOf turns the passenger layer's number into a mask, while the player's
                // constant is one already.
                t.saveLitObjectsMask = Layers::MaskOf(Layers::kPassenger) | Layers::kPlayerMask;
            });
        generator->lightLevers.emplace_back(lever);
        parts.bus->lightLevers.emplace_back(lever);
    }
    parts.generator = generator;

    // The radio on the driver's cab, and the stops display over the windscreen.
    parts.radio = Make("Radio", b).Local({-0.45f, 1.28f, kHalfL - 0.75f}).Scale({0.36f, 0.14f, 0.22f})
                      .Layer(Layers::kInteractable).Mesh(PrimitiveType::Cube).Paint({0.15f, 0.15f, 0.18f, 1.f}).Box()
                      .Add<Bus::Radio::Radio>([](Bus::Radio::Radio& r) {
                          r.controllerManagerSocket = engine::Assets::Shared<Controllers::ControllerManagerSocket>();
                      });
    // Canvas units are shrunk by 0.004, so the board of 420 by 70 measures 1.68 by 0.28 in the
    // bus. The half turn about y makes it face the saloon.
    auto display = Make("StopsDisplay", b).Local({0.f, BusShape::kHeight - 0.3f, kHalfL - kWall - 0.05f})
                       .Rotation(engine::Quat::Euler(0.f, 180.f, 0.f)).Scale(0.004f);
    display.Add<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    display.go()->GetOrAddComponent<engine::RectTransform>()->SetSizeDelta({420, 70});
    engine::MakeUi("Back", display).Fill().AddImage(Color(0.05f, 0.05f, 0.05f, 1.f));
    // A dark board: the display follows the stops but shows no name.
    parts.stopsDisplay = display.Add<Bus::Stops::StopsDisplay>([](Bus::Stops::StopsDisplay& d) {
        d.initialOffset = 420.f;
        d.moveSpeed = 60.f;
    });
    for (float z : BusShape::kPoleZ)
        Make("Pole", b).Local({BusShape::kPoleX, BusShape::kHeight / 2.f, z}).Scale({0.05f, BusShape::kHeight / 2.f, 0.05f})
            .Layer(Layers::kObstacle).Mesh(PrimitiveType::Cylinder).Paint({0.8f, 0.8f, 0.8f, 1.f}).Collider();

    auto inside = Make("Inside", root).Local({0.f, BusShape::kHeight / 2.f, 0.f}).Layer(Layers::kBus);
    parts.insideTrigger = inside.Add<engine::BoxCollider>([](engine::BoxCollider& c) {
        // Smaller by 0.1 at each face, which is more than the wall's 0.08, so the trigger ends
        // inside the walls and does not reach out to things beside the bus.
        c.SetSize({BusShape::kWidth - 0.2f, BusShape::kHeight - 0.2f, BusShape::kLength - 0.2f});
        c.SetIsTrigger(true);
    });

    parts.bottomPoint = Make("BottomPoint", root).Local({0.f, -BusShape::kFloorHeight, 0.f}).tr();

    const float doorX = kHalfW - kWall / 2.f;
    // Each leaf of a pair slides its own way.
    const std::shared_ptr<const engine::AnimatorController> doorAnimations[2] = {
        engine::Assets::Load<engine::AnimatorController>("animators/bus_door_left"),
        engine::Assets::Load<engine::AnimatorController>("animators/bus_door_right")};
    // k numbers the doorway throughout: the entrance point, the pair of leaves, the button and its
    // orderId share it, so the lists in BusParts stay in step, with two doors to each entrance.
    for (int k = 0; k < 2; ++k) {
        const float z = BusShape::kEntranceZ[k];
        parts.entrances.push_back(Make("Entrance " + std::to_string(k), root).Local({kHalfW - 0.5f, 0.f, z}).tr());
        std::vector<Bus::Doors::BusDoor*> pair;
        for (int leaf = 0; leaf < 2; ++leaf) {
            // Leaf 0 covers the rear half of the doorway and leaf 1 the front half, each centred a
            // quarter of the width from the middle. The 0.02 taken off the leaf's size below
            // leaves a slit between them.
            const float dz = (leaf == 0 ? -1.f : 1.f) * BusShape::kDoorWidth / 4.f;
            const Vector3 leafSize{kWall * 0.6f, kWindowHigh - 0.1f, BusShape::kDoorWidth / 2.f - 0.02f};
            auto doorB = Make(std::string("Door ") + std::to_string(k) + (leaf == 0 ? "L" : "R"), root)
                             .Local({doorX, kWindowHigh / 2.f + 0.05f, z + dz}).Layer(Layers::kObstacle);
            // The collider belongs to the door object and not to the leaf, so it stays in the
            // doorway while the leaf slides.
            auto* blocker = doorB.Add<engine::BoxCollider>([&](engine::BoxCollider& c) { c.SetSize(leafSize); });
            // The leaf slides along the side as the door's animation plays.
            auto leafB = Make("Leaf", doorB.tr()).Local({0.f, 0.f, 0.f}).Scale(leafSize).Mesh(PrimitiveType::Cube).Paint(kDoorColor, true);
            auto* animator = doorB.Add<engine::Animator>([&](engine::Animator& a) { a.SetController(doorAnimations[leaf]); });
            auto* door = doorB.Add<Bus::Doors::BusDoor>();
            // Leaf 1 is the right one here and in doorAnimations, so the flag and the animation
            // have to change together.
            door->isRight = leaf == 1;
            door->animator = animator;
            door->colliders.push_back(blocker);
            door->meshRenderer.push_back(leafB.go()->GetComponent<engine::Renderer>());
            parts.doors.push_back(door);
            pair.push_back(door);
        }
        auto buttonB = Make("DoorButton " + std::to_string(k), root)
                           .Local({doorX - 0.1f, 1.3f, z - BusShape::kDoorWidth / 2.f - 0.2f})
                           .Layer(Layers::kInteractable);
        DrawDoorButton(buttonB.tr(), {0.03f, 0.14f, 0.14f});
        // The click target stays the box the button always had.
        buttonB.Add<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetSize({0.06f, 0.14f, 0.14f}); });
        auto* button = buttonB.Add<Bus::Doors::DoorButton>([&](Bus::Doors::DoorButton& db) {
            db.orderId = k;
            db.openTime = 5.f;
        });
        for (auto* d : pair) button->doors.push_back(d);
        parts.doorButtons.push_back(button);
    }
    for (auto* d : parts.doors) parts.bus->doors.push_back(d);
    for (auto* e : parts.entrances) parts.bus->entrancesLocations.push_back(e);

    MakeSeats(root, parts.seats, true);

    auto soundsB = Make("Sounds", root);
    parts.sounds = soundsB.Add<Bus::BusSounds>();
    engine::Transform* s = soundsB.tr();
    parts.sounds->startRideSound = Sound(s, "StartRide", "busStartRide", false);
    parts.sounds->endRideSound = Sound(s, "EndRide", "busEndRide", false);
    parts.sounds->rideSound = Sound(s, "Ride", "busRide", true);
    parts.sounds->waitSound = Sound(s, "Wait", "busWait", true);
    parts.sounds->nextStopSound = Sound(s, "NextStop", "busNextStop", false);
    parts.sounds->stopSound = Sound(s, "StopAnnouncement", "busStopAnnouncement", false);
    parts.sounds->shakeSound = Sound(s, "Shake", "busShake", false);
    parts.bus->soundsController = parts.sounds;
    return parts;
}

}  // namespace

// The drawn bus, the shadow bus and its obstacles all read this list, so their seats agree. The
// left side has eight rows, from -5.2 to 2.5 in steps of 1.1, the wall seat before the aisle seat
// in each. If an x changes, the test against -0.7 in MakeSeats has to go on telling the two apart.
std::vector<Vector3> BusShape::SeatPositions() {
    std::vector<Vector3> out;
    // Pairs along the left side, and single seats behind the rear door on the right.
    for (float z = -5.2f; z <= 2.6f; z += 1.1f) {
        out.emplace_back(-0.95f, 0.f, z);
        out.emplace_back(-0.4f, 0.f, z);
    }
    for (float z = -5.2f; z <= -3.4f; z += 0.9f) out.emplace_back(0.85f, 0.f, z);
    return out;
}

const engine::PrefabOf<BusParts>& BusPrefab() {
    // The first call registers the builder under the name Bus. The static keeps the handle, so
    // later calls return the same one and do not register again.
    static const auto prefab = engine::Prefabs::Register<BusParts>("Bus", BuildBus);
    return prefab;
}

// Makes the navigation twin of the bus with no body drawn and no bus component; the surface's own
// object serves as its root.
ShadowBusParts BuildShadowBus() {
    ShadowBusParts parts;
    // The bus's own frame at the origin: a bus-local point is a world point here.
    auto nav = engine::MakeNavSurface("ShadowBus").AgentRadius(0.2f).Voxel(0.05f).DefaultArea(Layers::busFloorAreaType);
    parts.root = &nav.surface()->gameObject();
    // The floor stops at the inner faces of the walls, so the walls need no boxes of their own.
    nav.Floor({0.f, 0.f, 0.f}, BusShape::kWidth - 2.f * kWall, BusShape::kLength - 2.f * kWall);
    // The same centre and size as the DriverCab panel in BuildBus. If one moves, the other has to
    // follow, or agents would be led through the drawn cab.
    nav.Box({-0.7f, 0.6f, kHalfL - 1.2f}, {1.0f, 1.2f, 1.4f}, Layers::kNotWalkableArea, "DriverCab");
    // A seat's box reaches 0.25 from its centre and the agent's radius is 0.2, so the point 0.55
    // away where a rider is sent lies clear of that seat.
    for (const Vector3& p : BusShape::SeatPositions())
        nav.Box(p + Vector3(0.f, 0.45f, 0.f), {0.5f, 0.9f, 0.5f}, Layers::kNotWalkableArea, "Seat");
    // Wider than the pole: the riders' bodies are wider than their agents.
    for (float z : BusShape::kPoleZ) nav.Box({BusShape::kPoleX, 1.f, z}, {0.4f, 2.f, 0.4f}, Layers::kNotWalkableArea, "Pole");
    MakeSeats(nav.tr(), parts.seats, false);
    return parts;
}

}  // namespace Scenes
