#pragma once
// A route's scene: the town, the track, the stops, the bus with its route driver, the shadow
// bus, the world's navigation surface, the end of the shift, and the pieces every gameplay
// scene has (ScenePieces.h). Everything that differs between routes comes from the route's
// layout asset (RouteLayout.h) and its Route asset.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/scenes/RouteLayout.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/prefabs/BusPrefab.h"

namespace engine {
class Camera;
class SplineContainer;
}  // namespace engine
namespace Routes {
class Route;
}
namespace Bus {
class RouteController;
namespace Stops {
class BusStop;
}
}  // namespace Bus
namespace GameEnd {
class GameEndManager;
}

namespace Shopkeepers {
class ShopkeeperManager;
}

namespace Scenes {

class ShiftLog;

/// The layout assets of the routes built so far.
inline constexpr const char* kSuburbsDayLayout = "layouts/suburbs";
inline constexpr const char* kSuburbsNightLayout = "layouts/suburbs_night";
inline constexpr const char* kCountrysideDayLayout = "layouts/countryside";
inline constexpr const char* kCountrysideNightLayout = "layouts/countryside_night";
inline constexpr const char* kBeachDayLayout = "layouts/beach";
inline constexpr const char* kBeachNightLayout = "layouts/beach_night";
inline constexpr const char* kSpaceDayLayout = "layouts/space";
inline constexpr const char* kSpaceNightLayout = "layouts/space_night";

/// The sky, the sun, the ambient light and the street lamps.
void BuildRouteLighting(const RouteLayout& layout, engine::Camera* camera);

/// The town's boxes: roads, kerbs, pavements, houses and props.
void BuildTown(const RouteLayout& layout);

/// The track through the layout's knots.
engine::SplineContainer* BuildTrack(const RouteLayout& layout);

/// One stop per route percentage, in track order: shelter, name sign, spawn points, the links
/// from the kerb to the bus's doors, and its spawn, stop and reset triggers on the track. The
/// last stop ends the route: its stop trigger lies just short of where the driver halts the bus,
/// and it has no reset trigger.
std::vector<Bus::Stops::BusStop*> BuildStops(SceneContext& ctx, const RouteLayout& layout,
                                             const std::shared_ptr<const Routes::Route>& route,
                                             const engine::SplineContainer& track);

/// The world's navigation surface: the pavements and, on the stop-ground area, each stop's ground.
void BuildWorldNav(const RouteLayout& layout, const std::vector<Bus::Stops::BusStop*>& stops);

struct RouteBusPiece {
    BusParts bus;
    Bus::RouteController* driver = nullptr;
};
/// The bus (BusPrefab) with its route driver on the track.
RouteBusPiece BuildRouteBus(SceneContext& ctx, const RouteLayout& layout,
                            const std::shared_ptr<const Routes::Route>& route, engine::SplineContainer* track,
                            const std::vector<Bus::Stops::BusStop*>& stops);

/// The end of the shift.
GameEnd::GameEndManager* BuildGameEnd(SceneContext& ctx);

/// What the crowd service is built from.
struct CrowdInputs {
    const RouteBusPiece* bus = nullptr;
    const ShadowBusParts* shadowBus = nullptr;
    std::shared_ptr<const Routes::Route> route;
    const RouteLayout* layout = nullptr;
    const PlayerPiece* player = nullptr;
    std::vector<Bus::Stops::BusStop*> stops;
    bool isEndless = false;
};
/// The crowd: the one place that makes and wires the crowd service, with the discontent bar
/// and the on-board counter on the HUD. Returns the crowd's root.
engine::GameObject* BuildCrowd(SceneContext& ctx, const CrowdInputs& inputs);

struct RouteScene {
    std::shared_ptr<const RouteLayout> layout;
    std::shared_ptr<const Routes::Route> route;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<GameEnd::GameEndManagerSocket> gameEndManagerSocket;
    engine::Ref<engine::SplineContainer> track;
    std::vector<engine::Ref<Bus::Stops::BusStop>> stops;
    engine::Ref<Bus::BusUnit> bus;
    engine::Ref<Bus::RouteController> driver;
    engine::Ref<GameEnd::GameEndManager> gameEnd;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> camera;
    engine::Ref<ShiftLog> shiftLog;
    engine::Ref<engine::GameObject> crowd;
    engine::Ref<Shopkeepers::ShopkeeperManager> sellers;
};

/// What a shift scene builds before its world, in this order: the HUD with the money and the
/// ticket roll, the balance, the strings, the pause menu, the player, serving, the end of the
/// shift, the save, the sudden rules and the grading (of an endless run when `isEndless`).
struct ShiftPieces {
    MoneyPiece money;
    TicketRollPiece roll;
    PlayerPiece player;
    GameEnd::GameEndManager* gameEnd = nullptr;
    AssessmentPiece assessment;
};
ShiftPieces BuildShiftPieces(SceneContext& ctx, const RouteLayout& layout,
                             const std::shared_ptr<const Routes::Route>& route, bool isEndless);

/// What a shift scene builds once its bus stands: the conductor in the bus, the talk view on
/// the shadow bus, the crowd, the travelling seller, the dialogue's bus, the kick, the grab, the
/// fight, the inspectors and the shift log; then it connects the pieces. Fills the scene's
/// references.
void BuildShiftServices(SceneContext& ctx, const ShiftPieces& pieces, const RouteBusPiece& bus,
                        const ShadowBusParts& shadow, const std::vector<Bus::Stops::BusStop*>& stops,
                        bool isEndless, RouteScene& scene);

/// Builds the route scene of the layout asset into the active scene. A layout or route that
/// does not load, or breaks a scene rule, is logged and leaves the scene empty.
RouteScene BuildRouteScene(const std::string& layoutPath);

}  // namespace Scenes
