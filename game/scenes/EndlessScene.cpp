/*
 * Turns a route layout with four corner knots into a closed ring of square tiles and builds the
 * endless mode's scene on it. MakeRing derives the track knots, the tile locations and the trigger
 * places from the same corners, so the track, triggers and walkable floor agree with one another,
 * and a tile's index means the same place in all of them. CheckEndlessLayout has to pass first,
 * because the later steps read the first stop and count on the ring's geometry without testing
 * again. The chunks themselves are handed to the EndlessManager as prefabs, whose builders keep
 * the layout, route and sockets by shared pointer and so can run long after BuildEndlessScene has
 * returned.
 */
#include "game/scenes/EndlessScene.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/geom/Spline.h"
#include "engine/geom/SplineContainer.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/ChunksActionTrigger.h"
#include "game/bus/EndlessChunk.h"
#include "game/bus/EndlessManager.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Layers.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/KuliokUnit.h"
#include "game/scenes/Scenery.h"
#include "game/scenes/ShiftLog.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/scenes/pieces/ScenePieces.h"

namespace Scenes {

using engine::Color;
using engine::Make;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;
// Knots along a straight stretch of the ring.
constexpr float kKnotSpacing = 8.f;
// The chunk triggers lie this far into a tile.
constexpr float kTriggerInset = 1.f;

// Heading in degrees about y: +z gives 0, +x gives 90, -x gives -90. The x comes first in atan2
// because the angle is counted from z.
float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * 180.f / kPi; }

// Unit direction on the ground plane, with height ignored. Two points that coincide on the plane
// give +z instead of a division by zero.
Vector3 Dir(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.y = 0.f;
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : Vector3(0.f, 0.f, 1.f);
}

// Shared pointers rather than references, because the straight-chunk builders copy this struct and
// use it after the scene's SceneContext has gone out of scope.
struct ChunkSockets {
    std::shared_ptr<Passengers::PassengersManagerSocket> passengers;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllers;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeepers;
};

// The stop of a straight chunk built at the origin: the track runs along z through x 0, the
// kerb is on +x and the bus's middle stands at z 0.
Bus::Stops::BusStop* BuildChunkStop(engine::Transform* chunk, const StopLayout& s,
                                    const std::shared_ptr<const Routes::Route>& route, const ChunkSockets& sockets) {
    // The bus drives towards +z, so with its middle at z 0 its front is at kBusHalf. The trigger
    // places below are measured from there.
    constexpr float kBusHalf = BusShape::kLength / 2.f;
    // The stop faces the track, so its own axes are a quarter turn off the chunk's: its z points
    // to the chunk's -x and its x to the chunk's +z.
    auto stopB = Make("BusStop", chunk).Local({s.kerbOffset, s.groundHeight, 0.f})
                     .Rotation(engine::Quat::LookRotation(Vector3(-1.f, 0.f, 0.f)));
    auto* stop = stopB.Add<Bus::Stops::BusStop>([&](Bus::Stops::BusStop& b) {
        b.route = route;
        b.spawnRoutePassengers = s.spawnRoutePassengers;
        b.busMask = engine::LayerMask(Layers::kBusMask);
        b.resetTime = s.resetTime;
        b.passengersManagerSocket = sockets.passengers;
        b.controllerManagerSocket = sockets.controllers;
        b.shopkeeperManagerSocket = sockets.shopkeepers;
    });
    // Undoes the stop's quarter turn, so the shelter, the bench and the spawn locations below are
    // placed in the chunk's axes: +x away from the track, z along it. This holds because the chunk
    // is unrotated while it is built.
    engine::Transform* st = Make("Layout", stopB.tr()).Rotation(engine::Quat::identity).tr();
    Make("Shelter", st).Local({1.6f, 1.25f, 0.f}).Scale({0.1f, 2.5f, 3.6f}).Layer(Layers::kObstacle)
        .Mesh(PrimitiveType::Cube).Paint({0.62f, 0.8f, 0.9f, 0.45f}, true).Box();
    Make("ShelterRoof", st).Local({1.1f, 2.55f, 0.f}).Scale({1.2f, 0.1f, 3.8f}).Mesh(PrimitiveType::Cube)
        .Paint({0.2f, 0.45f, 0.3f, 1.f});
    Make("Bench", st).Local({1.3f, 0.45f, 0.f}).Scale({0.4f, 0.1f, 2.6f}).Mesh(PrimitiveType::Cube)
        .Paint({0.45f, 0.3f, 0.18f, 1.f});
    for (std::size_t k = 0; k < s.spawnLocations.size(); ++k)
        stop->spawnLocations.push_back(Make("SpawnLocation " + std::to_string(k), st).Local(s.spawnLocations[k]).tr());
    for (const Vector3& kerb : s.kerbLinkEnds) {
        // Converts a kerb offset from the chunk's axes to the stop's turned ones. An offset of
        // (0.5, 0, 3) becomes (3, 0, -0.5), which the stop's rotation turns back into (0.5, 0, 3).
        // The link's other end, 1 further along the stop's z, therefore lies 1 nearer to the
        // track.
        const Vector3 start(kerb.z, kerb.y, -kerb.x);
        stop->_links.push_back(engine::NavLink(stopB.tr(), start, start + Vector3(0.f, 0.f, 1.f), 1.f, true,
                                               Layers::kWalkableArea, "DoorLink"));
    }
    auto onTrack = [](float z) { return Vector3(0.f, BusShape::kHeight / 2.f, z); };
    // Placed by where the front of the bus is, spawnLead before its standing position, so that
    // passengers can appear before the bus has stopped.
    stop->spawnTrigger = TriggerOn(stopB.go(), onTrack(kBusHalf - s.spawnLead), {2.f, 5.f, 8.f});
    // The stop's x runs along the track, so this box is 1 deep there and spans kBusHalf to
    // kBusHalf + 1: the front reaches it just as the middle of the bus comes to z 0.
    stop->stopTrigger = TriggerOn(stopB.go(), onTrack(kBusHalf + 0.5f), {1.f, 5.f, 4.f});
    // Lies 12 past the front of the standing bus, so it is reached only after the bus has driven
    // on.
    stop->resetTrigger = TriggerOn(stopB.go(), onTrack(kBusHalf + 12.f), {1.f, 5.f, 4.f});
    return stop;
}

