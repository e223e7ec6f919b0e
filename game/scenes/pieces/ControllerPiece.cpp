/*
 * Creates the inspector manager and hands it its sockets, prefab, levels and scene objects, then
 * adds a leave point for each usable bus entrance. It runs once per call and keeps no state;
 * absent inputs leave the matching part empty.
 */
#include "game/scenes/pieces/ControllerPiece.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/DoorButton.h"
#include "game/bus/RouteController.h"
#include "game/frame/StateController.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "game/scenes/prefabs/ControllerPrefab.h"
#include "game/visitors/ControllerManager.h"
#include "game/visitors/ControllerStrategy.h"

namespace Scenes {

Controllers::ControllerManager* BuildInspectors(SceneContext& ctx, const InspectorInputs& in) {
    auto* m = engine::Make("ControllerManager").Add<Controllers::ControllerManager>();
    m->statsManagerSocket = ctx.statsManagerSocket;
    m->controllerManagerSocket = ctx.controllerManagerSocket;
    m->controllerPrefab = ControllerPrefab().untyped();
    // A list or a level that does not load is passed over, so the manager may end up with fewer
    // strategies, in list order.
    if (auto list = engine::Assets::Load<Controllers::ControllerStrategyList>(in.levels))
        for (const std::string& path : list->controllerStrategies)
            if (auto level = engine::Assets::Load<Controllers::ControllerStrategy>(path))
                m->controllerStrategies.push_back(level);
    m->stateController = in.stateController;
    m->routeController = in.driver;
    m->shadowBus = in.shadowBus;
    if (const BusParts* bus = in.bus) {
        // A step inside each entrance: the inspector is thrown out through that door.
        for (std::size_t k = 0; k < bus->entrances.size(); ++k) {
            engine::Transform* entrance = bus->entrances[k];
            // An entrance without a button at the same index gets no leave point. The index in the
            // name stays that of the entrance, so names can have gaps.
            if (!entrance || k >= bus->doorButtons.size()) continue;
            // The point shares the entrance's parent, so the half-unit step runs along the
            // parent's x axis: an entrance at local x 1.2 gives 0.7.
            auto* at = engine::Make("ControllerLeaveBusLocation " + std::to_string(k), entrance->parent())
                           .Local(entrance->localPosition() - engine::Vector3(0.5f, 0.f, 0.f))
                           .tr();
            m->controllerLeaveBusLocations.push_back({at, bus->doorButtons[k]});
        }
    }
    if (engine::Camera* cam = in.playerCamera)
        // The caught view needs a driver on the player's camera; the player piece brings one.
        if (!cam->GetComponent<engine::CameraBrain>()) cam->gameObject().AddComponent<engine::CameraBrain>();
    return m;
}

}  // namespace Scenes
