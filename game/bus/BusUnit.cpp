/*
 * Keeps the bus's standing or moving state and everything that hangs on it: doors, sounds, events,
 * speed and ride troubles. A stop visit runs as one coroutine that calls Stop, waits for the
 * inspector or the clock, then calls StartMoving. Other code steers that wait through flags it
 * polls, such as the pause and the ban on moving. Update runs alongside it, timing shakes and
 * window breaks against moments drawn in SetUpRide.
 */
#include "game/bus/BusUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusSounds.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/LightLever.h"
#include "game/frame/SoundController.h"

namespace Bus {

// Looked up anew on every call and possibly null, so callers have to test the result.
Balance::IBalanceManager* BusUnit::Balance() const {
    return engine::LiveInstance(balanceManagerSocket);
}

Passengers::IPassengersManager* BusUnit::Passengers() const {
    return engine::LiveInstance(passengersManagerSocket);
}

bool BusUnit::ControllerAboard() const {
    auto* m = engine::LiveInstance(controllerManagerSocket);
    return m && m->ControllerInBus();
}

// Without a balance service the base speed is 0, and so is every speed derived from it.
float BusUnit::BusSpeed() const {
    auto* b = Balance();
    return b ? b->BusSpeed() : 0.f;
}

bool BusUnit::AnyDoorOpen() const {
    for (auto& d : doors)
        if (d && d->IsOpen()) return true;
    return false;
}

void BusUnit::Start() {
    // The inspector's in-bus flag, as the stop wait reads it: set when it enters, gone with it.
    if (auto* m = engine::LiveInstance(controllerManagerSocket))
        m->OnControllerEnteredBus().AddFor(this, [this] { _controllerEntered = true; });
    // Kept apart from the subscription above because a restarted ride runs SetUpRide again, and
    // that must not subscribe a second time.
    SetUpRide();
}

void BusUnit::SetUpRide() {
    if (!isNight) {
        if (auto* p = Passengers()) {
            if (isHub)
                p->TurnOffNightBusAttributesColliders();
            else
                p->HideNightBusAttributes();
        }
    } else {
        for (auto& ref : lightLevers)
            if (auto* lever = ref.get()) lever->TurnOn();
    }
    // A hub bus gets neither a speed nor shake and break times here, and Update leaves it alone as
    // well.
    if (isHub) return;
    if (auto* b = Balance()) {
        _nextShakeTime = engine::Time::time +
                         engine::Random::Range(b->BusRandomShakeMinInterval(), b->BusRandomShakeMaxInterval());
        // Drawn only for a bus whose windows break, so other rides keep their random sequence.
        if (enableBreakableWindows)
            _nextWindowBreakTime = engine::Time::time + engine::Random::Range(b->BusWindowBreakMinInterval(),
                                                                              b->BusWindowBreakMaxInterval());
        _speed = b->BusSpeed();
    }
}

// With byController true only the flag changes: the doors stay as they are and OnStop is not
// raised. With manual doors the event is still raised, but the doors are neither opened nor told
// they are at a stop.
void BusUnit::Stop(bool byController) {
    _isStopped = true;
    if (byController) return;
    if (!manuallyControlDoors) {
        OpenDoors(false);
        for (auto& d : doors)
            if (auto* door = d.get()) door->SetAtBusStop(true);
    }
    OnStop.Raise();
}

// The stopped flag is cleared before OnStartMoving is raised, so handlers already see a moving
// bus.
void BusUnit::StartMoving() {
    for (auto& d : doors)
        if (auto* door = d.get()) door->SetAtBusStop(false);
    _isStopped = false;
    if (!manuallyControlDoors) CloseDoors(false, false);
    if (auto* s = soundsController.get()) s->StartCoroutine(s->StartRide());
    OnStartMoving.Raise();
    // Removed only after the event was raised, so the announcement of the next stop is started
    // once and does not repeat at later departures. Token 0 means that none is pending.
    if (_nextStopSoundAction) {
        OnStartMoving.Remove(_nextStopSoundAction);
        _nextStopSoundAction = 0;
    }
}

void BusUnit::OpenDoors(bool byController) {
    if (auto* sc = Utils::soundController::Instance.get()) sc->PlayOpenDoors();
    for (auto& d : doors)
        if (auto* door = d.get()) door->Open();
    // Only the inspector's opening hides the signs; the matching CloseDoors call brings them back
    // after one second.
    if (byController)
        if (auto* signs = textSigns.get()) signs->SetActive(false);
}

void BusUnit::CloseDoors(bool throughRestrictions, bool byController) {
    if (auto* sc = Utils::soundController::Instance.get()) sc->PlayCloseDoors();
    for (auto& d : doors)
        if (auto* door = d.get()) door->Close(throughRestrictions);
    if (byController) StartCoroutine(SetActiveTextSignsWithDelay(1.f));
}

engine::Routine BusUnit::SetActiveTextSignsWithDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The signs are looked up after the wait, since they may have gone in the meantime.
    if (auto* signs = textSigns.get()) signs->SetActive(true);
}