engine::Prefab StraightChunkPrefab(std::size_t variant, std::shared_ptr<const RouteLayout> layout,
                                   std::shared_ptr<const Routes::Route> route, ChunkSockets sockets) {
    const std::string name = "EndlessStraightChunk " + std::to_string(variant);
    // The lambda copies its captures, and the copied layout pointer keeps the scenery data alive
    // for each later build. The variant must be a valid index into straightChunks.
    return engine::Prefab{name, [=]() -> engine::GameObject* {
                              const ChunkSceneryLayout& look = layout->endless.straightChunks[variant];
                              auto root = Make(name);
                              for (const BoxLayout& box : look.boxes) BuildSceneryBox(box, root.tr(), true);
                              auto* chunk = root.Add<Endless::EndlessChunk>();
                              chunk->routeType = static_cast<Routes::RouteType>(look.routeType);
                              // Every straight variant gets its stop from the layout's first stop;
                              // only the scenery and the route type differ between variants.
                              chunk->busStop = BuildChunkStop(root.tr(), layout->stops.front(), route, sockets);
                              return root.go();
                          }};
}

engine::Prefab CornerChunkPrefab(std::size_t variant, std::shared_ptr<const RouteLayout> layout) {
    const std::string name = "EndlessCornerChunk " + std::to_string(variant);
    return engine::Prefab{name, [=]() -> engine::GameObject* {
                              const ChunkSceneryLayout& look = layout->endless.cornerChunks[variant];
                              auto root = Make(name);
                              for (const BoxLayout& box : look.boxes) BuildSceneryBox(box, root.tr(), true);
                              auto* chunk = root.Add<Endless::EndlessChunk>();
                              chunk->routeType = static_cast<Routes::RouteType>(look.routeType);
                              // A corner gets no stop, so busStop is left unset here. Code that
                              // walks the chunks should look at isCorner before using it.
                              chunk->isCorner = true;
                              return root.go();
                          }};
}

