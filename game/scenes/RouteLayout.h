#pragma once
// The layout of a route's scene, read from assets/data/layouts/: the track the bus follows, the
// stops along it, the town around it, the lights and the sky. A route scene is its builder
// (RouteScene.h) plus one of these, so a new route is new data.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/frame/PassengerKinds.h"
#include "game/frame/WeightedRandomBag.h"
#include "game/passengers/PassengerData.h"

namespace Routes {
class Route;
}

namespace Scenes {

/// One passenger a stop always spawns, instead of drawing its crowd.
struct FixedPassengerLayout {
    std::string type;
    Passengers::PayingMethods payingMethod{};
    Passengers::DesireToSit desireToSit{};
    Passengers::PaymentTypes paymentType{};
    std::string additionalItemsFactory;
    std::string valuable;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("type", type);
        f("payingMethod", payingMethod, kOptionalField);
        f("desireToSit", desireToSit, kOptionalField);
        f("paymentType", paymentType, kOptionalField);
        f("additionalItemsFactory", additionalItemsFactory, kOptionalField);
        f("valuable", valuable, kOptionalField);
    }
};

/// One stop. It stands where the route's percentage puts it on the track, `kerbOffset` to the
/// right, on ground `groundHeight` high; its points are in its own space (x away from the road,
/// z along the track, the bus's middle at z 0 when it stands there).
struct StopLayout {
    float kerbOffset = 4.f;
    float groundHeight = 0.15f;
    int minPassengers = 0;
    int maxPassengers = 0;
    float resetTime = 10.f;
    bool spawnRoutePassengers = true;
    /// How far before the stop the spawn trigger lies along the track.
    float spawnLead = 25.f;
    std::vector<engine::Vector3> spawnLocations;
    /// The kerb ends of the links to the bus's doors, one per entrance.
    std::vector<engine::Vector3> kerbLinkEnds;
    std::vector<FixedPassengerLayout> fixedPassengers;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("kerbOffset", kerbOffset, engine::FieldRange(0, 50, true));
        f("groundHeight", groundHeight, engine::FieldRange(-10, 10, true));
        f("minPassengers", minPassengers, engine::FieldRange(0, 100));
        f("maxPassengers", maxPassengers, engine::FieldRange(0, 100));
        f("resetTime", resetTime, engine::FieldRange(0, 1000, true));
        f("spawnRoutePassengers", spawnRoutePassengers, kOptionalField);
        f("spawnLead", spawnLead, engine::FieldRange(1, 200, true));
        f("spawnLocations", spawnLocations);
        f("kerbLinkEnds", kerbLinkEnds);
        f("fixedPassengers", fixedPassengers, kOptionalField);
    }
};

/// A box of the town: a building, a kerb, a pavement, a road, a prop.
struct BoxLayout {
    std::string name;
    engine::Vector3 center{0.f};
    engine::Vector3 size{1.f};
    float yaw = 0.f;
    engine::Color color{0.7f, 0.7f, 0.7f, 1.f};
    /// Solid things block and can be stood on; roads and pavements are solid too.
    bool solid = true;
    /// Part of the world's navigation surface (pavements, stop grounds).
    bool walkable = false;
    /// "cube", "sphere" or "cylinder": the box is that shape's bounds.
    std::string shape = "cube";
    /// Shines in its own colour in the dark (lit windows, lamps, stars).
    bool glow = false;
    /// How many copies, each `step` further on from the one before.
    int repeat = 1;
    engine::Vector3 step{0.f};

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("name", name);
        f("center", center);
        f("size", size);
        f("yaw", yaw, kOptionalField);
        f("color", color, kOptionalField);
        f("solid", solid, kOptionalField);
        f("walkable", walkable, kOptionalField);
        f("shape", shape, kOptionalField);
        f("glow", glow, kOptionalField);
        f("repeat", repeat, engine::FieldRange(1, 10000, true));
        f("step", step, kOptionalField);
    }
};

/// The look of one chunk template of the endless ring, in the chunk's own space (the track
/// along z through the middle, the kerb on +x).
struct ChunkSceneryLayout {
    /// The kind of route the piece looks like (the route asset's kinds).
    int routeType = 0;
    std::vector<BoxLayout> boxes;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("routeType", routeType, engine::kOptionalField);
        f("boxes", boxes, kOptionalField);
    }
};

