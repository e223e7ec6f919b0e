/*
 * Builds a playable route scene out of a layout and its route. BuildRouteScene loads and checks
 * both, then calls the other builders in order of need: the HUD, managers and player first, then
 * the light, town, track, road, stops, navigation and bus, and last the services that tie them
 * together. The track's spline is the common measure: the road, the stops and the bus are all
 * placed by fractions of it from 0 to 1. A SceneContext passes through most builders and carries
 * the manager sockets and shared objects by which the pieces reach each other.
 */
#include "game/scenes/prefabs/ItemPrefabs.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/pieces/SellerPiece.h"
#include "game/shop/ShopkeeperManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Spline.h"
#include "engine/geom/SplineContainer.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "game/bus/SplineCuboid.h"
#include "game/bus/SplineSampler.h"
#include "game/passengers/spills/KnockPassengerTrigger.h"
#include "engine/render/Light.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Generator.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/Routebar.h"
#include "game/frame/GameManager.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/DiscontentBar.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/CameraController.h"
#include "game/player/DialogueController.h"
#include "game/player/KuliokUnit.h"
#include "game/player/NPCInteractionView.h"
#include "game/scenes/Scenery.h"
#include "game/scenes/ShiftLog.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/ControllerPiece.h"
#include "game/scenes/pieces/DayCyclePiece.h"
#include "game/scenes/pieces/FightPieces.h"
#include "game/scenes/pieces/LocalizationPiece.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/pieces/ServingPiece.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"

namespace Scenes {

using engine::Color;
using engine::Make;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Where along the track (0-1) a distance in metres from its start lies.
float AtDistance(float metres, float length) { return length > 0.f ? std::clamp(metres / length, 0.f, 1.f) : 0.f; }

// Drops the height and scales the rest to length 1, so (3, 9, 4) becomes (0.6, 0, 0.8). A vector
// with no level part, such as a vertical tangent, gives +z instead of a division by zero.
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vector3(0.f, 0.f, 1.f);
}

// The faces of the discontent bar, calm to furious, and the values they show from.
constexpr const char* kDiscontentFaces[] = {"DiscontentFaceCalm", "DiscontentFaceCross", "DiscontentFaceFurious"};
// Paired with the faces above by index, so both arrays need the same length and order: face 1 goes
// with 0.5, face 2 with 0.8.
constexpr float kDiscontentFaceThresholds[] = {0.f, 0.5f, 0.8f};

// The bar across the top of the HUD: a dark track, the red fill the slider stretches, the face
// at its left end.
Passengers::DiscontentBar* BuildDiscontentBar(engine::GameObject* barObject) {
    // BuildCrowd passes null when there is no player or the player has no bar. It then stores the
    // null returned here and still builds the crowd.
    if (!barObject) {
        engine::Debug::LogError("the discontent bar is not built: the player has no bar object for it");
        return nullptr;
    }
    auto* rect = barObject->GetOrAddComponent<engine::RectTransform>();
    // Anchored and pivoted at the middle of the top edge, so the bar stays centred at any screen
    // width, with its own top 22 units down.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    rect->SetAnchoredPosition({0.f, -22.f});
    rect->SetSizeDelta({320.f, 26.f});
    engine::MakeUi("Track", barObject).Fill().AddImage(Color(0.1f, 0.1f, 0.12f, 0.75f));
    // Inset top and bottom only, so an empty bar shows no red at all.
    auto fill = engine::MakeUi("Fill", barObject).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, -6.f});
    fill.AddImage(Color(0.85f, 0.25f, 0.15f, 1.f));
    auto slider = engine::MakeUi("Slider", barObject).Fill();
    auto* s = slider.Add<engine::Slider>();
    // The slider has no picture of its own: it works on the fill's rect, and the bar below gets
    // both the slider and that same rect.
    s->fillRect = fill.rect();
    s->SetMinValue(0.f);
    s->SetMaxValue(1.f);
    // Registered under the same names that the face image and facesSprites use, at the 40 by 40
    // size of the image.
    for (const char* sprite : kDiscontentFaces) engine::Sprites::Register(sprite, {40.f, 40.f});
    auto* face = engine::MakeUi("Face", barObject)
                     .Rect({0.f, 0.5f}, {0.f, 0.5f}, {1.f, 0.5f}, {-8.f, 0.f}, {40.f, 40.f})
                     .AddImage(Color::white(), kDiscontentFaces[0]);
    auto* bar = barObject->AddComponent<Passengers::DiscontentBar>();
    bar->discontentSlider = s;
    bar->discontentFace = face;
    bar->facesSprites.assign(std::begin(kDiscontentFaces), std::end(kDiscontentFaces));
    bar->facesThresholds.assign(std::begin(kDiscontentFaceThresholds), std::end(kDiscontentFaceThresholds));
    bar->discontentAnimationDuration = 0.4f;
    bar->fillRectTransform = fill.rect();
    return bar;
}

}  // namespace