// One surface over the kerb of every straight location, baked once: the chunks built there
// later put their stops and links on it.
void BuildRingNav(const RouteLayout& layout, const Ring& ring) {
    const StopLayout& s = layout.stops.front();
    const float tile = layout.endless.tileSize;
    auto nav = engine::MakeNavSurface("WorldNav").AgentRadius(0.3f).Voxel(0.25f);
    for (const RingLocation& loc : ring.locations) {
        // Corner chunks have no stop, so no floor is laid for them.
        if (loc.corner) continue;
        const engine::Quaternion turn = engine::Quat::Euler(0.f, loc.yaw, 0.f);
        // Chunk coordinates to world: turn by the location's yaw, then move. At yaw 90 the kerb at
        // local (k, 0, 0) comes out at -z from the location, the right-hand side of a bus heading
        // +x and the inside of the ring.
        auto at = [&](const Vector3& local) { return loc.position + turn * local; };
        auto floor = [&](const Vector3& local, float x, float z, int area) {
            engine::NavFloor(nav.tr(), at(local), x, z, area)->transform().SetRotation(turn);
        };
        // Three floors per straight location: a kerb strip as long as the tile, so strips of
        // neighbouring tiles meet; the stop's own area, raised 0.02 to lie above that strip; and
        // the place of the standing bus at its floor height, a little narrower and 4 longer than
        // the bus.
        floor({s.kerbOffset + 0.4f, s.groundHeight, 0.f}, 4.2f, tile, -1);
        floor({s.kerbOffset, s.groundHeight + 0.02f, 0.f}, 3.f, 12.f, Layers::busStopAreaType);
        floor({0.f, BusShape::kFloorHeight, 0.f}, BusShape::kWidth - 0.2f, BusShape::kLength + 4.f, -1);
    }
}

// The run's numbers under the grading's lines on its results card, so they show and go with
// it: a caption on the left, the number the endless service fills on the right.
void BuildEndScreen(const AssessmentPiece& results, Endless::EndlessManager& m) {
    engine::GameObject* card = results.card;
    // Without a card the three number labels of the manager stay unset; the rest of the scene is
    // still built.
    if (!card) return engine::Debug::LogError("the endless end screen is not built: the results panel has no card");
    constexpr float kRow = 44.f;
    const Color ink(0.15f, 0.15f, 0.15f, 1.f);
    float y = results.nextLineY - 6.f;
    // Starts 6 below the grading's last line and is 3 * 44 + 8 = 140 high. Together that is the
    // 146 the card grows by at the end, so a change to the rows or the gap has to be made in both
    // places.
    auto block = engine::MakeUi("EndlessEndScreen", card)
                     .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, y}, {-60.f, 3.f * kRow + 8.f});
    engine::MakeUi("Rule", block).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 2.f})
        .AddImage(Color(0.6f, 0.58f, 0.52f, 1.f));
    float rowY = -8.f;
    // Adds one row and moves rowY down for the next, so the order of the calls is the order on the
    // card: rows start at -8, -52 and -96, each 40 high. The key names the object and also selects
    // the caption's localized text.
    auto row = [&](const char* key, const char* value) {
        auto r = engine::MakeUi(key, block).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, rowY}, {0.f, 40.f});
        LocalizedLabel(engine::MakeUi("Caption", r).Fill(), {"EndScreenStats", key},
                       {.size = 26.f, .anchor = engine::TextAnchor::MiddleLeft, .color = ink});
        engine::Label* number = engine::MakeUi("Value", r).Fill().AddLabel(value, 28.f, engine::TextAnchor::MiddleRight);
        number->color = ink;
        rowY -= kRow;
        return number;
    };
    m.stopsSurvivedTMP = row("StopsSurvived", "0");
    m.highscoreStopsSurvivedTMP = row("HighscoreStopsSurvived", "0");
    m.timeSpentTMP = row("TimeSpent", "0:00:00");
    // The card grows by the block, its button stays at the bottom.
    if (auto* rect = card->GetComponent<engine::RectTransform>())
        rect->SetSizeDelta(rect->sizeDelta() + engine::Vector2(0.f, 3.f * kRow + 14.f));
}

}  // namespace

