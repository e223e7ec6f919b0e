/*
 * Drives the bus along a spline track and runs what happens at each stop. Start and CreateLevel
 * prepare a shift, and both go through BeginRoute, which hooks IncrementStop to the bus and the
 * stop handlers to OnIncrementStop. LateUpdate then advances _distancePercentage, a fraction of
 * the track, while each stop of the bus moves the stop indices and raises the event. Between
 * stops, Update decides whether a controller or a shopkeeper joins at the next stop and whether
 * discontent ends the game. The handlers must be removed before a new shift adds them again.
 */
#include "game/bus/RouteController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geom/SplineContainer.h"
#include "engine/io/Prefs.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/Routebar.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/IUIManager.h"

namespace Bus {

namespace {
// A step in track fractions, not in world units: on a track 500 units long it looks 0.5 units
// ahead.
constexpr float kLookAhead = 0.001f;
template <class I>
I* Live(const std::shared_ptr<engine::Socket<I>>& s) {
    return engine::LiveInstance(s);
}
}  // namespace

// Returns null both for a bad index, which is logged, and for an empty entry, which is not, so
// callers check the result.
Stops::BusStop* RouteController::StopAt(int index) const {
    if (index < 0 || index >= static_cast<int>(busStops.size())) {
        engine::Debug::LogError("RouteController: no bus stop " + std::to_string(index));
        return nullptr;
    }
    return busStops[static_cast<std::size_t>(index)].get();
}

// Counted from the route's fractions and not from busStops, so the two can differ; StopAt catches
// an index the scene has no stop for.
int RouteController::StopCount() const { return route ? static_cast<int>(route->busStopsPercentages.size()) : 0; }

float RouteController::LastPercentage() const {
    return StopCount() > 0 ? route->busStopsPercentages.back() : 0.f;
}

float RouteController::RouteOffset() const { return StopCount() > 0 ? route->busStopsPercentages.front() : 0.f; }

// With no live manager the answer is no, so a scene without controllers is never held up waiting
// for one.
bool RouteController::ControllerAboard() const {
    auto* m = Live(controllerManagerSocket);
    return m && m->ControllerInBus();
}

Passengers::IPassengersManager* RouteController::Crowd() const { return Live(passengersManagerSocket); }

void RouteController::PlaceBus(float t) {
    if (!track) return;
    engine::Transform& tr = transform();
    const engine::Vector3 p = track->EvaluatePosition(t);
    // The offset is kept in the bus's own axes and turned into world axes here, so the result
    // depends on the bus's current rotation as well as on t.
    tr.SetPosition(p + tr.TransformVector(_totalOffset));
}

// The direction comes from two nearby samples of the track, and the bus's present up axis is used
// as the up hint.
void RouteController::FaceAlongTrack(float t) {
    if (!track) return;
    engine::Transform& tr = transform();
    const engine::Vector3 dir = track->EvaluatePosition(t + kLookAhead) - track->EvaluatePosition(t);
    // At the clamped end of an open track both points coincide: keep the facing.
    if (glm::length(dir) < 1e-6f) return;
    tr.SetRotation(engine::Quat::LookRotation(dir, tr.up()));
}

void RouteController::Start() {
    // Passenger amounts are set before CreateRout runs, so in the tutorial they follow the stop
    // count of the route as assigned, not of the copy made below.
    CreateRandomRange();
    CreateNumOfPassenger();
    _distancePercentage = initialDistancePercentage;
    _controllerDiscontentThreshold = controllerInitialDiscontentThreshold;
    _shopkeeperDiscontentThreshold = shopkeeperInitialDiscontentThreshold;
    engine::Transform& tr = transform();
    // The vector from the bottom point to the bus's origin, in the bus's own axes. Adding it in
    // PlaceBus puts the bottom point, rather than the origin, on the track.
    if (auto* bp = bottomPoint.get()) _floorOffset = tr.InverseTransformVector(tr.position() - bp->position());
    _splineLength = track ? track->CalculateLength() : 0.f;
    CreateRout(numOfStops);
    // Outside the tutorial only the part up to the last stop counts: a track of 1000 with its last
    // stop at 0.8 gives 800. CreateRout must come first, as it may replace the route.
    if (!isTutorial) _splineLength *= LastPercentage();
    _totalOffset = _floorOffset + engine::Vector3(sideOffset, 0.f, 0.f);
    // Next 0 and current -1 mean that no stop has been reached yet. The first arrival makes them 1
    // and 0.
    _nextStopIndex = 0;
    _currentStopIndex = -1;

    if (auto* ui = Player::IUIManager::instance.get()) ui->OpenStartShift();
    BusUnit* bus = busController.get();
    if (bus) bus->InitialStop();
    if (!route)
        engine::Debug::LogError("RouteController: the scene gives no route; the bus stays");
    else if (!(LastPercentage() > 0.f))
        engine::Debug::LogError("RouteController: the route's last stop percentage is not above 0; the bus stays");
    else if (bus)
        StartCoroutine(StartMovingAfterRealtime());

    // Sudden rules are hooked up here only while the saved value is 0, which is also the default
    // when nothing is saved. CreateLevel passes true instead.
    BeginRoute(bus, false, engine::Prefs::GetInt("showedBanningRulesTutorial", 0) == 0);
}

void RouteController::BeginRoute(BusUnit* bus, bool resetRoutebar, bool withSuddenRule) {
    if (bus) {
        bus->OnStop.Add(this, &RouteController::IncrementStop);
        // Remembered so that CreateLevel can unhook first; two subscriptions would advance the
        // indices twice per stop.
        _subscribedToBus = true;
    }
    SetUpStopSigns();
    GiveRoutebarRoute(resetRoutebar);
    StartCoroutine(SetThresholds());
    // Announces the first stop before RegisterStopHandlers runs. The announcement and icon
    // handlers from SetUpStopSigns hear it, but the penalties, thresholds and sudden rules do not,
    // so setting out is not counted as a stop.
    OnIncrementStop.Raise(0, route && !route->busStopsNames.empty() ? route->busStopsNames[0] : std::string(), -1);
    if (route) RegisterStopHandlers(withSuddenRule);
    // The offset lies in the bus's own axes: place it again once it faces along the track.
    FaceAlongTrack(_distancePercentage);
    PlaceBus(_distancePercentage);
}

void RouteController::GiveRoutebarRoute(bool reset) {
    Routes::Routebar* bar = routebar.get();
    if (!bar) return;
    if (reset) bar->ResetRouteBar();
    // An endless run has no last stop to measure progress against, so the bar is disabled and
    // hidden there.
    bar->SetIsDisabled(isEndless);
    bar->gameObject().SetActive(!isEndless);
    bar->SetRoute(route);
}

void RouteController::SetUpStopSigns() {
    const int n = StopCount();
    if (!route || isTutorial || isEndless) {
        // The endless stops come with their chunks; the driver may hold none of them.
        for (auto& ref : busStops)
            if (auto* s = ref.get()) s->HideNameSign();
        // Leaving here also skips the announcement and icon handlers below. Endless runs reset the
        // icon flag in ManageEndlessIncrementStop instead.
        return;
    }
    if (BusUnit* bus = busController.get()) {
        std::vector<engine::AudioClipPtr> clips;
        for (const std::string& name : route->busStopsAudios) clips.push_back(engine::AudioClips::Get(name));
        bus->SetStopsAudios(std::move(clips));
    }
    // The tokens are kept so that RemoveOwnHandlers can take these handlers off; otherwise each
    // new shift would add another set.
    _ownHandlers.push_back(OnIncrementStop.AddFor(this, [this](int next, std::string, int current) {
        if (auto* bus = busController.get()) bus->PlayStopAudios(next, current);
    }));
    // A new stop reopens the choice of a shopkeeper, which Update makes once per stop.
    _ownHandlers.push_back(OnIncrementStop.AddFor(this, [this](int, std::string, int) { _notifyIconSet = false; }));
    for (int i = 0; i < n; ++i) {
        Stops::BusStop* s = StopAt(i);
        if (!s) continue;
        // A stop without a name in the route keeps the one it has, and the gap is logged.
        if (i < static_cast<int>(route->busStopsNames.size()))
            s->SetName(route->busStopsNames[static_cast<std::size_t>(i)]);
        else
            engine::Debug::LogError("RouteController: the route names no stop " + std::to_string(i));
    }
}

void RouteController::RegisterStopHandlers(bool withSuddenRule) {
    // Adds a handler and keeps its token in one step, so none of these can be left behind when a
    // new shift begins.
    auto add = [this](auto fn) { _ownHandlers.push_back(OnIncrementStop.AddFor(this, fn)); };
    add([this](int, std::string, int current) {
        if (!isEndless) return;
        // The index counts from 0, so reaching index 4 reports five stops survived.
        if (auto* e = Live(endlessManagerSocket)) e->SetStopsSurvived(current + 1);
    });
    add([this](int, std::string, int) {
        if (isEndless) StartCoroutine(ManageEndlessIncrementStop());
    });
    add([this](int, std::string, int) {
        if (auto* b = Live(balanceManagerSocket)) b->IncreaseAllChances();
    });
    add([this](int, std::string, int) { UpdateNPCThresholds(); });
    add([this](int, std::string, int) {
        if (auto* bus = busController.get()) bus->ResetSpeed(true);
    });
    add([this](int, std::string, int) {
        // Money and grading are charged separately, and either manager may be absent without
        // stopping the other.
        if (auto* m = Live(moneyManagerSocket)) m->DeductRuleViolatorsPenalty();
        if (auto* grading = Live(assessmentManagerSocket)) grading->DeductRuleViolatorsPenalty();
    });
    if (withSuddenRule) add([this](int, std::string, int current) { OnStopSuddenRule(current); });
}

// With a frequency of 3 and ten stops, indices 3 and 6 pass. Index 9 is divisible too but is the
// last stop, so it is turned away; an endless run has no such limit.
void RouteController::OnStopSuddenRule(int c) {
    if (c <= 0 || !route) return;
    const int f = route->suddenRulesFrequency;
    // The zero test must come first, since the remainder by 0 is undefined.
    if (f == 0 || c % f != 0) return;
    if (!isEndless && c >= static_cast<int>(busStops.size()) - 1) return;
    if (ControllerAboard()) return;
    // The rule is not applied at the stop itself but once the bus drives again.
    StartCoroutine(ApplySuddenRuleWhenBusMoves());
}

void RouteController::RemoveOwnHandlers() {
    for (auto token : _ownHandlers) OnIncrementStop.Remove(token);
    _ownHandlers.clear();
}

void RouteController::LateUpdate() {
    BusUnit* bus = busController.get();
    // Written as a negated comparison so that a zero, negative or NaN length stops here, before
    // the division below.
    if (!bus || bus->IsStopped() || !(_splineLength > 0.f)) return;
    // At speed 10, a frame of 0.02 s and a length of 500, the step is 10 * 0.02 / 500 = 0.0004.
    float t = _distancePercentage + bus->Speed() * engine::Time::deltaTime / _splineLength;
    // Past the end of the route the bus stays at the last stop.
    if (_madeLoop && !isTutorial && !isEndless) t = std::min(t, LastPercentage());
    _distancePercentage = t;
    PlaceBus(t);
    if (!isEndless) {
        // The bus may start before the first stop; the bar begins to move only when it gets there.
        if (!_startRoutebarProgress && t >= RouteOffset()) _startRoutebarProgress = true;
        // _madeLoop is set further down when the last stop is reached, so this runs on a later
        // moving frame. It returns before the progress and facing steps, leaving the bus as it
        // stands.
        if (_madeLoop && t >= RouteOffset() && !isTutorial) {
            bus->Stop(false);
            StartCoroutine(SetGameEnd());
            return;
        }
    }
    const float last = LastPercentage();
    if (t >= last && !isTutorial) {
        // The overshoot is kept so the ring has no jump: with the last stop at 0.9, a t of 0.92
        // goes on from 0.02. Otherwise the bus is held at the last stop and marked as done.
        if (isEndless) {
            // The endless ring goes round: no end of the route there.
            if (last > 0.f) _distancePercentage = t - last;
        } else {
            _distancePercentage = last;
            _madeLoop = true;
        }
    }
    if (_startRoutebarProgress && !isTutorial) {
        const float target = NormalizeTForProgress(_distancePercentage);
        // Closes a share of the gap each frame: 0.02 s with a fillSpeed of 5 covers a tenth of it.
        // The share is capped at 1, so a long frame lands on the target instead of passing it.
        _sliderSmoothValue += (target - _sliderSmoothValue) * std::clamp(engine::Time::deltaTime * fillSpeed, 0.f, 1.f);
        if (auto* bar = routebar.get()) bar->UpdateProgress(_sliderSmoothValue);
    }
    FaceAlongTrack(_distancePercentage);
}

void RouteController::Update() {
    // Nothing is decided before the first stop is reached. Once a shopkeeper is set for the next
    // stop, the discontent check rests as well, until UpdateNPCThresholds clears the flag.
    if (_currentStopIndex == -1 || _nextStopIndex == -1 || _nextStopShopkeeper || !route || isTutorial) return;
    Stops::BusStop* next = nullptr;
    if (!isEndless) {
        next = StopAt(_nextStopIndex);
        // Once the next stop has spawned its people it is too late to add anyone, so the whole
        // decision is skipped.
        if (!next || next->SpawnedNPCs()) return;
        // The last named stop gets its controller whatever the discontent. Setting the icon flag
        // then keeps a shopkeeper from being added to the same stop below.
        if (_nextStopIndex == static_cast<int>(route->busStopsNames.size()) - 1) {
            MakeNextStopForController(true);
            if (!_notifyIconSet) _notifyIconSet = true;
        }
    }
    Passengers::IPassengersManager* crowd = Crowd();
    // Without a crowd the average counts as 0, which is the contented end of the scale.
    const float average = crowd ? crowd->AverageDiscontent() : 0.f;
    // A controller on board or a game already ended suspends the angry ending.
    if (!ControllerAboard() && !GameEnd::GameEndManager::IsGameEnd) {
        if (average > _controllerDiscontentThreshold) {
            BusUnit* bus = busController.get();
            // Standing at a stop, the bus has had its stop already.
            if (bus && !bus->IsStopped()) bus->Stop(false);
            if (auto* end = Live(gameEndManagerSocket)) end->EndGameAngry(false, false);
            return;
        }
    }
    // No shopkeeper follows directly on another, and none is added while a controller is aboard.
    if (_prevStopShopkeeper || ControllerAboard()) return;
    if (average < _shopkeeperDiscontentThreshold && !_notifyIconSet) {
        auto* sellers = Live(shopkeeperManagerSocket);
        if (sellers && !sellers->ShopkeeperInBus() && !_nextStopController && _currentStopIndex >= stopsWithoutNPCs)
            AddShopkeeperAtNextStop();
        // Set even when the conditions above refuse the shopkeeper, so the choice is made once and
        // not again until the flag is reset at a stop.
        _notifyIconSet = true;
    }
}

void RouteController::IncrementStop() {
    if (isEndless) {
        // Endless indices only grow, and the name is empty because the stops come from chunks
        // rather than from the route.
        ++_nextStopIndex;
        ++_currentStopIndex;
        OnIncrementStop.Raise(_nextStopIndex, std::string(), _currentStopIndex);
        return;
    }
    const int n = StopCount();
    if (n == 0) return;
    // Both indices wrap separately: with five stops, next 4 and current 3 become 0 and 4.
    _nextStopIndex = _nextStopIndex + 1 >= n ? 0 : _nextStopIndex + 1;
    _currentStopIndex = _currentStopIndex + 1 >= n ? 0 : _currentStopIndex + 1;
    const auto& names = route->busStopsNames;
    OnIncrementStop.Raise(_nextStopIndex,
                          _nextStopIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(_nextStopIndex)]
                                                                          : std::string(),
                          _currentStopIndex);
}

