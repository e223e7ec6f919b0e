/*
 * Takes a bus through a stop in stages, each begun by its collider entering a trigger. The first
 * entry spawns the waiting people and holds them in place, the second makes the bus stop and hooks
 * boarding and leaving to its events, and on an endless route a later one readies the stop for the
 * next lap. Which triggers are still enabled is the only record of the stage, so the order in
 * which they are switched off matters. Passengers, inspector and shopkeeper come from services
 * reached through sockets, and each use allows for an absent service.
 */
#include "game/bus/BusStop.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/frame/IStopRiders.h"

namespace Bus::Stops {

namespace {
// The agents' usual avoidance priority: the first to board keeps it.
constexpr int kFirstBoarderPriority = 50;

// Gives the service behind a socket, or null when there is none; callers test the result each time
// instead of keeping it.
template <class I>
I* Live(const std::shared_ptr<engine::Socket<I>>& s) {
    return engine::LiveInstance(s);
}
}  // namespace

// A trigger that is not set counts as disarmed, so its stage is passed over.
bool BusStop::Armed(const engine::Ref<engine::Collider>& c) { return c && c->enabled(); }

void BusStop::Arm(const engine::Ref<engine::Collider>& c, bool on) {
    if (auto* col = c.get()) col->SetEnabled(on);
}

bool BusStop::ControllerAboard() const {
    auto* m = Live(controllerManagerSocket);
    return m && m->ControllerInBus();
}

Passengers::IPassengersManager* BusStop::Crowd() const { return Live(passengersManagerSocket); }

// The upper bound of the integer Range is exclusive, hence the + 1: a minimum of 2 and a maximum
// of 4 give 2, 3 or 4.
int BusStop::PassengersAmount() const { return engine::Random::Range(minPassengers, maxPassengers + 1); }

// It is not told which trigger was entered, so it takes the first armed one in the order spawn,
// stop, reset. One entry does one stage at most.
void BusStop::OnTriggerEnter(engine::Collider& other) {
    if (!busMask.Contains(other.gameObject().layer())) return;
    BusUnit* bus = other.GetComponentInParent<BusUnit>();
    if (!bus) return;
    if (Armed(spawnTrigger)) {
        // The crowd gets the route before SpawnNPCs asks it for passengers.
        if (spawnRoutePassengers)
            if (auto* crowd = Crowd()) crowd->SetRoute(route);
        SpawnNPCs();
        _spawnedNPCs = true;
        bus->StartCoroutine(bus->PrepareToStop(3.f));
        // With this trigger off, the next entry falls through to the stop stage.
        Arm(spawnTrigger, false);
    } else if (Armed(stopTrigger)) {
        OnStopTrigger(*bus);
    } else if (Armed(resetTrigger) && !_startedReset) {
        auto* crowd = Crowd();
        if (!crowd || !crowd->IsEndless()) return;
        // Links that were shut for broken doors open again; OnStopTrigger shuts those still needed
        // on the next visit.
        for (auto& l : _links)
            if (auto* link = l.get()) link->activated = true;
        _startedReset = true;
        _spawnedNPCs = false;
        StartCoroutine(WaitAndReset(resetTime));
    }
}

// Fills the stop with either an inspector alone, or passengers and perhaps a shopkeeper. Everyone
// is frozen on arrival and stays so until GoIntoBus releases them.
void BusStop::SpawnNPCs() {
    std::vector<engine::Transform*> pool;
    for (auto& t : spawnLocations)
        if (t) pool.push_back(t.get());
    // Takes a random location out of the pool, so no two people drawn this way share one; an empty
    // pool gives null.
    auto draw = [&pool]() -> engine::Transform* {
        if (pool.empty()) return nullptr;
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        engine::Transform* t = pool[static_cast<std::size_t>(i)];
        pool.erase(pool.begin() + i);
        return t;
    };
    if (addController) {
        auto* inspectors = Live(controllerManagerSocket);
        if (!inspectors) return;
        engine::Transform* at = pool.empty() ? nullptr : pool[static_cast<std::size_t>(
                                                             engine::Random::Range(0, static_cast<int>(pool.size())))];
        engine::GameObject* c = inspectors->SpawnController(at, this, _controllerMaxLevel, true);
        _controller = c;
        if (c)
            if (auto* v = c->GetComponent<Frame::IStopVisitor>()) v->FreezeRbPosition();
        // A stop with an inspector gets no passengers and no shopkeeper.
        return;
    }
    auto* crowd = Crowd();
    auto keep = [this](engine::GameObject* p) {
        if (!p) return;
        if (auto* sp = p->GetComponent<Frame::IStopPassenger>()) sp->FreezeRigidBody();
        // Two lists with different lives: _currentPassengers holds those still to be sent aboard
        // and is emptied by GoIntoBus, while _spawnedPassengers lasts until
        // RemovePassengersLeftBehind.
        _currentPassengers.emplace_back(p);
        _spawnedPassengers.emplace_back(p);
    };
    std::erase_if(_spawnedPassengers, [](const engine::Ref<engine::GameObject>& p) { return !p; });
    if (crowd) {
        // A list of chosen passengers takes the place of the random amount.
        if (!passengersToSpawn.empty()) {
            for (const PassengerTypeToSpawn& e : passengersToSpawn) {
                engine::Transform* at = draw();
                if (!at) {
                    engine::Debug::LogError("BusStop '" + name() + "': more passengers than spawn locations");
                    break;
                }
                keep(crowd->SpawnSpecificPassenger(e.Type, e.PayingMethod, e.DesireToSit, e.PaymentType,
                                                   e.AdditionalItemsFactory, e.ValuablePickupableItem, at->position(),
                                                   this));
            }
        } else {
            int created = 0;
            // The limit is drawn anew before each passenger. With 2 to 4, the first two always
            // pass, a third needs a draw of 3 or 4 and a fourth a draw of 4, so the count stays in
            // the range but leans to the low end.
            while (created < PassengersAmount()) {
                engine::Transform* at = draw();
                if (!at) {
                    engine::Debug::LogError("BusStop '" + name() + "': more passengers than spawn locations");
                    break;
                }
                keep(crowd->SpawnPassenger(at->position(), this, spawnRoutePassengers ? route : nullptr));
                ++created;
            }
        }
    }
    if (addShopkeeper)
        if (auto* sellers = Live(shopkeeperManagerSocket)) {
            // Drawn from what the passengers left over; with no location left, the service gets an
            // empty position.
            engine::Transform* at = draw();
            std::optional<engine::Vector3> pos;
            if (at) pos = at->position();
            // While another seller exists the service makes none: this stop then has no seller.
            engine::GameObject* s = sellers->SpawnShopkeeper(pos, this);
            _shopkeeper = s;
            if (s)
                if (auto* v = s->GetComponent<Frame::IStopVisitor>()) v->FreezeRbPosition();
        }
}

void BusStop::OnStopTrigger(BusUnit& bus) {
    // Each entry pairs an OnStop id with an OnStartMoving id, with 0 in the place not used. The
    // bus receives them with the stop request.
    std::vector<BusUnit::StopHandler> handlers;
    if (!manuallyGoIntoBus) {
        engine::Ref<BusUnit> busRef = &bus;
        handlers.push_back({bus.OnStop.AddFor(this, [this, busRef] { SetGoIntoBusEvent(busRef.get()); }), 0});
    }
    if (!manuallyLeaveBus) handlers.push_back({bus.OnStop.AddFor(this, [this] { SetLeaveBusEvent(); }), 0});
    // Hooked up in every case, so riders who did not get off are dealt with when the bus leaves.
    handlers.push_back({0, bus.OnStartMoving.AddFor(this, [this] { SetStopLeavingEvent(); })});

    // Stays -1 unless a shopkeeper service supplies the stop time.
    float stopTime = -1.f;
    if (addShopkeeper && !manuallyGoIntoBus)
        if (auto* sellers = Live(shopkeeperManagerSocket)) {
            stopTime = sellers->BusStopTime();
            // With a shopkeeper already aboard, the one waiting here is told to wait and
            // disappear.
            if (sellers->ShopkeeperInBus())
                if (auto* s = _shopkeeper.get())
                    if (auto* seller = s->GetComponent<Frame::IStopSeller>()) seller->StartWaitAndDisappear();
        }
    // Started after the handlers are added, so they are in place whenever the bus raises OnStop.
    bus.StartCoroutine(bus.StopAndWaitAtBusStop(stopTime, addController, std::move(handlers)));

    const auto& entrances = bus.EntrancesLocations();
    engine::Transform& self = transform();
    for (std::size_t i = 0; i < _links.size() && i < entrances.size(); ++i) {
        auto* link = _links[i].get();
        auto* entrance = entrances[i].get();
        if (!link || !entrance) continue;
        // Link points are local to the stop, so the entrance is converted from world space. Taking
        // over its x for the start point makes the link run straight across to where the bus
        // actually stands.
        link->endPoint = self.InverseTransformPoint(entrance->position());
        link->startPoint.x = link->endPoint.x;
    }
    const auto& doors = bus.Doors();
    // Doors are counted in pairs, one pair to a link, and the even one speaks for its pair: door 4
    // broken shuts link 2.
    for (std::size_t d = 0; d < doors.size(); d += 2) {
        if (!doors[d] || !doors[d]->IsBroken()) continue;
        const std::size_t k = d / 2;
        if (k < _links.size() && _links[k])
            _links[k]->activated = false;
        else
            engine::Debug::LogError("BusStop '" + name() + "': no link " + std::to_string(k) + " for a broken door");
    }
    // Later entries now reach the reset stage.
    Arm(stopTrigger, false);
}

// Position of the entrance closest to the given point; on equal distance the earlier one wins.
// Entrance i belongs to door 2 * i.
engine::Vector3 BusStop::NearestEntrance(const BusUnit& bus, const engine::Vector3& from, bool skipBrokenDoors) const {
    const auto& entrances = bus.EntrancesLocations();
    const auto& doors = bus.Doors();
    auto pick = [&](bool skip) -> std::optional<engine::Vector3> {
        std::optional<engine::Vector3> best;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < entrances.size(); ++i) {
            if (!entrances[i]) continue;
            if (skip && 2 * i < doors.size() && doors[2 * i] && doors[2 * i]->IsBroken()) continue;
            const float d = glm::length(entrances[i]->position() - from);
            if (d < bestDistance) {
                bestDistance = d;
                best = entrances[i]->position();
            }
        }
        return best;
    };
    if (skipBrokenDoors)
        if (auto p = pick(true)) return *p;
    // If every entrance was skipped for its broken door, broken ones count after all. A bus
    // without entrances gives back the starting point, so the walker stays where it is.
    return pick(false).value_or(from);
}