// Walks the corners in driving order and adds, for each side, its corner tile and then its
// straight tiles. Locations, entries and entryDirections grow together and share one index: with 3
// locations per side there are 12, and the corners are 0, 3, 6 and 9. A layout of the wrong shape
// gives an empty ring.
Ring MakeRing(const RouteLayout& layout) {
    Ring ring;
    const EndlessRingLayout& e = layout.endless;
    if (e.locationsPerSide < 1 || layout.trackKnots.size() != 4) return ring;
    const float tile = e.tileSize, half = e.tileSize / 2.f;
    for (int k = 0; k < 4; ++k) {
        const Vector3 c = layout.trackKnots[static_cast<std::size_t>(k)];
        const Vector3 next = layout.trackKnots[static_cast<std::size_t>((k + 1) % 4)];
        // Adding 3 instead of subtracting 1 keeps the index from going negative: corner 0 has
        // corner 3 before it.
        const Vector3 prev = layout.trackKnots[static_cast<std::size_t>((k + 3) % 4)];
        const Vector3 d = Dir(c, next), dPrev = Dir(prev, c);
        const float yaw = YawOf(d);
        // The corner: a quarter circle from the middle of the edge the bus comes in by to the
        // middle of the edge it leaves by.
        const Vector3 in = c - dPrev * half, out = c + d * half, centre = in + d * half;
        // Knots at 0, 22.5, 45 and 67.5 degrees of the arc. The 90 degree point is left out
        // because it is where the straight stretch, or the next corner, puts its first knot; a
        // doubled knot would give the spline a segment of no length.
        for (int a = 0; a < 4; ++a) {
            const float th = static_cast<float>(a) * kPi / 8.f;
            ring.knots.push_back(centre + (in - centre) * std::cos(th) + (out - centre) * std::sin(th));
        }
        ring.locations.push_back({c, yaw, true});
        // The bus enters a corner tile still heading along the previous side, so the entry and its
        // direction use dPrev, while the location's yaw is that of the side it leaves by.
        ring.entries.push_back(in + dPrev * kTriggerInset);
        ring.entryDirections.push_back(dPrev);
        const float straight = tile * static_cast<float>(e.locationsPerSide - 1);
        // Stops short of the end, which is the next corner's first knot. With tiles of 40 and 3
        // per side the stretch is 80 long and gets knots at 0, 8 and so on to 72; the small margin
        // keeps rounding from adding one at 80.
        for (float s = 0.f; s < straight - 1e-3f; s += kKnotSpacing) ring.knots.push_back(out + d * s);
        for (int j = 1; j < e.locationsPerSide; ++j) {
            const Vector3 at = c + d * (tile * static_cast<float>(j));
            ring.locations.push_back({at, yaw, false});
            // One inset past the tile's incoming edge: with a tile of 40 that is 19 before its
            // centre.
            ring.entries.push_back(at - d * (half - kTriggerInset));
            ring.entryDirections.push_back(d);
        }
    }
    return ring;
}

// Returns one line per problem, and an empty list when the ring can be built. The first two checks
// return at once because the later ones index the four corners; the others are collected so that
// all are reported together.
std::vector<std::string> CheckEndlessLayout(const RouteLayout& layout) {
    std::vector<std::string> out;
    const EndlessRingLayout& e = layout.endless;
    if (e.locationsPerSide < 1) {
        out.push_back("the ring has fewer than 4 locations");
        return out;
    }
    if (layout.trackKnots.size() != 4) {
        out.push_back("the ring's track knots are not its four corners");
        return out;
    }
    // Corner to corner is half a corner tile, the straight tiles and another half tile, which
    // makes locationsPerSide whole tiles: 20 + 2 * 40 + 20 = 120 for tiles of 40 and 3 per side.
    // MakeRing needs this for a straight stretch to end where the next arc begins.
    const float side = e.tileSize * static_cast<float>(e.locationsPerSide);
    for (int k = 0; k < 4; ++k) {
        Vector3 d = layout.trackKnots[static_cast<std::size_t>((k + 1) % 4)] - layout.trackKnots[static_cast<std::size_t>(k)];
        d.y = 0.f;
        if (std::fabs(glm::length(d) - side) > 0.01f)
            out.push_back("side " + std::to_string(k) + " of the ring is not " + std::to_string(e.locationsPerSide) +
                          " tiles long");
        // Only x and z enter the y of the cross product, so this vector needs no flattening.
        // Heading +z and then +x gives a positive value, a left turn a negative one.
        const Vector3 n = layout.trackKnots[static_cast<std::size_t>((k + 2) % 4)] -
                          layout.trackKnots[static_cast<std::size_t>((k + 1) % 4)];
        // Right turns only: the kerb and the stops are on the inside.
        if (glm::cross(d, n).y < 1e-3f) out.push_back("the ring does not turn right at corner " + std::to_string((k + 1) % 4));
    }
    if (e.passengersAmounts.empty()) out.push_back("the ring's passengers table is empty");
    if (e.straightChunks.empty()) out.push_back("the ring has no straight chunk templates");
    if (e.cornerChunks.empty()) out.push_back("the ring has no corner chunk templates");
    const int n = 4 * e.locationsPerSide;
    if (e.initialChunks > n) out.push_back("the ring builds more initial chunks than it has locations");
    // Entering location i builds i + buildAhead and removes i - removeBehind. On a ring of 12, 3
    // ahead and 2 behind stay apart, but when the two add up to 12 they are the same location, and
    // beyond that the build lands on a chunk that is still standing.
    if (e.buildAhead + e.removeBehind >= n) out.push_back("the ring builds over chunks it has not removed yet");
    if (layout.stops.empty()) out.push_back("the ring has no stop to lay out its chunks' stops by");
    for (std::size_t i = 0; i < layout.stops.size(); ++i)
        if (!e.passengersAmounts.empty())
            for (int amount : e.passengersAmounts)
                if (static_cast<std::size_t>(amount) > layout.stops[i].spawnLocations.size()) {
                    out.push_back("the ring's passengers table asks for more passengers (" + std::to_string(amount) +
                                  ") than a stop has spawn locations");
                    // One report per stop is enough, even if several amounts are too large.
                    break;
                }
    return out;
}