// The flag is read by UpdateNPCThresholds when that stop is reached, and the event tells listeners
// such as the radio beforehand.
void RouteController::MakeNextStopForController(bool maxLevel) {
    if (auto* s = StopAt(_nextStopIndex)) s->AddController(maxLevel);
    _nextStopController = true;
    OnNextStopBecomeForController.Raise();
}

void RouteController::AddShopkeeperAtNextStop() {
    Stops::BusStop* s = nullptr;
    if (isEndless) {
        // Endless stops are matched by their own index, since their place in the chunk list need
        // not equal it.
        if (auto* e = Live(endlessManagerSocket))
            for (auto& ref : e->BusStops())
                if (ref && ref->Index() == _nextStopIndex) s = ref.get();
    } else {
        s = StopAt(_nextStopIndex);
    }
    // The flag stays unset when the stop is gone or already filled, so the thresholds are not
    // reset for a shopkeeper who never comes.
    if (!s || s->SpawnedNPCs()) return;
    s->AddShopkeeper();
    _nextStopShopkeeper = true;
}

engine::Routine RouteController::StartMovingAfterRealtime() {
    // Counted in real time, so the three seconds do not depend on the game's time scale.
    co_await engine::WaitForSecondsRealtime(3.f);
    if (auto* bus = busController.get()) bus->StartMoving();
}