engine::Vector3 BusStop::NearestSpawnLocation(const engine::Vector3& from) const {
    std::optional<engine::Vector3> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& t : spawnLocations) {
        if (!t) continue;
        const float d = glm::length(t->position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = t->position();
        }
    }
    // Without any spawn location the passenger's own position is the answer.
    return best.value_or(from);
}

void BusStop::SetGoIntoBusEvent(BusUnit* busComponent) { StartCoroutine(GoIntoBus(busComponent)); }

void BusStop::SetLeaveBusEvent() { StartCoroutine(LeaveBus()); }

// Sends the people waiting here to the bus. An inspector goes at once; all others wait until no
// inspector is aboard.
engine::Routine BusStop::GoIntoBus(engine::Ref<BusUnit> busComponent) {
    if (addController) {
        engine::GameObject* c = _controller.get();
        BusUnit* bus = busComponent.get();
        if (c && bus)
            if (auto* v = c->GetComponent<Frame::IStopVisitor>()) {
                v->UnfreezeRbPosition();
                // A broken door's link is off: the inspector takes the nearest working door.
                v->SetOwnAgentDestination(NearestEntrance(*bus, c->transform().position(), true));
            }
        co_return;
    }
    engine::WaitUntil noInspector([this] { return !ControllerAboard(); });
    co_await noInspector;
    BusUnit* bus = busComponent.get();
    // The bus may have gone during the wait, so it is looked up only now.
    if (!bus) co_return;
    // After this every entry is live, which is why the loop below uses them without a null check.
    std::erase_if(_currentPassengers, [](const engine::Ref<engine::GameObject>& p) { return !p; });
    struct Walker {
        engine::GameObject* go;
        engine::Vector3 entrance;
        float distance;
    };
    std::vector<Walker> walkers;
    for (auto& ref : _currentPassengers) {
        engine::GameObject* p = ref.get();
        const engine::Vector3 entrance = NearestEntrance(*bus, p->transform().position(), false);
        walkers.push_back({p, entrance, glm::length(entrance - p->transform().position())});
    }
    // Riders bound for the same door from either side of it would hold each other up on the
    // endless ring's kerb, each giving way to the other: the one nearest its door goes first
    // and the others make way in turn.
    auto* crowd = Crowd();
    const bool rankWalkers = crowd && crowd->IsEndless();
    // Left empty off the endless route, so the sort and the ranking below then do nothing.
    std::vector<std::size_t> byDistance(rankWalkers ? walkers.size() : 0);
    for (std::size_t i = 0; i < byDistance.size(); ++i) byDistance[i] = i;
    // Sorts indices, not walkers: distances 5, 2 and 3 give the order 1, 2, 0, so walker 1 gets
    // priority 50, walker 2 gets 51 and walker 0 gets 52. Equal distances keep their spawn order.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [&](std::size_t a, std::size_t b) { return walkers[a].distance < walkers[b].distance; });
    for (std::size_t rank = 0; rank < byDistance.size(); ++rank)
        if (auto* agent = walkers[byDistance[rank]].go->GetComponent<engine::NavMeshAgent>())
            agent->SetAvoidancePriority(kFirstBoarderPriority + static_cast<int>(rank));
    for (const Walker& w : walkers)
        if (auto* sp = w.go->GetComponent<Frame::IStopPassenger>()) {
            sp->SetOwnAgentDestination(w.entrance);
            sp->UnfreezeRigidBody();
        }
    if (addShopkeeper)
        if (engine::GameObject* s = _shopkeeper.get())
            if (auto* v = s->GetComponent<Frame::IStopVisitor>()) {
                v->SetOwnAgentDestination(NearestEntrance(*bus, s->transform().position(), false));
                v->UnfreezeRbPosition();
            }
    // They have been sent, so a later boarding must not send them again.
    _currentPassengers.clear();
}

