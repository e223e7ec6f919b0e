#pragma once
// Loads a route scene headless into the current world, steps it with a fixed frame time and
// records what happened: the stops reached, the doors, the passengers, the shift's ends and
// its result. An optional scripted conductor acts every frame before the world steps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/passengers/PaymentTypes.h"
#include "game/scenes/ShiftLog.h"

namespace engine {
class World;
}
namespace Bus {
class BusUnit;
class RouteController;
}  // namespace Bus

namespace testing_support {

class InputPlayer;
class ScriptedConductor;

struct RouteReport {
    /// Each OnIncrementStop with a stop reached: (current stop index, next stop's name).
    struct StopReached {
        int current = -1;
        std::string nextName;
        double time = 0.0;
        double realtime = 0.0;
        /// Where the bus stood.
        engine::Vector3 busPosition{0.f};
        /// The stop brought the travelling seller (the bus then waits the seller's stop time).
        bool sellerStop = false;
    };
    std::vector<StopReached> stops;
    /// Game time of each time the bus moved off (the first start included).
    std::vector<double> departures;
    /// Real seconds from the load until the bus first moved (-1: it never did).
    double firstMoveRealtime = -1.0;
    int doorsOpened = 0, doorsClosed = 0;
    int passengersSpawned = 0, passengersBoarded = 0, passengersAlighted = 0;
    /// The fines charged at the stops for the rule breakers aboard.
    int ruleFines = 0;
    /// Calls into the game-end service, by kind.
    int wonEnds = 0, lostEnds = 0, angryEnds = 0;
    Scenes::ShiftResult result = Scenes::ShiftResult::Going;
};

class RouteHarness {
public:
    /// Loads scene `buildIndex` into `world` (which must be current).
    RouteHarness(engine::World& world, int buildIndex, float frameTime = 1.f / 60.f);
    ~RouteHarness();
    RouteHarness(const RouteHarness&) = delete;
    RouteHarness& operator=(const RouteHarness&) = delete;

    /// Whether the scene holds a route driven by a bus.
    bool loaded() const { return driver() && bus(); }
    void SetConductor(ScriptedConductor* conductor) { conductor_ = conductor; }
    /// Plays `input`'s queue each frame, after the conductor acts and before the world steps.
    /// With an input player the harness closes no announcement itself: the player does.
    void SetInput(InputPlayer* input) { input_ = input; }
    InputPlayer* input() const { return input_; }
    /// Whether each step closes the sudden-rule announcement through its close operation once it
    /// can be closed (on by default: the announcement holds the game paused). Not with an input
    /// player set.
    bool closeRuleAnnouncements = true;

    /// One frame: the conductor acts, the input player plays, the world steps, the report is
    /// brought up to date.
    void Step();
    void StepFrames(int frames);
    /// Steps until `done` or `maxSeconds` of game time pass (or, while the game stays paused,
    /// twice that and ten seconds more of unscaled time); true when `done` came.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    /// Steps until the shift is no longer going; its result.
    Scenes::ShiftResult RunShift(double maxSeconds = 600.0);

    const RouteReport& report() const { return report_; }
    /// Forgets what was recorded so far (e.g. before a new shift in the same scene).
    void ClearReport();
    /// A standing rider of `payment` spawned in the bus at `busLocal` for the route's first stop
    /// (the endless ring: a stop it has built); it is aboard once this returns, or none.
    Passengers::Passenger* SpawnAboard(Passengers::PaymentTypes payment, const engine::Vector3& busLocal);

    Bus::RouteController* driver() const;
    Bus::BusUnit* bus() const;
    Scenes::ShiftLog* shiftLog() const;
    Passengers::IPassengersManager* crowd() const;
    engine::World& world() const { return world_; }
    float frameTime() const { return dt_; }

    /// Real time of the last Step's world step alone (the conductor, the input player and the
    /// report left out), and the parts of it spent inside Bullet and Detour (those only while
    /// engine::LibraryTime is on).
    struct FrameTime {
        double seconds = 0.0, bullet = 0.0, detour = 0.0;
    };
    const FrameTime& lastFrame() const { return lastFrame_; }

private:
    struct EndRecorder;
    void Observe();
    /// The live object of `slot` (found again once it is gone or hidden: as FindObjectOfType).
    template <class T>
    T* Cached(engine::Ref<T>& slot) const;

    engine::World& world_;
    float dt_;
    double loadRealtime_ = 0.0;
    ScriptedConductor* conductor_ = nullptr;
    InputPlayer* input_ = nullptr;
    RouteReport report_;
    std::vector<bool> doorWasOpen_;
    std::vector<bool> stopHadSpawned_;
    std::vector<engine::GameObject*> lastInBus_;
    engine::Ref<engine::Component> recorder_;
    engine::Ref<engine::Component> rules_;
    mutable engine::Ref<Bus::RouteController> driver_;
    mutable engine::Ref<Bus::BusUnit> bus_;
    mutable engine::Ref<Scenes::ShiftLog> shiftLog_;
    FrameTime lastFrame_;
};

}  // namespace testing_support