engine::Routine RouteController::SetGameEnd() {
    // The shift is closed only after the controller has left the bus.
    engine::WaitUntil gone([this] { return !ControllerAboard(); });
    co_await gone;
    if (auto* end = Live(gameEndManagerSocket)) end->EndGame(true, false);
}

float RouteController::NormalizeTForProgress(float t) const {
    const float last = LastPercentage();
    // Rescales to the route's own length: with the last stop at 0.8, a t of 0.4 gives 0.5. A route
    // without length gives 0 rather than dividing by it.
    return last > 0.f ? std::clamp(t / last, 0.f, 1.f) : 0.f;
}

void RouteController::IncreaseBusSpeed(bool ignoreWhenStopped) {
    BusUnit* bus = busController.get();
    if (!bus || (ignoreWhenStopped && bus->IsStopped())) return;
    bus->IncreaseSpeed();
}

void RouteController::PauseStopWait() {
    if (auto* bus = busController.get()) bus->PauseStopWait();
}

void RouteController::ResumeStopWait() {
    if (auto* bus = busController.get()) bus->ResumeStopWait();
}

void RouteController::SpawnBusAtPos(int i) {
    // Only the fraction is set; the bus is moved by the next PlaceBus. An index outside the route
    // changes nothing.
    if (i >= 0 && i < StopCount()) _distancePercentage = route->busStopsPercentages[static_cast<std::size_t>(i)];
}