// Sends riders bound for this stop out to the nearest spawn location, once no inspector is aboard.
// Nobody is sent out at a stop that has an inspector of its own.
engine::Routine BusStop::LeaveBus() {
    if (addController) co_return;
    engine::WaitUntil noInspector([this] { return !ControllerAboard(); });
    co_await noInspector;
    auto* crowd = Crowd();
    if (!crowd) co_return;
    for (engine::GameObject* p : crowd->PassengersInBus()) {
        auto* sp = p ? p->GetComponent<Frame::IStopPassenger>() : nullptr;
        if (!sp || sp->DestinationBusStopIndex() != _index) continue;
        // Those who are busy, getting up, flying or knocked out are left alone; if still aboard at
        // departure, SetStopLeavingEvent gives them the next stop.
        if (sp->InInteraction() || sp->IsStandingUp() || sp->IsFlying() || sp->IsKnockedOut()) continue;
        if (sp->IsSitting()) sp->StandUp();
        // The passenger's own agent is enabled and brought to its position before it gets a
        // destination, and the tie to the shadow agent is dropped so that its own agent leads.
        sp->SetOwnAgentEnabled(true);
        sp->SyncOwnAgentPosition();
        sp->TurnOffTieToShadowAgent();
        sp->SetOwnAgentDestination(NearestSpawnLocation(p->transform().position()));
    }
}