void BusUnit::BlockAllDoors() {
    isBlock = true;
    for (auto& d : doors)
        if (auto* door = d.get()) door->SetCantBeOpened(true);
}

void BusUnit::UnblockAllDoors() {
    isBlock = false;
    for (auto& d : doors)
        if (auto* door = d.get()) door->SetCantBeOpened(false);
}

engine::Routine BusUnit::PrepareToStop(float delay) {
    co_await engine::WaitForSeconds(delay);
    // EndRide is started on the sounds component and not awaited, so this routine ends as soon as
    // it has been launched.
    if (auto* s = soundsController.get()) s->StartCoroutine(s->EndRide());
}

void BusUnit::SetStopsAudios(std::vector<engine::AudioClipPtr> audios) {
    if (auto* s = soundsController.get()) s->SetStopsAudios(std::move(audios));
}

// Plays the current stop's sound at once and leaves the next stop's for the departure. A pending
// announcement is removed first, so that two calls before one departure do not announce two stops.
void BusUnit::PlayStopAudios(int nextStopIndex, int currentStopIndex) {
    BusSounds* s = soundsController.get();
    if (!s) return;
    s->PlayStopAudio(currentStopIndex);
    if (_nextStopSoundAction) OnStartMoving.Remove(_nextStopSoundAction);
    // The handler may run much later, so it holds a Ref and checks it again instead of keeping the
    // raw pointer.
    engine::Ref<BusSounds> sounds = s;
    _nextStopSoundAction = OnStartMoving.Add([sounds, nextStopIndex] {
        if (auto* bs = sounds.get()) bs->StartCoroutine(bs->PlayNextStopSound(nextStopIndex, 0.5f));
    });
}

// Speeds are worked out from the base speed, not the current one, so repeated calls do not add up.
// With base 10 and multiplier 2 this gives 20, however often it is called.
void BusUnit::IncreaseSpeed() {
    _speed = BusSpeed() * speedMultiplier;
    _isSpeedIncreased = true;
}

// Leaves the increased flag alone, which lets ResetSpeed(false) find its way back. With base 10
// and multiplier 2 an increased bus drops from 20 to 5 and then returns to 20, not to 10.
void BusUnit::DecreaseSpeed() { _speed = BusSpeed() / speedMultiplier; }

void BusUnit::ResetSpeed(bool toRegular) {
    if (toRegular) {
        _speed = BusSpeed();
        _isSpeedIncreased = false;
        return;
    }
    _speed = _isSpeedIncreased ? BusSpeed() * speedMultiplier : BusSpeed();
}