void RouteController::SpawnBusAtPosDirect(int i, float minus) {
    // The distance to keep before the stop is a track fraction too: a stop at 0.5 with minus 0.02
    // gives 0.48.
    if (i >= 0 && i < StopCount()) _distancePercentage = route->busStopsPercentages[static_cast<std::size_t>(i)] - minus;
}

// The number shapes the route only in the tutorial; CreateRout leaves other routes as they are.
void RouteController::CreateRandomRange() { numOfStops = isTutorial ? 11 : engine::Random::Range(3, 4); }

void RouteController::CreateNumOfPassenger() {
    const int n = StopCount();
    // The loop ends one short, so the last stop gets no amount here. Passing the same number as
    // both bounds fixes the amount instead of leaving a range.
    for (int i = 0; i < n - 1; ++i) {
        const int a = engine::Random::Range(2, 4);
        if (auto* s = StopAt(i)) s->SetPassengersAmounts(a, a);
        if (a == 3)
            if (auto* b = dynamic_cast<Balance::BalanceManager*>(Live(balanceManagerSocket))) b->SetBusSpeed(16.f);
    }
}

void RouteController::CreateRout(int numOfBusStop) {
    if (isTutorial && route) {
        // Works on a copy, because the route is shared data and the lists are about to be
        // overwritten.
        auto copy = std::make_shared<Routes::Route>(*route);
        // A negative count would turn into a huge size in the casts below.
        const int n = std::max(numOfBusStop, 0);
        // Starts at 0 and is then filled from the template, so with 11 stops and a shorter
        // template the remaining fractions stay 0.
        copy->busStopsPercentages.assign(static_cast<std::size_t>(n), 0.f);
        copy->busStopsNames.assign(static_cast<std::size_t>(n), std::string());
        copy->busStopsAudios.assign(static_cast<std::size_t>(n), std::string());
        if (routeTemplate)
            for (int i = 0; i < n && i < static_cast<int>(routeTemplate->busStopsPercentages.size()); ++i)
                copy->busStopsPercentages[static_cast<std::size_t>(i)] =
                    routeTemplate->busStopsPercentages[static_cast<std::size_t>(i)];
        route = copy;
    }
}