/// The road along the route: a box-section ribbon on the track, its middle `offset` to the
/// track's right (negative: left), its top level with the track.
struct RoadLayout {
    /// 0: no ribbon.
    float width = 0.f;
    float depth = 0.3f;
    float offset = 0.f;
    engine::Color color{0.3f, 0.3f, 0.32f, 1.f};
    /// Metres of track per segment of the ribbon.
    float segmentLength = 2.f;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("width", width, engine::FieldRange(0, 100, true));
        f("depth", depth, engine::FieldRange(0.01, 10, true));
        f("offset", offset, engine::FieldRange(-50, 50, true));
        f("color", color, kOptionalField);
        f("segmentLength", segmentLength, engine::FieldRange(0.1, 100, true));
    }
};

/// The endless scene's ring: its four corner locations are the layout's track knots, in the
/// order of travel with right turns; each side holds `locationsPerSide` square tiles (the
/// corner one first). Each straight tile gets a stop laid out as the layout's first stop.
struct EndlessRingLayout {
    /// 0: the layout is no ring.
    int locationsPerSide = 0;
    float tileSize = 40.f;
    int initialChunks = 0;
    /// Passengers of each straight chunk in the order they are built; the last one stays.
    std::vector<int> passengersAmounts;
    /// Entering location i builds the one this many ahead and removes the one this many behind.
    int buildAhead = 7;
    int removeBehind = 2;
    float triggerResetTime = 10.f;
    std::vector<ChunkSceneryLayout> straightChunks;
    std::vector<ChunkSceneryLayout> cornerChunks;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("locationsPerSide", locationsPerSide, engine::FieldRange(0, 100));
        f("tileSize", tileSize, engine::FieldRange(1, 1000, true));
        f("initialChunks", initialChunks, engine::FieldRange(0, 400));
        f("passengersAmounts", passengersAmounts, kOptionalField);
        f("buildAhead", buildAhead, engine::FieldRange(1, 399, true));
        f("removeBehind", removeBehind, engine::FieldRange(1, 399, true));
        f("triggerResetTime", triggerResetTime, engine::FieldRange(0, 1000, true));
        f("straightChunks", straightChunks, kOptionalField);
        f("cornerChunks", cornerChunks, kOptionalField);
    }
};

struct LampLayout {
    engine::Vector3 position{0.f};
    engine::Color color{1.f, 0.9f, 0.7f, 1.f};
    float intensity = 1.f;
    float range = 12.f;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("position", position);
        f("color", color, kOptionalField);
        f("intensity", intensity, engine::FieldRange(0, 100, true));
        f("range", range, engine::FieldRange(0, 1000, true));
    }
};

/// The crowd service's scene values.
struct CrowdLayout {
    Utils::WeightedRandomBag<Passengers::AgeGroups> ageGroupsWeights;
    Utils::WeightedRandomBag<Passengers::PassengerTypes> passengerTypesWeights;
    bool spawnByAgeGroup = true;
    int maxImmediatePaymentPassengers = 2;
    float discontentUpdateInterval = 0.5f;
    float someoneKickedOutDiscontentIncrease = 0.1f;
    bool resetBusBehaviourOccasionally = false;
    float stealInDarkChance = 0.f;
    /// Today's date of the game world.
    int currentDay = 1, currentMonth = 1, currentYear = 2000;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("ageGroupsWeights", ageGroupsWeights);
        f("passengerTypesWeights", passengerTypesWeights, kOptionalField);
        f("spawnByAgeGroup", spawnByAgeGroup, kOptionalField);
        f("maxImmediatePaymentPassengers", maxImmediatePaymentPassengers, engine::FieldRange(0, 100));
        f("discontentUpdateInterval", discontentUpdateInterval, engine::FieldRange(0, 60, true));
        f("someoneKickedOutDiscontentIncrease", someoneKickedOutDiscontentIncrease, engine::FieldRange(0, 1, true));
        f("resetBusBehaviourOccasionally", resetBusBehaviourOccasionally, kOptionalField);
        f("stealInDarkChance", stealInDarkChance, engine::FieldRange(0, 1, true));
        f("currentDay", currentDay, engine::FieldRange(1, 31));
        f("currentMonth", currentMonth);
        f("currentYear", currentYear, engine::FieldRange(1, 9999));
    }
};