// Sets the sky and the ambient light, then adds one sun and the lamps. Without a camera only the
// sky colour is skipped. The ambient light belongs to the current world's LightSet, not to an
// object of this scene, so it is set on every build.
void BuildRouteLighting(const RouteLayout& layout, engine::Camera* camera) {
    if (camera) camera->backgroundColor = layout.skyColor;
    engine::World::Current().GetSystem<engine::LightSet>().ambient = layout.ambient;
    Make("Sun").Euler(layout.sunEuler).With<engine::Light>([&](engine::Light& l) {
        l.type = engine::LightType::Directional;
        l.color = layout.sunColor;
        l.intensity = layout.sunIntensity;
    });
    auto lamps = Make("Lamps");
    // The light, post and head are siblings under "Lamps", each placed from the lamp's position.
    // The post takes the ground to be at y 0: its middle is at half the light's height, so a lamp
    // at y 6 has its post centred at y 3.
    for (const LampLayout& lamp : layout.lamps) {
        Make("Lamp", lamps.tr()).At(lamp.position).With<engine::Light>([&](engine::Light& l) {
            l.type = engine::LightType::Point;
            l.color = lamp.color;
            l.intensity = lamp.intensity;
            l.range = lamp.range;
        });
        // The post under the light and its glowing head.
        Make("Post", lamps.tr()).At({lamp.position.x, lamp.position.y / 2.f, lamp.position.z})
            .Scale({0.12f, lamp.position.y / 2.f, 0.12f}).Mesh(PrimitiveType::Cylinder).Paint({0.25f, 0.25f, 0.27f, 1.f});
        // The head takes the lamp's own colour at night and a pale grey by day, though the light
        // itself is added in both cases.
        Make("Head", lamps.tr()).At(lamp.position + Vector3(0.f, 0.15f, 0.f)).Scale(0.35f).Mesh(PrimitiveType::Sphere)
            .Paint(layout.isNight ? lamp.color : Color(0.85f, 0.85f, 0.8f, 1.f));
    }
}

// Places only the visible boxes. Their walkable flag is read later by BuildWorldNav, which goes
// through the same list again for the navigation floors.
void BuildTown(const RouteLayout& layout) {
    auto town = Make("Town");
    for (const BoxLayout& box : layout.boxes) BuildSceneryBox(box, town.tr(), false);
}

// Makes one smooth spline through the knots in order of travel. BuildRouteScene gets here only
// after RouteLayout::Check has refused tracks with fewer than two knots.
engine::SplineContainer* BuildTrack(const RouteLayout& layout) {
    auto* track = Make("Track").Add<engine::SplineContainer>();
    track->AddSpline(engine::Spline::Smooth(layout.trackKnots));
    return track;
}

// Lays a ribbon beside or on the track and gives it a collider. Returns null when the layout has
// no road width (the default) or the track has no spline; the track itself is only read.
engine::GameObject* BuildRoad(const RouteLayout& layout, const engine::SplineContainer& track) {
    const RoadLayout& road = layout.road;
    if (!(road.width > 0.f) || track.splineCount() == 0) return nullptr;
    // The road's middle line: the track shifted sideways, knot by knot every few metres.
    const float length = track.CalculateLength();
    // One knot about every 4 metres, both ends included: 100 m gives 25 + 1 = 26 knots, and 10 m
    // gives 3 + 1 = 4 knots about 3.3 m apart. The minimum of 2 keeps the division by knots - 1
    // below from being by zero.
    const int knots = std::max(2, static_cast<int>(std::ceil(length / 4.f)) + 1);
    std::vector<Vector3> middle;
    for (int i = 0; i < knots; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(knots - 1);
        const Vector3 forward = Flat(track.EvaluateTangent(t));
        // Up cross forward is the right-hand side: for forward +z it is +x. A positive offset
        // therefore moves the road right and a negative one left. The flattened forward keeps this
        // shift level on a slope.
        middle.push_back(track.EvaluatePosition(t) + glm::cross(Vector3(0.f, 1.f, 0.f), forward) * road.offset);
    }
    auto roadB = Make("Road").Layer(Layers::kGround);
    // The road gets a spline container of its own, so the shifted line never changes the track
    // that the bus follows.
    auto* line = roadB.Add<engine::SplineContainer>();
    line->AddSpline(engine::Spline::Smooth(middle));
    auto* sampler = roadB.Add<Splines::SplineSampler>([&](Splines::SplineSampler& s) {
        s.splineContainer = line;
        s.width = road.width;
        s.height = road.depth;
    });
    // The empty mesh comes before the ribbon because the ribbon's setup looks up the MeshFilter on
    // this object and Rebuild needs it to put its mesh in.
    roadB.Mesh(std::make_shared<engine::Mesh>()).Paint(road.color);
    auto* ribbon = roadB.Add<Splines::SplineCuboid>([&](Splines::SplineCuboid& c) {
        // The segment count is rounded to the nearest whole: 101 m at 2 m each is 50.5, so 51
        // segments. A segment length far above the track's would round to 0, hence the minimum of
        // 1.
        c.resolution = std::max(1, static_cast<int>(std::lround(length / road.segmentLength)));
        c.splineSampler = sampler;
        c.meshFilter = roadB.go()->GetComponent<engine::MeshFilter>();
        c.upper = c.left = c.right = true;
    });
    // Built now for the collider; the ribbon builds its mesh again when it wakes.
    ribbon->Rebuild();
    // Has to follow Rebuild: until then the filter holds the empty mesh given above, and the
    // collider would have no surface to take.
    roadB.Add<engine::MeshCollider>()->SetSharedMesh(ribbon->meshFilter->sharedMesh());
    return roadB.go();
}

