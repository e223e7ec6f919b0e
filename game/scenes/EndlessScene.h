#pragma once
// The endless scene: a closed ring of chunk locations with a corner at the start of each side
// and straight tiles between them; the endless service builds the chunks ahead of the bus and
// removes those behind it, triggered as the bus passes each location, so the bus goes round
// and round meeting new stops. The look, the crowd and the stop come from a route layout whose
// `endless` block describes the ring and whose track knots are its four corners.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/scenes/RouteLayout.h"
#include "game/scenes/RouteScene.h"

namespace Endless {
class EndlessManager;
}
namespace Utils::Triggers {
class ChunksActionTrigger;
}

namespace Scenes {

inline constexpr const char* kEndlessLayout = "layouts/endless";

struct RingLocation {
    engine::Vector3 position{0.f};
    /// Degrees about the vertical axis: the direction of travel leaving the location.
    float yaw = 0.f;
    bool corner = false;
};

struct Ring {
    std::vector<RingLocation> locations;
    /// The knots of the closed track: a quarter circle through each corner tile.
    std::vector<engine::Vector3> knots;
    /// Where each location's chunk trigger lies: just inside the tile, where the bus comes in.
    std::vector<engine::Vector3> entries;
    /// The direction of travel at each entry.
    std::vector<engine::Vector3> entryDirections;
};

/// The ring of the layout's `endless` block (empty when it is no ring).
Ring MakeRing(const RouteLayout& layout);

/// The scene errors of an endless layout, one line each.
std::vector<std::string> CheckEndlessLayout(const RouteLayout& layout);

struct EndlessScene : RouteScene {
    engine::Ref<Endless::EndlessManager> endless;
    std::vector<engine::Ref<Utils::Triggers::ChunksActionTrigger>> triggers;
};

/// Builds the endless scene of the layout asset into the active scene; a layout that breaks a
/// scene rule is logged and leaves the scene empty.
EndlessScene BuildEndlessScene(const std::string& layoutPath);

}  // namespace Scenes
