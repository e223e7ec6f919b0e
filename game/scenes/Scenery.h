#pragma once
// The scenery of a layout: boxes, balls and columns, repeated in rows, some glowing in the dark.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/scenes/RouteLayout.h"

namespace engine {
class GameObject;
class Transform;
}

namespace Scenes {

/// The middle of each copy of the box.
std::vector<engine::Vector3> SceneryCenters(const BoxLayout& box);

/// Builds every copy of the box under `parent`; with `local` its measures are in the parent's
/// space, otherwise in the world's.
void BuildSceneryBox(const BoxLayout& box, engine::Transform* parent, bool local);

/// Whether the box names a shape the scenery knows.
bool IsSceneryShape(const std::string& shape);

/// The bus's lights at night: headlamps lighting the road ahead and red lamps at the back.
void BuildBusNightLights(engine::GameObject* busRoot);

}  // namespace Scenes