// With addController the bus waits until the inspector is inside and `time` plays no part.
// Otherwise it first waits until no inspector is aboard, and only then starts the countdown.
engine::Routine BusUnit::StopAndWaitAtBusStop(float time, bool addController, std::vector<StopHandler> actionsToRemove) {
    float w = time == -1.f ? stopTime : time;
    Stop(false);
    if (!addController) {
        engine::WaitUntil noInspector([this] { return !ControllerAboard(); });
        co_await noInspector;
    }
    if (auto* stats = engine::LiveInstance(statsManagerSocket))
        stats->SetStopsVisited(Stats::Added(stats->StopsVisited(), 1));
    if (addController) {
        engine::WaitUntil inside([this] { return ControllerInside(); });
        co_await inside;
    } else {
        // The test includes zero, so a wait of 3 passes with w at 3, 2, 1 and 0, which makes four
        // one-second waits. A negative time other than -1 skips the loop.
        while (w >= 0.f) {
            if (_pausedStopWait) {
                co_await engine::NextFrame{};
                continue;
            }
            co_await engine::WaitForSeconds(1.f);
            // A pause that is on when the second ends voids that whole second; it is waited again
            // after the pause.
            if (!_pausedStopWait) w -= 1.f;
        }
    }
    // Checked last, so a ban set at any time during the wait still holds the bus here until it is
    // lifted.
    engine::WaitUntil allowed([this] { return !_movingForbidden; });
    co_await allowed;
    // A revive may have moved the bus off already; it leaves each stop once.
    if (!GameEnd::GameEndManager::IsGameEnd && _isStopped) StartMoving();
    // Comes after StartMoving so that these handlers still hear the departure. They are also
    // removed when the game has ended and the bus stays. A token of 0 means that nothing was
    // subscribed for that event.
    for (const StopHandler& h : actionsToRemove) {
        if (h.onStop) OnStop.Remove(h.onStop);
        if (h.onStartMoving) OnStartMoving.Remove(h.onStartMoving);
    }
}

engine::Routine BusUnit::DecreaseAndResetSpeedAfterTime(float time) {
    DecreaseSpeed();
    co_await engine::WaitForSeconds(time);
    ResetSpeed(false);
}

// The flag remembers the entering event and Update clears it once the inspector is gone. Asking
// the service as well covers the time before that Update, when the flag is out of date.
bool BusUnit::ControllerInside() const { return _controllerEntered && ControllerAboard(); }

void BusUnit::Update() {
    if (isHub) return;
    if (!ControllerAboard()) _controllerEntered = false;
    if (enableRandomShakes) {
        // Standing at a stop holds the shakes back, and the window breaks with them.
        if (_isStopped) {
            // Moves the shake time along with the clock: a shake due in 4 seconds on arrival is
            // still about 4 seconds away on departure. The window time is not moved, so with
            // shakes enabled a break that fell due at the stop happens once the bus is moving.
            _nextShakeTime += engine::Time::deltaTime;
            return;
        }
        if (engine::Time::time > _nextShakeTime) {
            OnRandomShake.Raise(busShakeCameraEventArgs);
            if (auto* s = soundsController.get()) s->PlayShakeSound();
            auto* b = Balance();
            if (b)
                _nextShakeTime = engine::Time::time +
                                 engine::Random::Range(b->BusRandomShakeMinInterval(), b->BusRandomShakeMaxInterval());
            if (auto* p = Passengers(); p && b)
                p->HitPartOfPassengers(b->BusRandomShakePassengersPercentageHit(),
                                       b->BusRandomShakePassengersKnockoutTime());
            // Slows the bus for as long as the camera shake lasts, then gives back the regular or
            // the increased speed.
            StartCoroutine(DecreaseAndResetSpeedAfterTime(busShakeCameraEventArgs.Duration));
        }
    }
    if (enableBreakableWindows && engine::Time::time > _nextWindowBreakTime) BreakRandomWindow();
}

// With every window broken the time stays where it is, so the first one mended breaks again
// on the next frame.
void BusUnit::BreakRandomWindow() {
    // Collected afresh for each break, so the draw is among windows that still exist and are
    // whole: with one of four broken, one of the other three is picked.
    std::vector<Windows::BreakableWindow*> whole;
    for (auto& ref : windows)
        if (auto* w = ref.get(); w && !w->IsBroken()) whole.push_back(w);
    if (whole.empty()) return;
    whole[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(whole.size())))]->BreakWindow();
    if (auto* b = Balance())
        _nextWindowBreakTime =
            engine::Time::time + engine::Random::Range(b->BusWindowBreakMinInterval(), b->BusWindowBreakMaxInterval());
}

}  // namespace Bus