// Undoes LeaveBus for riders bound for this stop who are still aboard as the bus moves off: their
// own agent is switched off, and their destination moves on to the next stop.
void BusStop::SetStopLeavingEvent() {
    auto* crowd = Crowd();
    if (!crowd) return;
    for (engine::GameObject* p : crowd->PassengersInBus()) {
        auto* sp = p ? p->GetComponent<Frame::IStopPassenger>() : nullptr;
        if (!sp || sp->DestinationBusStopIndex() != _index) continue;
        sp->SetOwnAgentEnabled(false);
        // Seated, interacting or flying riders are not tied to the shadow agent here.
        if (!sp->IsSitting() && !sp->InInteraction() && !sp->IsFlying()) sp->TurnOnTieToShadowAgent();
        crowd->TransitionDestinationBusStopToNext(p);
    }
}

engine::Routine BusStop::WaitAndReset(float delay) {
    co_await engine::WaitForSeconds(delay);
    Arm(spawnTrigger, true);
    Arm(stopTrigger, true);
    // An inspector or shopkeeper is wanted for one visit only and has to be asked for again.
    addController = false;
    addShopkeeper = false;
}

// Removes the passengers spawned here who never entered the bus. Those who did are only dropped
// from this stop's list.
void BusStop::RemovePassengersLeftBehind() {
    std::vector<engine::Ref<engine::GameObject>> riders;
    // The loop walks a local list, so whatever a removal does to _spawnedPassengers cannot disturb
    // it.
    riders.swap(_spawnedPassengers);
    for (auto& ref : riders) {
        engine::GameObject* p = ref.get();
        auto* sp = p ? p->GetComponent<Frame::IStopPassenger>() : nullptr;
        if (sp && !sp->HasEnteredBus()) sp->RemoveWithStop();
    }
    // Whoever was still waiting never entered: they are gone with the rest.
    _currentPassengers.clear();
}