// Prepares another shift in the same scene, repeating much of Start after first undoing its
// subscriptions. Unlike Start, it does not schedule the bus to move.
void RouteController::CreateLevel(bool nextday) {
    // The manager assigned in the scene comes first; the global instance is the fallback.
    Frame::GameManager* gm = gameManager ? gameManager.get() : Frame::GameManager::instance.get();
    if (gm) gm->ResetValueChangeShift();
    CreateRandomRange();
    CreateNumOfPassenger();
    if (auto* grading = dynamic_cast<Routes::Assessment::AssessmentManager*>(Live(assessmentManagerSocket)))
        grading->ResetForNewShift();
    BusUnit* bus = busController.get();
    // Must happen before BeginRoute, which subscribes again.
    if (bus && _subscribedToBus) bus->OnStop.Remove(this, &RouteController::IncrementStop);
    _subscribedToBus = false;
    RemoveOwnHandlers();
    if (gm) gm->shift = nextday ? Frame::shift::Day : Frame::shift::Night;
    if (nextday)
        if (auto* ui = Player::IUIManager::instance.get()) ui->OpenStartShift();
    _madeLoop = false;
    _startRoutebarProgress = false;
    _distancePercentage = initialDistancePercentage;
    _controllerDiscontentThreshold = controllerInitialDiscontentThreshold;
    _shopkeeperDiscontentThreshold = shopkeeperInitialDiscontentThreshold;
    engine::Transform& tr = transform();
    if (auto* bp = bottomPoint.get()) _floorOffset = tr.InverseTransformVector(tr.position() - bp->position());
    _splineLength = track ? track->CalculateLength() : 0.f;
    // Still uses the offset of the previous shift; BeginRoute places the bus once more after the
    // new offset and facing are known.
    PlaceBus(_distancePercentage);
    CreateRout(numOfStops);
    _splineLength *= LastPercentage();
    _totalOffset = _floorOffset + engine::Vector3(sideOffset, 0.f, 0.f);
    _nextStopIndex = 0;
    _currentStopIndex = -1;
    BeginRoute(bus, true, true);
    ResetBusStop();
}

