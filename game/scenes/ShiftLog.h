#pragma once
// What a route's shift has come to so far: the stops reached, the passengers carried and
// whether the shift was won, lost or still goes on. Read by the headless run's summary.

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/IPassengersManager.h"

namespace Bus {
class RouteController;
}
namespace Frame {
class GameManager;
}
namespace GameEnd {
class GameEndManager;
}

namespace Scenes {

enum class ShiftResult { Going, Won, Lost };
const char* ToString(ShiftResult result);

class ShiftLog : public engine::Component {
public:
    engine::Ref<Bus::RouteController> driver;
    engine::Ref<Frame::GameManager> gameManager;
    /// Tells a won end of the shift from a lost one.
    engine::Ref<GameEnd::GameEndManager> gameEnd;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;

    void DeclareRequiredReferences(engine::RequiredReferences& refs) const override;
    void Start() override;
    void LateUpdate() override;

    /// Stops reached in this shift (the end of the route counts as one).
    int StopsReached() const { return _stopsReached; }
    /// Passengers who rode the bus in this shift, each counted once.
    int PassengersCarried() const { return static_cast<int>(_carried.size()); }
    /// Going until the scene's first frame.
    ShiftResult Result() const;

private:
    bool _started = false;
    int _stopsReached = 0;
    Frame::shift _shiftAtStart = Frame::shift::Day;
    std::set<std::uint64_t> _carried;
};

}  // namespace Scenes
