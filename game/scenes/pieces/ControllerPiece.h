#pragma once
// The ticket-inspector service of a route scene: the levels, the inspector prefab, a leave point
// inside the bus at each door with that door's button, the shadow bus, and a camera driver on the
// player's camera for the caught view when it has none.

#include <string>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace Bus {
class RouteController;
}
namespace Frame {
class StateController;
}
namespace Controllers {
class ControllerManager;
}

namespace Scenes {

struct BusParts;
struct SceneContext;

/// The level list every route scene uses.
inline constexpr const char* kInspectorLevels = "inspectors/levels";

struct InspectorInputs {
    const BusParts* bus = nullptr;
    engine::GameObject* shadowBus = nullptr;
    Bus::RouteController* driver = nullptr;
    Frame::StateController* stateController = nullptr;
    engine::Camera* playerCamera = nullptr;
    std::string levels = kInspectorLevels;
};

Controllers::ControllerManager* BuildInspectors(SceneContext& ctx, const InspectorInputs& inputs);

}  // namespace Scenes