// Puts a trigger outside each door that pushes ragdoll bones away from the bus. They are children
// of the bus root, so they travel with it, and the push along local +x points outward from the
// door side however the bus is turned.
void BuildDoorStepKnockTriggers(const BusParts& bus) {
    constexpr float kStepDepth = 1.2f;
    // Bounded by both the entrances the bus really has and the table of door positions, so a
    // difference between the two cannot read past either.
    for (std::size_t k = 0; k < bus.entrances.size() && k < std::size(BusShape::kEntranceZ); ++k) {
        // The middle lies half a step outside the bus's side, so the box reaches from the side to
        // 1.2 m out. At 0.6 up and 1.2 high it spans y 0 to 1.2 above the bus's floor.
        auto step = Make("DoorStepKnock " + std::to_string(k), &bus.root->transform())
                        .Local({BusShape::kWidth / 2.f + kStepDepth / 2.f, 0.6f, BusShape::kEntranceZ[k]})
                        .Layer(Layers::kIgnoreRaycast);
        step.Add<engine::BoxCollider>([](engine::BoxCollider& c) {
            c.SetSize({kStepDepth, 1.2f, BusShape::kDoorWidth});
            c.SetIsTrigger(true);
        });
        step.Add<Utils::Triggers::KnockPassengerTrigger>([](Utils::Triggers::KnockPassengerTrigger& t) {
            t.passengersMask = engine::LayerMask(Layers::kRagdollBonesMask);
            t.localDirection = {1.f, 0.f, 0.f};
            t.knockPassengersForce = 0.8f;
        });
    }
}