void RouteController::ResetBusStop() {
    for (int i = 0; i < StopCount(); ++i)
        if (auto* s = StopAt(i)) s->ResetBusStop();
}

void RouteController::UpdateNPCThresholds() {
    auto* crowd = Crowd();
    // The marks appear on reaching the stop numbered stopsWithoutNPCs and go when the next stop is
    // the last but one: with ten stops, when the next index is 8.
    if (_currentStopIndex == stopsWithoutNPCs && crowd) crowd->ShowDiscontentThresholds();
    if (_nextStopIndex == StopCount() - 2 && crowd) crowd->HideDiscontentThresholds();
    // The thresholds themselves start to change one stop later than they are shown.
    if (_currentStopIndex < stopsWithoutNPCs + 1) return;
    _prevStopShopkeeper = false;
    auto& insp = _controllerDiscontentThreshold;
    auto& seller = _shopkeeperDiscontentThreshold;
    // The lower bound wins when the bounds cross; std::clamp would be undefined there.
    auto clamp = [](float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); };
    auto clampInsp = [this, clamp](float x) {
        return clamp(x, controllerLowerDiscontentThreshold, controllerUpperDiscontentThreshold);
    };
    auto clampSeller = [this, clamp](float x) {
        return clamp(x, shopkeeperLowerDiscontentThreshold, shopkeeperUpperDiscontentThreshold);
    };
    // The flags were set while this stop was still the next one, so they now tell who joined here.
    // A controller sends the controller threshold back to its upper bound; a stop without one
    // lowers it, so less discontent is tolerated.
    if (_nextStopController) {
        seller = clampSeller(seller + shopkeeperDiscontentThresholdIncrement);
        insp = controllerUpperDiscontentThreshold;
    } else {
        insp = clampInsp(insp - controllerDiscontentThresholdDecrement);
    }
    // Runs in addition to the block above. At a stop with a shopkeeper and no controller, a
    // controller threshold of 80 with a decrement of 5 thus goes to 75 and then 70, if the bounds
    // allow.
    if (_nextStopShopkeeper) {
        seller = shopkeeperLowerDiscontentThreshold;
        insp = clampInsp(insp - controllerDiscontentThresholdDecrement);
        _prevStopShopkeeper = true;
    } else {
        seller = clampSeller(seller + shopkeeperDiscontentThresholdIncrement);
    }
    // Cleared only after both blocks have read them. _prevStopShopkeeper stays set for one stop,
    // so Update leaves the next one without a shopkeeper.
    _nextStopController = false;
    _nextStopShopkeeper = false;
    if (crowd) crowd->SetThresholdsOnDiscontentBar(insp, seller, true);
}