void BusStop::AddController(bool maxLevel) {
    // Once the spawn trigger is off the people are already placed, so a request would come too
    // late and is ignored.
    if (!Armed(spawnTrigger)) return;
    addController = true;
    _controllerMaxLevel = maxLevel;
}

void BusStop::AddShopkeeper() {
    if (Armed(spawnTrigger)) addShopkeeper = true;
}

// The same renewal as WaitAndReset, but at once and on any kind of route.
void BusStop::ResetBusStop() {
    _spawnedNPCs = false;
    Arm(spawnTrigger, true);
    Arm(stopTrigger, true);
    addController = false;
    addShopkeeper = false;
}

void BusStop::SetName(const std::string& n) {
    if (auto* l = nameTMP.get()) l->SetText(n);
}

void BusStop::HideNameSign() {
    if (auto* l = nameTMP.get()) l->gameObject().SetActive(false);
}

// Both ends are included, so 2 and 2 give exactly two passengers.
void BusStop::SetPassengersAmounts(int minAmount, int maxAmount) {
    minPassengers = minAmount;
    maxPassengers = maxAmount;
}

// Switching all three on starts the stages again from spawning; switching them off makes the stop
// ignore the bus.
void BusStop::SetTriggerActive(bool active) {
    Arm(spawnTrigger, active);
    Arm(stopTrigger, active);
    Arm(resetTrigger, active);
}

}  // namespace Bus::Stops