// Builds each stop with its shelter, sign, spawn points, door links and track triggers, and
// returns them in track order. Two frames are in use: the stop's own, which the links and triggers
// use, and the layout's, in which the data's points are written. Without a route it logs and
// returns an empty list.
std::vector<Bus::Stops::BusStop*> BuildStops(SceneContext& ctx, const RouteLayout& layout,
                                             const std::shared_ptr<const Routes::Route>& route,
                                             const engine::SplineContainer& track) {
    std::vector<Bus::Stops::BusStop*> out;
    if (!route) {
        engine::Debug::LogError("the stops are not built: the scene has no route");
        return out;
    }
    const float length = track.CalculateLength();
    // Stops are paired with percentages by index, and the smaller count guards both lists.
    const std::size_t n = std::min(route->busStopsPercentages.size(), layout.stops.size());
    constexpr float kBusHalf = BusShape::kLength / 2.f;
    auto stops = Make("BusStops");
    for (std::size_t i = 0; i < n; ++i) {
        const StopLayout& s = layout.stops[i];
        const float p = route->busStopsPercentages[i];
        const Vector3 onTrack = track.EvaluatePosition(p);
        const Vector3 forward = Flat(track.EvaluateTangent(p));
        // Right of travel, level with the ground; the kerb offset is measured along it from the
        // track.
        const Vector3 right = glm::cross(Vector3(0.f, 1.f, 0.f), forward);
        const std::string name = i < route->busStopsNames.size() ? route->busStopsNames[i] : "Stop " + std::to_string(i);
        // The stop's own x runs along the track and its z towards the road: the stop lines up
        // its links with the doors along its x. The layout's points (x away from the road, z
        // along the track) live under `frame`.
        auto stopB = Make("BusStop " + name, stops.tr())
                         .At(onTrack + right * s.kerbOffset + Vector3(0.f, s.groundHeight, 0.f))
                         .Rotation(engine::Quat::LookRotation(-right));
        // Since its z is -right, the stop's x comes out as the direction of travel. The index set
        // here is how BuildWorldNav later finds this stop's layout again, so it must stay the
        // position in layout.stops.
        auto* stop = stopB.Add<Bus::Stops::BusStop>([&](Bus::Stops::BusStop& b) {
            b.SetIndex(static_cast<int>(i));
            b.route = route;
            b.spawnRoutePassengers = s.spawnRoutePassengers;
            b.busMask = engine::LayerMask(Layers::kBusMask);
            b.resetTime = s.resetTime;
            b.passengersManagerSocket = ctx.passengersManagerSocket;
            b.controllerManagerSocket = ctx.controllerManagerSocket;
            b.shopkeeperManagerSocket = ctx.shopkeeperManagerSocket;
            b.SetPassengersAmounts(s.minPassengers, s.maxPassengers);
            // A stop with entries here spawns exactly these passengers instead of drawing its
            // crowd; their order in the layout is kept.
            for (const FixedPassengerLayout& f : s.fixedPassengers)
                b.passengersToSpawn.push_back({f.type, f.payingMethod, f.desireToSit, f.paymentType,
                                               f.additionalItemsFactory, f.valuable});
        });
        // Turned in world space, which undoes the stop's own turn: here x is the track's right and
        // z the direction of travel, so layout points can be used as they are written.
        engine::Transform* st = Make("Layout", stopB.tr()).Rotation(engine::Quat::LookRotation(forward)).tr();

        // The shelter: a back wall, a roof and a bench, set back from the kerb.
        Make("Shelter", st).Local({1.6f, 1.25f, 0.f}).Scale({0.1f, 2.5f, 3.6f}).Layer(Layers::kObstacle)
            .Mesh(PrimitiveType::Cube).Paint({0.62f, 0.8f, 0.9f, 0.45f}, true).Box();
        Make("ShelterRoof", st).Local({1.1f, 2.55f, 0.f}).Scale({1.2f, 0.1f, 3.8f}).Mesh(PrimitiveType::Cube)
            .Paint({0.2f, 0.45f, 0.3f, 1.f});
        Make("Bench", st).Local({1.3f, 0.45f, 0.f}).Scale({0.4f, 0.1f, 2.6f}).Mesh(PrimitiveType::Cube)
            .Paint({0.45f, 0.3f, 0.18f, 1.f});
        Make("SignPole", st).Local({0.2f, 1.25f, 2.4f}).Scale({0.06f, 1.25f, 0.06f}).Mesh(PrimitiveType::Cylinder)
            .Paint({0.3f, 0.3f, 0.32f, 1.f});

        // The name sign faces the road: its face is turned in the stop's own frame (a world
        // turn read right only at stops on the track's first straight, and backwards across the
        // far one).
        auto sign = Make("NameSign", st).Local({0.2f, 2.8f, 2.4f}).Scale(0.006f);
        // A yaw of 90 turns the sign's z onto the frame's x, away from the road, so someone on the
        // road looks along it and reads the text the right way round.
        sign.transform().SetLocalRotation(engine::Quat::Euler(0.f, 90.f, 0.f));
        sign.Add<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
        // At the scale of 0.006 the 360 by 90 canvas is 2.16 m wide and 0.54 m high.
        sign.go()->GetOrAddComponent<engine::RectTransform>()->SetSizeDelta({360, 90});
        engine::MakeUi("Back", sign).Fill().AddImage(Color(0.1f, 0.3f, 0.6f, 1.f));
        stop->nameSign = sign.go();
        stop->nameTMP = engine::MakeUi("Name", sign).Fill(6.f).AddLabel(name, 44.f, engine::TextAnchor::MiddleCenter);

        for (std::size_t k = 0; k < s.spawnLocations.size(); ++k)
            stop->spawnLocations.push_back(
                Make("SpawnLocation " + std::to_string(k), st).Local(s.spawnLocations[k]).tr());
        // These ends are needed in the stop's own frame, because the link hangs on the stop and
        // not on the layout frame. Layout z becomes x and layout x becomes -z: a kerb end at (-2,
        // 0, 3) turns into (3, 0, 2), 3 m along the track and 2 m towards the road.
        for (const Vector3& kerb : s.kerbLinkEnds) {
            // The door end follows the bus's entrance each time the bus stops here.
            const Vector3 start(kerb.z, kerb.y, -kerb.x);
            // Until a bus arrives the far end is just a metre towards the road, which gives the
            // link a direction.
            auto* link = engine::NavLink(stopB.tr(), start, start + Vector3(0.f, 0.f, 1.f), 1.f, true,
                                         Layers::kWalkableArea, "DoorLink");
            stop->_links.push_back(link);
        }

        // The triggers lie across the track (the stop's x runs along it), where the bus's inside passes: the spawn trigger ahead
        // of the stop, the stop trigger where the bus's front is once its middle is at the stop,
        // and the reset trigger beyond.
        const float at = p * length;
        // Turns metres into a point on the track, raised by half the bus's height. Distances
        // before the start or past the end are clamped, so a trigger of a stop near either end
        // lies at that end instead of off the track.
        auto onTrackAt = [&](float metres) {
            return track.EvaluatePosition(AtDistance(metres, length)) + Vector3(0.f, BusShape::kHeight / 2.f, 0.f);
        };
        // Half a bus is added because the front meets the trigger while the stop is measured to
        // the bus's middle. For a stop at 200 m with a lead of 25, the front is at this trigger's
        // centre when the middle is at 175 m.
        stop->spawnTrigger = TriggerOn(stopB.go(), onTrackAt(at + kBusHalf - s.spawnLead), {2.f, 5.f, 8.f});
        // Compared with the route's number of stops and not with n, so only the route's real last
        // stop counts as the end.
        const bool endOfRoute = i + 1 == route->busStopsPercentages.size();
        if (!endOfRoute) {
            // The box is 1 m deep along the track, so a centre 0.5 m on puts its near face exactly
            // where the front is when the middle reaches the stop. At the last stop the centre is
            // 0.1 m short instead, and the front meets the near face 0.6 m before that point.
            stop->stopTrigger = TriggerOn(stopB.go(), onTrackAt(at + kBusHalf + 0.5f), {1.f, 5.f, 4.f});
            // Well past the stop, so the front reaches it only after the bus has driven on about
            // 14.5 m. The last stop gets none, as the bus does not leave it.
            stop->resetTrigger = TriggerOn(stopB.go(), onTrackAt(at + kBusHalf + 15.f), {1.f, 5.f, 4.f});
        } else {
            // The bus ends its route here: its front meets the trigger just before it comes to a
            // halt, so it stops for the stop's inspector first and then at the end of the route.
            stop->stopTrigger = TriggerOn(stopB.go(), onTrackAt(at + kBusHalf - 0.1f), {1.f, 5.f, 4.f});
        }
        out.push_back(stop);
    }
    return out;
}