EndlessScene BuildEndlessScene(const std::string& layoutPath) {
    EndlessScene scene;
    scene.layout = engine::Assets::Load<RouteLayout>(layoutPath);
    if (!scene.layout) {
        engine::SceneManager::FailBuild("the scene's layout data/" + layoutPath + ".json does not load");
        return scene;
    }
    const RouteLayout& layout = *scene.layout;
    scene.route = engine::Assets::Load<Routes::Route>(layout.route);
    auto problems = RouteLayout::Check(layout, scene.route.get());
    for (const std::string& p : CheckEndlessLayout(layout)) problems.push_back(p);
    for (const std::string& problem : problems) engine::SceneManager::FailBuild("data/" + layoutPath + ".json: " + problem);
    // All problems are reported before giving up. The returned scene then holds just its layout
    // and whatever route was loaded, so callers must expect the other members to be unset.
    if (!problems.empty()) return scene;
    const Ring ring = MakeRing(layout);

    SceneContext ctx;
    scene.passengersManagerSocket = ctx.passengersManagerSocket;
    scene.gameEndManagerSocket = ctx.gameEndManagerSocket;
    // The flag is static and outlives a scene, so a run that has ended would otherwise still count
    // as ended in this one.
    GameEnd::GameEndManager::IsGameEnd = false;

    engine::BuildScope scope;
    const ShiftPieces pieces = BuildShiftPieces(ctx, layout, scene.route, true);
    const PlayerPiece& player = pieces.player;
    GameEnd::GameEndManager* end = pieces.gameEnd;
    end->endlessManagerSocket = ctx.endlessManagerSocket;
    end->dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
    scene.gameEnd = end;

    BuildRouteLighting(layout, player.camera);
    BuildTown(layout);
    auto* track = Make("Track").Add<engine::SplineContainer>();
    track->AddSpline(engine::Spline::Smooth(ring.knots, true));
    scene.track = track;
    // Measured on the finished spline, since the manager's chunk distances below are fractions of
    // this length.
    const float length = track->CalculateLength();

    // The fixed ring: one location per tile, and the two chunk triggers where the bus comes in.
    auto locations = Make("ChunkLocations");
    // Kept in ring order: the position in this list is the chunk index that the triggers and the
    // yaw table use.
    std::vector<engine::Ref<engine::Transform>> locationRefs;
    for (std::size_t i = 0; i < ring.locations.size(); ++i)
        locationRefs.emplace_back(Make("ChunkLocation " + std::to_string(i), locations.tr())
                                      .At(ring.locations[i].position)
                                      .Euler({0.f, ring.locations[i].yaw, 0.f}).tr());
    const int n = static_cast<int>(ring.locations.size());
    const EndlessRingLayout& e = layout.endless;
    auto triggers = Make("ChunkTriggers");
    for (int i = 0; i < n; ++i)
        for (bool remove : {false, true}) {
            // Each location gets a build and a remove trigger at the same place, where the bus
            // enters the tile, turned to its heading so that the thin side of the box lies along
            // the track.
            const std::size_t at = static_cast<std::size_t>(i);
            auto t = Make(std::string(remove ? "RemoveChunks " : "BuildChunks ") + std::to_string(i), triggers.tr())
                         .At(ring.entries[at] + Vector3(0.f, BusShape::kHeight / 2.f, 0.f))
                         .Rotation(engine::Quat::LookRotation(ring.entryDirections[at]));
            auto* c = t.Add<engine::BoxCollider>();
            c->SetSize({10.f, 5.f, 1.f});
            c->SetIsTrigger(true);
            scene.triggers.emplace_back(t.Add<Utils::Triggers::ChunksActionTrigger>([&](auto& trig) {
                trig.endlessManagerSocket = ctx.endlessManagerSocket;
                // Indices wrap round the ring. With 12 locations, 3 ahead and 2 behind, location
                // 10 builds 13 % 12 = 1 and location 1 removes (1 - 2 + 12) % 12 = 11; n is added
                // first because % of a negative number would stay negative.
                trig.chunksIndeces = {remove ? (i - e.removeBehind + n) % n : (i + e.buildAhead) % n};
                trig.toRemove = remove;
                trig.busMask = engine::LayerMask(Layers::kBusMask);
                trig.resetTime = e.triggerResetTime;
            }));
        }

    const ChunkSockets sockets{ctx.passengersManagerSocket, ctx.controllerManagerSocket, ctx.shopkeeperManagerSocket};
    scene.endless = Make("EndlessManager").Add<Endless::EndlessManager>([&](Endless::EndlessManager& m) {
        m.endlessManagerSocket = ctx.endlessManagerSocket;
        m.assessmentManagerSocket = ctx.assessmentManagerSocket;
        m.chunkLocations = locationRefs;
        for (std::size_t v = 0; v < e.straightChunks.size(); ++v)
            m.straightChunksPrefabs.push_back(StraightChunkPrefab(v, scene.layout, scene.route, sockets));
        for (std::size_t v = 0; v < e.cornerChunks.size(); ++v)
            m.cornerChunksPrefabs.push_back(CornerChunkPrefab(v, scene.layout));
        for (int i = 0; i < n; ++i) m.indecesRotationsY.push_back({i, ring.locations[static_cast<std::size_t>(i)].yaw});
        // One location of each side is the corner, which has no stop.
        m.busStopsPerSide = e.locationsPerSide - 1;
        for (std::size_t k = 0; k < e.passengersAmounts.size(); ++k)
            m.chunkIndexPassengersAmounts.push_back({static_cast<int>(k), e.passengersAmounts[k]});
        m.initialChunks = e.initialChunks;
        // Shares of the whole track that one tile takes up. A corner is a quarter circle of radius
        // tileSize / 2, so its length is kPi * tileSize / 4. With tiles of 40 and 3 per side the
        // track is about 446 long, a straight tile about 0.090 of it and a corner about 0.070;
        // eight straights and four corners add up to 1. A track without length leaves the
        // manager's own values in place.
        if (length > 0.f) {
            m.straightChunkDistance = e.tileSize / length;
            m.cornerChunkDistance = kPi * e.tileSize / 4.f / length;
        }
    });
    // Comes after the manager is made, because it stores the new labels in it.
    BuildEndScreen(pieces.assessment, *scene.endless.get());

    BuildRingNav(layout, ring);
    // The shadow parts and the bus come before the services, which take both, and after the track,
    // which the bus is given to drive on.
    const ShadowBusParts shadow = BuildShadowBus();
    const RouteBusPiece bus = BuildRouteBus(ctx, layout, scene.route, track, {});
    scene.bus = bus.bus.bus;
    scene.driver = bus.driver;
    if (bus.driver) bus.driver->isEndless = true;
    // No route bar: the driver hides it in the endless mode, a ring has no end to show.
    BuildShiftServices(ctx, pieces, bus, shadow, {}, true, scene);
    return scene;
}

}  // namespace Scenes