engine::Routine RouteController::SetThresholds() {
    // Waits for the exact index, then shows the starting thresholds; later changes come from
    // UpdateNPCThresholds.
    engine::WaitUntil reached([this] { return _currentStopIndex == stopsWithoutNPCs; });
    co_await reached;
    if (auto* crowd = Crowd())
        crowd->SetThresholdsOnDiscontentBar(_controllerDiscontentThreshold, _shopkeeperDiscontentThreshold, false);
}

engine::Routine RouteController::ApplySuddenRuleWhenBusMoves() {
    engine::WaitUntil moving([this] { return busController && !busController->IsStopped(); });
    co_await moving;
    if (auto* rules = Live(suddenRulesManagerSocket)) rules->PrepareApplyRandomRule();
}

engine::Routine RouteController::ManageEndlessIncrementStop() {
    engine::WaitUntil moving([this] { return busController && !busController->IsStopped(); });
    co_await moving;
    // In an endless run the choice of a shopkeeper reopens only when the bus has left the stop,
    // not on arrival.
    _notifyIconSet = false;
}

void RouteController::SetPassengerForBusStop(int busIndex, int numOfPassenger) {
    if (auto* s = StopAt(busIndex)) s->SetPassengersAmounts(numOfPassenger, numOfPassenger);
}

void RouteController::SetSpawnPassengerTut(int busIndex) {
    // Changes only passengers already on the stop's list; an empty list stays empty.
    if (auto* s = StopAt(busIndex))
        for (auto& p : s->passengersToSpawn) {
            // The enum values are given as plain numbers here and below, so reordering those enums
            // would change what these passengers do.
            p.PayingMethod = static_cast<Passengers::PayingMethods>(3);
            p.DesireToSit = static_cast<Passengers::DesireToSit>(1);
            p.PaymentType = static_cast<Passengers::PaymentTypes>(1);
        }
}

void RouteController::SetSpawnPassengerNomal() {
    for (auto& ref : busStops)
        if (auto* s = ref.get()) s->passengersToSpawn.clear();
}

void RouteController::ChangeRoute(int i) {
    if (!isTutorial) return;
    if (i < 0 || i >= static_cast<int>(tutRouteList.size())) {
        engine::Debug::LogError("RouteController: no tutorial route " + std::to_string(i));
        return;
    }
    // Only the route is swapped. The length and offsets worked out from the old one stay until
    // CreateLevel computes them again.
    route = tutRouteList[static_cast<std::size_t>(i)];
}

// Puts the progress back to the start but leaves the stop indices, thresholds and subscriptions
// alone; CreateLevel is the full reset.
void RouteController::ResetData() {
    _distancePercentage = 0.f;
    _sliderSmoothValue = 0.f;
    _madeLoop = false;
    _startRoutebarProgress = false;
    if (auto* bus = busController.get()) bus->ResetSpeed(true);
}

// Adds up straight pieces between evenly spaced samples, so the result is at most the true length
// of the curve and nears it as resolution grows. From 0.2 to 0.6 with a resolution of 4, the
// samples after the start lie at 0.3, 0.4, 0.5 and 0.6.
float RouteController::GetSegmentLength(const engine::SplineContainer* container, int splineIndex, float startPercent,
                                        float endPercent, int resolution) {
    if (!container || resolution <= 0) return 0.f;
    float length = 0.f;
    engine::Vector3 prev = container->EvaluatePosition(splineIndex, startPercent);
    for (int k = 1; k <= resolution; ++k) {
        const float t = startPercent + (endPercent - startPercent) * static_cast<float>(k) / static_cast<float>(resolution);
        const engine::Vector3 p = container->EvaluatePosition(splineIndex, t);
        length += glm::length(p - prev);
        prev = p;
    }
    return length;
}

}  // namespace Bus