// Lays the floors that walkers use: the walkable boxes, a patch at each stop and a landing in
// place of the bus. It reads the stops' finished transforms, so BuildStops has to run first.
void BuildWorldNav(const RouteLayout& layout, const std::vector<Bus::Stops::BusStop*>& stops) {
    auto nav = engine::MakeNavSurface("WorldNav").AgentRadius(0.3f).Voxel(0.25f);
    for (const BoxLayout& box : layout.boxes)
        if (box.walkable)
            for (const Vector3& center : SceneryCenters(box)) {
                // The floor lies on the box's top face: a pavement centred at y 0.1 and 0.2 high
                // gets it at y 0.2. Repeated boxes get one floor per copy.
                auto* slab =
                    engine::NavFloor(nav.tr(), center + Vector3(0.f, box.size.y / 2.f, 0.f), box.size.x, box.size.z);
                slab->transform().SetRotation(engine::Quat::Euler(0.f, box.yaw, 0.f));
            }
    for (auto* stop : stops) {
        // The stop's ground, a little above the pavement so it wins where they overlap.
        // The stop's z points at the road, its x along it.
        engine::Transform& st = stop->transform();
        // The stop's right is the direction of travel, so the floors' z runs along the track and
        // their x across it.
        const engine::Quaternion alongTrack = engine::Quat::LookRotation(st.right());
        // 3 m across the track and 12 m along it, with an area type of its own that tells it from
        // plain pavement.
        auto* ground = engine::NavFloor(nav.tr(), st.position() + Vector3(0.f, 0.02f, 0.f), 3.f, 12.f,
                                        Layers::busStopAreaType);
        ground->transform().SetRotation(alongTrack);
        // Where the bus's floor is while it stands here: the door links end on it, so riders
        // walk in over the kerb and out again. Nothing else joins it.
        const std::size_t i = static_cast<std::size_t>(stop->Index());
        // A stop whose index is beyond the layout's list falls back to 0 for both values, which
        // leaves its landing at the stop instead of reading past the end.
        const float kerbOffset = i < layout.stops.size() ? layout.stops[i].kerbOffset : 0.f;
        const float groundHeight = i < layout.stops.size() ? layout.stops[i].groundHeight : 0.f;
        // Undoes the placement in BuildStops. Going forward by the kerb offset leads back to the
        // track, and taking the ground height off leaves the bus's floor height above the track.
        // With offset 4 and ground 0.15, that is 4 m towards the road and the floor height less
        // 0.15 up.
        const Vector3 busMiddle = st.position() + st.forward() * kerbOffset +
                                  Vector3(0.f, BusShape::kFloorHeight - groundHeight, 0.f);
        // Kept 0.1 m inside each side of the bus and 2 m longer than it at each end.
        auto* landing = engine::NavFloor(nav.tr(), busMiddle, BusShape::kWidth - 0.2f, BusShape::kLength + 4.f);
        landing->transform().SetRotation(alongTrack);
    }
}

// Makes the bus from its prefab, adds the driver to the same root and puts it on the track. The
// driver takes the finished stops, so they must be built before it.
RouteBusPiece BuildRouteBus(SceneContext& ctx, const RouteLayout& layout,
                            const std::shared_ptr<const Routes::Route>& route, engine::SplineContainer* track,
                            const std::vector<Bus::Stops::BusStop*>& stops) {
    RouteBusPiece piece;
    piece.bus = engine::Instantiate(BusPrefab());
    Bus::BusUnit* bus = piece.bus.bus;
    // The piece then goes back with no driver added, and the callers test the bus and driver
    // before they use them.
    if (!bus) {
        engine::Debug::LogError("the route's bus is not built: the bus prefab made no BusUnit");
        return piece;
    }
    bus->balanceManagerSocket = ctx.balanceManagerSocket;
    bus->passengersManagerSocket = ctx.passengersManagerSocket;
    bus->controllerManagerSocket = ctx.controllerManagerSocket;
    bus->statsManagerSocket = ctx.statsManagerSocket;
    bus->stopTime = layout.stopTime;
    bus->isNight = layout.isNight;
    bus->enableBreakableWindows = layout.enableBreakableWindows;
    bus->enableRandomShakes = layout.enableRandomShakes;
    // A jolt of the road: the view shakes for half a second while the bus slows.
    bus->busShakeCameraEventArgs = Player::CameraShakeEventArgs(0.5f, 1.5f, 12.f);
    piece.driver = engine::ObjectBuilder::On(piece.bus.root).Add<Bus::RouteController>([&](Bus::RouteController& d) {
        d.busController = bus;
        d.passengersManagerSocket = ctx.passengersManagerSocket;
        d.controllerManagerSocket = ctx.controllerManagerSocket;
        d.balanceManagerSocket = ctx.balanceManagerSocket;
        d.gameEndManagerSocket = ctx.gameEndManagerSocket;
        d.suddenRulesManagerSocket = ctx.suddenRulesManagerSocket;
        d.assessmentManagerSocket = ctx.assessmentManagerSocket;
        d.moneyManagerSocket = ctx.moneyManagerSocket;
        d.endlessManagerSocket = ctx.endlessManagerSocket;
        d.shopkeeperManagerSocket = ctx.shopkeeperManagerSocket;
        d.track = track;
        // The order matters: it is the track order from BuildStops, and the last stop is the one
        // where the route ends.
        for (auto* s : stops) d.busStops.emplace_back(s);
        d.route = route;
        d.routeTemplate = route;
        d.bottomPoint = piece.bus.bottomPoint;
        d.initialDistancePercentage = layout.initialDistancePercentage;
        d.gameManager = ctx.gameManager;
        d.stopsWithoutNPCs = layout.stopsWithoutNPCs;
        d.controllerInitialDiscontentThreshold = layout.controllerInitialDiscontentThreshold;
        d.controllerLowerDiscontentThreshold = layout.controllerLowerDiscontentThreshold;
        d.controllerUpperDiscontentThreshold = layout.controllerUpperDiscontentThreshold;
        d.controllerDiscontentThresholdDecrement = layout.controllerDiscontentThresholdDecrement;
        d.shopkeeperInitialDiscontentThreshold = layout.shopkeeperInitialDiscontentThreshold;
        d.shopkeeperLowerDiscontentThreshold = layout.shopkeeperLowerDiscontentThreshold;
        d.shopkeeperUpperDiscontentThreshold = layout.shopkeeperUpperDiscontentThreshold;
        d.shopkeeperDiscontentThresholdIncrement = layout.shopkeeperDiscontentThresholdIncrement;
    });
    BuildDoorStepKnockTriggers(piece.bus);
    if (layout.isNight) BuildBusNightLights(piece.bus.root);
    // At night the bus switches its saloon lamps on with their levers.
    // Where the first frame would put it, so nothing starts inside a trigger it should cross.
    if (track) {
        engine::Transform& tr = piece.bus.root->transform();
        const float t = layout.initialDistancePercentage;
        // The tangent is flattened so that the bus starts level even where the track climbs.
        tr.SetRotation(engine::Quat::LookRotation(Flat(track->EvaluateTangent(t))));
        // The root's y 0 is the bus's floor, so it is lifted by the floor height to bring the
        // wheels down to the track.
        tr.SetPosition(track->EvaluatePosition(t) + Vector3(0.f, BusShape::kFloorHeight, 0.f));
    }
    return piece;
}

