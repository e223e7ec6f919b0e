#pragma once
// A piece of the endless track: a corner, or a straight carrying one bus stop.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/bus/Route.h"

namespace Bus::Stops {
class BusStop;
}

namespace Endless {

class EndlessChunk : public engine::Component {
public:
    Routes::RouteType routeType = Routes::RouteType::None;
    engine::Ref<Bus::Stops::BusStop> busStop;
    bool isCorner = false;

    Routes::RouteType RouteType() const { return routeType; }
    Bus::Stops::BusStop* BusStop() const { return busStop.get(); }
    bool IsCorner() const { return isCorner; }
};

}  // namespace Endless
