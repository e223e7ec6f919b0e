#pragma once
// The layout of the hub scene, read from assets/data/hub/: the depot room, where the bus is
// parked, where the player starts, each hub object with its stand location, look-at point and
// camera, the trophy places, and the routes the book and the trophies follow.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/scenes/RouteLayout.h"

namespace Scenes {

/// One hub object: where it stands and turns, and in its own space where the player stands,
/// what the player looks at and where its camera is (the camera looks at the look-at point).
struct HubObjectLayout {
    engine::Vector3 position{0.f};
    float yaw = 0.f;
    engine::Vector3 standLocation{0.f, 0.f, -1.2f};
    engine::Vector3 lookAt{0.f, 1.f, 0.f};
    engine::Vector3 camera{0.f, 1.6f, -1.f};

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("position", position);
        f("yaw", yaw, kOptionalField);
        f("standLocation", standLocation, kOptionalField);
        f("lookAt", lookAt, kOptionalField);
        f("camera", camera, kOptionalField);
    }
};

struct HubLayout {
    engine::Color skyColor{0.2f, 0.22f, 0.25f, 1.f};
    engine::Color ambient{0.5f, 0.5f, 0.52f, 1.f};
    std::vector<LampLayout> lamps;
    /// The room: floor, walls, shelves.
    std::vector<BoxLayout> boxes;
    engine::Vector3 playerStart{0.f};
    float playerYaw = 0.f;
    engine::Vector3 busPosition{0.f};
    float busYaw = 0.f;
    /// The routes in book order; the trophy places follow them.
    std::vector<std::string> routes;
    std::vector<engine::Vector3> dayTrophies;
    std::vector<engine::Vector3> nightTrophies;
    HubObjectLayout routesTable, endlessTable, endlessTV, statsWhiteboard, complainmentMic, tutorialDummy, arcade;

    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        f("skyColor", skyColor, kOptionalField);
        f("ambient", ambient, kOptionalField);
        f("lamps", lamps, kOptionalField);
        f("boxes", boxes);
        f("playerStart", playerStart);
        f("playerYaw", playerYaw, kOptionalField);
        f("busPosition", busPosition);
        f("busYaw", busYaw, kOptionalField);
        f("routes", routes);
        f("dayTrophies", dayTrophies);
        f("nightTrophies", nightTrophies);
        f("routesTable", routesTable);
        f("endlessTable", endlessTable);
        f("endlessTV", endlessTV);
        f("statsWhiteboard", statsWhiteboard);
        f("complainmentMic", complainmentMic);
        f("tutorialDummy", tutorialDummy);
        f("arcade", arcade);
    }

    /// What the builder cannot do with the layout (one trophy place of each kind per route).
    static std::vector<std::string> Check(const HubLayout& layout);
};

inline constexpr const char* kHubLayout = "hub/depot";

}  // namespace Scenes
