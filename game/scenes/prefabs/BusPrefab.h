#pragma once
// The bus: its body, the inside trigger the stops react to, two entrances with a pair of doors
// and a door button each, seats with their go-to and sit-down points, the floor, the bottom
// point that rides on the track, glass windows (those along the saloon can break), the engine and announcement sounds, and the
// conductor's place. The route driver is added by the route scene, which owns the track.
//
// The bus faces +z; x is across it, the doors are on the +x side. Its floor is at y 0.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine
namespace Bus {
class BusSounds;
class BusUnit;
namespace Doors {
class BusDoor;
class DoorButton;
}  // namespace Doors
namespace Seats {
class Seat;
}
namespace Wheels {
class BusWheel;
}
namespace Radio {
class Radio;
}
namespace Stops {
class StopsDisplay;
}
namespace Night {
class Generator;
}
namespace Windows {
class BreakableWindow;
}
}  // namespace Bus

namespace Scenes {

struct BusParts {
    engine::GameObject* root = nullptr;
    Bus::BusUnit* bus = nullptr;
    Bus::BusSounds* sounds = nullptr;
    /// Door 2k and 2k+1 are the pair of entrance k.
    std::vector<Bus::Doors::BusDoor*> doors;
    std::vector<Bus::Doors::DoorButton*> doorButtons;
    std::vector<engine::Transform*> entrances;
    std::vector<Bus::Seats::Seat*> seats;
    engine::Transform* bottomPoint = nullptr;
    engine::BoxCollider* insideTrigger = nullptr;
    engine::GameObject* floor = nullptr;
    std::vector<Bus::Wheels::BusWheel*> wheels;
    Bus::Radio::Radio* radio = nullptr;
    Bus::Stops::StopsDisplay* stopsDisplay = nullptr;
    Bus::Night::Generator* generator = nullptr;
    /// The panes that can break, door side first.
    std::vector<Bus::Windows::BreakableWindow*> windows;
};

/// The bus's measures, shared by the prefab, the shadow bus and the scene layouts.
struct BusShape {
    static constexpr float kLength = 12.f;
    static constexpr float kWidth = 2.5f;
    static constexpr float kHeight = 2.8f;
    /// The bottom point lies this far below the floor.
    static constexpr float kFloorHeight = 0.45f;
    /// The z of each entrance's middle.
    static constexpr float kEntranceZ[2] = {3.9f, -2.2f};
    static constexpr float kDoorWidth = 1.3f;
    /// Seats: (x, z) of each, facing +z.
    static std::vector<engine::Vector3> SeatPositions();
    /// The standing pole: at the aisle's edge in front of the first row of seats, so the aisle
    /// beside it stays wide enough to walk down and the gaps between the rows stay open for the
    /// seats by the wall.
    static constexpr float kPoleX = -0.1f;
    static constexpr float kPoleZ[1] = {3.05f};
};

const engine::PrefabOf<BusParts>& BusPrefab();

/// The static copy of the bus's interior at the world origin, unrotated, with its navigation
/// surface on the bus floor's area; its seats carry the same points as the bus's.
struct ShadowBusParts {
    engine::GameObject* root = nullptr;
    std::vector<Bus::Seats::Seat*> seats;
};
ShadowBusParts BuildShadowBus();

}  // namespace Scenes
