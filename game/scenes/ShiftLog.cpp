/*
 * Keeps the tally of a shift and judges its outcome when asked. Start subscribes to the driver's
 * stop event, which counts stops and clears the tally when a new shift is announced, while
 * LateUpdate collects the ids of the riders. Result compares the game manager's shift with the one
 * noted at the start, then turns to the end-of-game flag and the driver's loop.
 */
#include "game/scenes/ShiftLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/RequiredReferences.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/GameManager.h"

namespace Scenes {

const char* ToString(ShiftResult result) {
    switch (result) {
        case ShiftResult::Won: return "won";
        case ShiftResult::Lost: return "lost";
        case ShiftResult::Going: break;
    }
    return "still going";
}

void ShiftLog::DeclareRequiredReferences(engine::RequiredReferences& refs) const {
    refs.Need("driver", driver);
    refs.Need("gameManager", gameManager);
}

void ShiftLog::Start() {
    _started = true;
    if (auto* gm = gameManager.get()) _shiftAtStart = gm->shift;
    auto* d = driver.get();
    if (!d) return;
    d->OnIncrementStop.AddFor(this, [this](int, std::string, int current) {
        // The driver announces the first stop with no current stop when a shift begins.
        if (current < 0) {
            _stopsReached = 0;
            _carried.clear();
            if (auto* gm = gameManager.get()) _shiftAtStart = gm->shift;
            return;
        }
        ++_stopsReached;
    });
}

void ShiftLog::LateUpdate() {
    auto* crowd = engine::LiveInstance(passengersManagerSocket);
    if (!crowd) return;
    // The bus is polled once a frame, and the set ignores an id it already holds, so a long ride
    // adds nothing more.
    for (engine::GameObject* p : crowd->PassengersInBus())
        if (p) _carried.insert(p->GetInstanceID());
}

ShiftResult ShiftLog::Result() const {
    if (!_started) return ShiftResult::Going;
    auto* gm = gameManager.get();
    // A won day shift turns the day into night in the same scene.
    if (gm && _shiftAtStart == Frame::shift::Day && gm->shift == Frame::shift::Night) return ShiftResult::Won;
    // A shift that began at night can't pass the test above, so it is judged by this flag and the
    // loop.
    if (!GameEnd::GameEndManager::IsGameEnd) return ShiftResult::Going;
    auto* d = driver.get();
    // With no driver to ask, an ended game counts as lost.
    return d && d->MadeLoop() ? ShiftResult::Won : ShiftResult::Lost;
}

}  // namespace Scenes