class RouteLayout {
public:
    /// The route asset (assets/data/<route>.json).
    std::string route;
    bool isNight = false;
    engine::Color skyColor{0.5f, 0.68f, 0.88f, 1.f};
    engine::Color ambient{0.4f, 0.42f, 0.46f, 1.f};
    engine::Color sunColor{1.f, 0.96f, 0.88f, 1.f};
    float sunIntensity = 1.f;
    engine::Vector3 sunEuler{50.f, -30.f, 0.f};
    /// The knots of the smooth track, in order of travel.
    std::vector<engine::Vector3> trackKnots;
    /// The seconds the bus stands at a stop.
    float stopTime = 5.f;
    float initialDistancePercentage = 0.f;
    /// Where the player stands, in the bus's own space.
    engine::Vector3 playerStart{0.f};
    /// Which way the player faces in the bus, in degrees about its up axis.
    float playerYaw = 0.f;
    /// The stops in track order; the last one is the end of the route, where the driver stops the bus.
    std::vector<StopLayout> stops;
    std::vector<BoxLayout> boxes;
    RoadLayout road;
    std::vector<LampLayout> lamps;
    CrowdLayout crowd;
    // The inspector's and the seller's discontent thresholds.
    int stopsWithoutNPCs = 1;
    float controllerInitialDiscontentThreshold = 0.8f, controllerLowerDiscontentThreshold = 0.5f,
          controllerUpperDiscontentThreshold = 0.9f, controllerDiscontentThresholdDecrement = 0.05f;
    float shopkeeperInitialDiscontentThreshold = 0.2f, shopkeeperLowerDiscontentThreshold = 0.1f,
          shopkeeperUpperDiscontentThreshold = 0.4f, shopkeeperDiscontentThresholdIncrement = 0.05f;
    /// The endless scene's ring (unused by the other routes).
    EndlessRingLayout endless;
    /// Windows of the bus break during the ride.
    bool enableBreakableWindows = false;
    /// The bus shakes now and then while it drives, knocking riders over.
    bool enableRandomShakes = false;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("route", route);
        f("isNight", isNight, kOptionalField);
        f("skyColor", skyColor, kOptionalField);
        f("ambient", ambient, kOptionalField);
        f("sunColor", sunColor, kOptionalField);
        f("sunIntensity", sunIntensity, engine::FieldRange(0, 10, true));
        f("sunEuler", sunEuler, kOptionalField);
        f("trackKnots", trackKnots);
        f("stopTime", stopTime, engine::FieldRange(0, 600, true));
        f("initialDistancePercentage", initialDistancePercentage, engine::FieldRange(0, 1, true));
        f("playerStart", playerStart, kOptionalField);
        f("playerYaw", playerYaw, kOptionalField);
        f("stops", stops);
        f("boxes", boxes, kOptionalField);
        f("road", road, kOptionalField);
        f("lamps", lamps, kOptionalField);
        f("crowd", crowd);
        f("stopsWithoutNPCs", stopsWithoutNPCs, engine::FieldRange(0, 1000, true));
        f("controllerInitialDiscontentThreshold", controllerInitialDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("controllerLowerDiscontentThreshold", controllerLowerDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("controllerUpperDiscontentThreshold", controllerUpperDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("controllerDiscontentThresholdDecrement", controllerDiscontentThresholdDecrement,
          engine::FieldRange(0, 1, true));
        f("shopkeeperInitialDiscontentThreshold", shopkeeperInitialDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("shopkeeperLowerDiscontentThreshold", shopkeeperLowerDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("shopkeeperUpperDiscontentThreshold", shopkeeperUpperDiscontentThreshold, engine::FieldRange(0, 1, true));
        f("shopkeeperDiscontentThresholdIncrement", shopkeeperDiscontentThresholdIncrement,
          engine::FieldRange(0, 1, true));
        f("endless", endless, kOptionalField);
        f("enableBreakableWindows", enableBreakableWindows, kOptionalField);
        f("enableRandomShakes", enableRandomShakes, kOptionalField);
    }

    /// The scene errors of this layout with its route, one line each (empty when none).
    static std::vector<std::string> Check(const RouteLayout& layout, const Routes::Route* route);
};

}  // namespace Scenes