// Sets only the sockets for ending the game, passengers and stats; BuildShiftPieces adds the
// assessment one afterwards.
GameEnd::GameEndManager* BuildGameEnd(SceneContext& ctx) {
    return Make("GameEndManager").Add<GameEnd::GameEndManager>([&](GameEnd::GameEndManager& g) {
        g.gameEndManagerSocket = ctx.gameEndManagerSocket;
        g.passengerManagerSocket = ctx.passengersManagerSocket;
        g.statsManagerSocket = ctx.statsManagerSocket;
    });
}

// Builds the passengers manager with its two HUD parts, the discontent bar and the count of
// riders. The layout, player, bus and shadow bus may each be null: a missing layout means
// CrowdLayout's defaults, and the others leave their fields unset.
engine::GameObject* BuildCrowd(SceneContext& ctx, const CrowdInputs& inputs) {
    const CrowdLayout crowdValues = inputs.layout ? inputs.layout->crowd : CrowdLayout{};
    Passengers::DiscontentBar* bar = BuildDiscontentBar(inputs.player ? inputs.player->discontentBar : nullptr);
    engine::Label* counter = engine::MakeUi("PassengersOnBoard", ctx.hudRoot)
                                 .Rect({0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {24.f, -70.f}, {200.f, 44.f})
                                 .AddLabel("", 36.f);
    auto crowd = Make("PassengersManager");
    crowd.Add<Passengers::PassengersManager>([&](Passengers::PassengersManager& m) {
        m.passengersManagerSocket = ctx.passengersManagerSocket;
        m.balanceManagerSocket = ctx.balanceManagerSocket;
        m.statsManagerSocket = ctx.statsManagerSocket;
        m.localizationManagerSocket = ctx.localizationManagerSocket;
        // Collects the spawn points of all stops into one list, stop by stop, so the stops must
        // already have theirs.
        for (auto* stop : inputs.stops)
            for (auto& point : stop->spawnLocations) m.passengersSpawnLocations.push_back(point);
        m.spawnByAgeGroup = crowdValues.spawnByAgeGroup;
        // Only the entries are taken over, not the whole bag. Both bags are filled whatever
        // spawnByAgeGroup says, although the layout check asks for entries only in the bag it
        // selects.
        m.ageGroupsWeightedBag.PremadeEntries = crowdValues.ageGroupsWeights.PremadeEntries;
        m.passengerTypesWeightedBag.PremadeEntries = crowdValues.passengerTypesWeights.PremadeEntries;
        m.maxImmediatePaymentPassengers = crowdValues.maxImmediatePaymentPassengers;
        m.discontentBar = bar;
        m.discontentUpdateInterval = crowdValues.discontentUpdateInterval;
        if (inputs.player) m.stateController = inputs.player->stateController;
        if (inputs.bus) m.seats = inputs.bus->bus.seats;
        m.currentDay = crowdValues.currentDay;
        m.currentMonth = crowdValues.currentMonth;
        m.currentYear = crowdValues.currentYear;
        m.route = inputs.route;
        if (inputs.bus) m.routeController = inputs.bus->driver;
        if (inputs.shadowBus) m.shadowBus = inputs.shadowBus->root;
        if (inputs.bus) m.generator = inputs.bus->bus.generator;
        // The bus's floor is at its own y 0.
        m.busStandOnYPos = 0.f;
        m.someoneKickedOutDiscontentIncrease = crowdValues.someoneKickedOutDiscontentIncrease;
        m.totalPassengersAmountTMP = counter;
        m.cashFactory = CashFactoryAsset();
        m.travelPassFactory = TravelPassFactoryAsset();
        m.cardFactory = CardFactoryAsset();
        m.additionalItemFactories = AdditionalItemFactoryAssets();
        m.resetBusBehaviourOccasionally = crowdValues.resetBusBehaviourOccasionally;
        m.stealInDarkChance = crowdValues.stealInDarkChance;
        m.isHub = false;
        m.isEndless = inputs.isEndless;
        // The game manager is built earlier and cannot know the crowd yet, so the link back to it
        // is made here.
        if (auto* gm = ctx.gameManager.get()) gm->passengersManager = &m;
    });
    return crowd.go();
}

// Builds what a shift needs before there is a bus: the HUD, managers, player, serving, rules and
// assessment. The route must not be null, as its money goal is read without a test. The HUD canvas
// comes first because the later pieces draw on it, and the player comes before the serving and
// rules that use it.
ShiftPieces BuildShiftPieces(SceneContext& ctx, const RouteLayout& layout,
                             const std::shared_ptr<const Routes::Route>& route, bool isEndless) {
    ShiftPieces pieces;
    BuildHudCanvas(ctx);
    BuildGameManager(ctx, false);
    if (auto* gm = ctx.gameManager.get()) gm->shift = layout.isNight ? Frame::shift::Night : Frame::shift::Day;
    MoneyOptions mo;
    mo.routeMoneyGoal = route->routeMoneyGoal;
    pieces.money = BuildMoney(ctx, mo);
    pieces.roll = BuildTicketRoll(ctx);
    const MoneyPiece& money = pieces.money;
    // The money top right under the banner's strip, the tickets left top left, out of the middle
    // of the view.
    Place(money.moneyLabel, engine::AnchorPreset::TopRight, {-24.f, -84.f}, {260.f, 50.f});
    // The rows are stacked without gaps, each offset being the one above plus its height: 84 + 50
    // = 134, 134 + 40 = 174, and 174 + 40 = 214 for the bag's total. A change to one height moves
    // the rows under it.
    Place(money.additionLabel, engine::AnchorPreset::TopRight, {-24.f, -134.f}, {260.f, 40.f});
    Place(money.deductionLabel, engine::AnchorPreset::TopRight, {-24.f, -174.f}, {260.f, 40.f});
    // Read from the right edge, clear of the talk panel's corner.
    for (engine::Label* l : {money.moneyLabel, money.additionLabel, money.deductionLabel})
        if (l) l->alignment = engine::TextAnchor::UpperRight;
    Place(pieces.roll.countLabel, engine::AnchorPreset::TopLeft, {24.f, -20.f}, {200.f, 50.f});
    // The paper bag's total sits with the money, not in the middle of the view.
    if (money.kuliok) {
        Place(money.kuliok->moneyAmountTMP.get(), engine::AnchorPreset::TopRight, {-96.f, -214.f}, {260.f, 40.f});
        money.kuliok->moneyAmountTMP->alignment = engine::TextAnchor::UpperRight;
    }
    BuildBalance(ctx);
    BuildLocalization(ctx);
    BuildPauseMenu(ctx);
    BuildHud(ctx);
    pieces.player = BuildPlayer(ctx);
    ServingOptions serving;
    serving.hideBagUntilHanding = true;
    BuildServing(ctx, pieces.player, serving);
    pieces.gameEnd = BuildGameEnd(ctx);
    pieces.gameEnd->assessmentManagerSocket = ctx.assessmentManagerSocket;
    BuildSaveAndStats(ctx);
    pieces.rules = BuildSuddenRules(ctx, pieces.player.stateController);
    pieces.assessment = BuildAssessment(ctx, route, layout.isNight, false, isEndless);
    return pieces;
}

// Joins the shift pieces to the bus and stops, adds the services that need both, and records the
// results in the scene. The scene's layout must be loaded already, since it is dereferenced at
// once.
void BuildShiftServices(SceneContext& ctx, const ShiftPieces& pieces, const RouteBusPiece& bus,
                        const ShadowBusParts& shadow, const std::vector<Bus::Stops::BusStop*>& stops,
                        bool isEndless, RouteScene& scene) {
    const PlayerPiece& player = pieces.player;
    const RouteLayout& layout = *scene.layout;
    // The driver did not exist when the game manager was built, so this link has to wait until
    // now.
    if (auto* gm = ctx.gameManager.get()) gm->routeController = bus.driver;

    // The conductor rides in the bus.
    if (player.player && bus.bus.root) {
        engine::Transform& pt = player.player->transform();
        // Parented before the pose is set, because playerStart and playerYaw are given in the
        // bus's own space; from then on the player moves with the bus.
        pt.SetParent(&bus.bus.root->transform(), false);
        pt.SetLocalPosition(layout.playerStart);
        pt.SetLocalRotation(engine::Quat::Euler(0.f, layout.playerYaw, 0.f));
    }
    // A small dot in the middle of the view.
    if (player.crosshair)
        if (auto* rect = player.crosshair->gameObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({6.f, 6.f});
    scene.player = player.player;
    scene.camera = player.camera;
    // The talk view finds the floor on the static copy of the bus.
    if (player.npcView && shadow.root) player.npcView->shadowBus = &shadow.root->transform();

    // Holds addresses of this function's arguments, so it is good only for the call below.
    // BuildCrowd takes the components out of it and keeps none of these addresses.
    CrowdInputs crowd{&bus, &shadow, scene.route, &layout, &player, stops};
    crowd.isEndless = isEndless;
    scene.crowd = BuildCrowd(ctx, crowd);
    {
        SellerInputs sellerInputs{&player, bus.driver, bus.bus.root, shadow.root, pieces.roll.roll, {}, isEndless};
        // The seller gets the same points, in the same order, as the passengers manager.
        for (auto* stop : stops)
            for (auto& point : stop->spawnLocations) sellerInputs.spawnLocations.push_back(point.get());
        scene.sellers = BuildSeller(ctx, sellerInputs).sellers;
    }
    if (auto* dialogue = ctx.dialogueController.get()) dialogue->busUnit = bus.bus.bus;
    // Carries the bus's shake, with the values set in BuildRouteBus, to the player's view. Either
    // side may be missing, so both are tested.
    if (bus.bus.bus && player.cameraController)
        bus.bus.bus->OnRandomShake.Add(player.cameraController, &Player::CameraController::ShakeCamera);
    BuildKick(ctx, player);
    BuildGrab(ctx, player, bus.bus.bus);
    BuildFight(ctx, player);
    BuildInspectors(ctx, {&bus.bus, shadow.root, bus.driver, player.stateController, player.camera});

    scene.shiftLog = Make("ShiftLog").Add<ShiftLog>([&](ShiftLog& log) {
        log.driver = bus.driver;
        log.gameManager = ctx.gameManager;
        log.gameEnd = pieces.gameEnd;
        log.passengersManagerSocket = ctx.passengersManagerSocket;
    });
    const DayCyclePiece dayCycle = BuildDayCycle(ctx, pieces.gameEnd);
    // Comes after the builders above because ctx is all it is given to work from, and they are
    // what fill it.
    ConnectPieces(ctx);
    // The day cycle's panels lie over the HUD's corners (the day, the pause button), under the
    // announcement and the results that come first.
    RaiseDayCycle(dayCycle);
    // The new-rule announcement and the results hold the game until they are answered: they lie
    // over the whole HUD, so no button drawn above them is pressed in vain; only the pause panel
    // lies over them.
    for (engine::GameObject* panel : {pieces.rules.panel, pieces.assessment.panel})
        if (panel) panel->transform().SetAsLastSibling();
    // Each call moves its panel to the end, so the last one moved is on top: the rules, then the
    // assessment over them, then the pause panel. Moving this step up would put the pause panel
    // under the other two.
    if (auto* menu = ctx.pauseMenu.get())
        if (engine::GameObject* pause = menu->pausePanel.get()) pause->transform().SetAsLastSibling();
}

// Loads, checks and builds a whole route scene. On a bad layout or route it reports the failure
// and returns a scene without any objects, so a caller must expect null members.
RouteScene BuildRouteScene(const std::string& layoutPath) {
    RouteScene scene;
    scene.layout = engine::Assets::Load<RouteLayout>(layoutPath);
    if (!scene.layout) {
        engine::SceneManager::FailBuild("the scene's layout data/" + layoutPath + ".json does not load");
        return scene;
    }
    const RouteLayout& layout = *scene.layout;
    scene.route = engine::Assets::Load<Routes::Route>(layout.route);
    // Called even when the route did not load, since Check turns a null route into a problem of
    // its own.
    const auto problems = RouteLayout::Check(layout, scene.route.get());
    for (const std::string& problem : problems) engine::SceneManager::FailBuild("data/" + layoutPath + ".json: " + problem);
    // Every problem has been reported by now, and nothing is built yet. Past this line the route
    // is not null and the track has at least two knots, which the builders below rely on.
    if (!problems.empty()) return scene;

    SceneContext ctx;
    scene.passengersManagerSocket = ctx.passengersManagerSocket;
    scene.gameEndManagerSocket = ctx.gameEndManagerSocket;
    // A static flag outlives the scene it was set in, so without this a new route would start as
    // already ended.
    GameEnd::GameEndManager::IsGameEnd = false;

    // Lives until the function returns, so all the building below happens inside it.
    engine::BuildScope scope;
    // First because the lighting needs the player's camera and the driver needs the player's route
    // bar.
    const ShiftPieces pieces = BuildShiftPieces(ctx, layout, scene.route, false);
    scene.gameEnd = pieces.gameEnd;

    BuildRouteLighting(layout, pieces.player.camera);
    BuildTown(layout);
    engine::SplineContainer* track = BuildTrack(layout);
    scene.track = track;
    BuildRoad(layout, *track);
    // After the track that places them, and before the navigation, the bus and the crowd, which
    // all read them.
    const auto stops = BuildStops(ctx, layout, scene.route, *track);
    for (auto* s : stops) scene.stops.emplace_back(s);
    BuildWorldNav(layout, stops);
    const ShadowBusParts shadow = BuildShadowBus();
    const RouteBusPiece bus = BuildRouteBus(ctx, layout, scene.route, track, stops);
    scene.bus = bus.bus.bus;
    scene.driver = bus.driver;
    // Only a driver can move the route bar, so none is built when the bus failed.
    if (bus.driver) bus.driver->routebar = BuildRoutebar(ctx, pieces.player.routebar);
    // Last, because it needs the player, both buses and the stops, and raises the panels over a
    // HUD that is by then complete.
    BuildShiftServices(ctx, pieces, bus, shadow, stops, false, scene);
    return scene;
}

}  // namespace Scenes
