#pragma once
// The lifetime statistics, reached through its socket: one int property per statistic key,
// read and written under the key's name. A counter stores what is written (callers add by
// reading and writing the sum, through Added); a record keeps a written value only when it is
// greater.

#include <algorithm>
#include <climits>

#include "engine/core/Socket.h"

namespace Stats {

/// `value` + `amount` held in the range a counter lives in, 0 to INT_MAX: a counter at its
/// maximum stays there, so a save kept for years never wraps round to a negative count.
inline int Added(int value, int amount) {
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

class IStatsManager {
public:
    virtual ~IStatsManager() = default;
    virtual int RoutesCompleted() const = 0;
    virtual void SetRoutesCompleted(int value) = 0;
    virtual int StopsVisited() const = 0;
    virtual void SetStopsVisited(int value) = 0;
    virtual int PassengersServed() const = 0;
    virtual void SetPassengersServed(int value) = 0;
    virtual int MoneyEarned() const = 0;
    virtual void SetMoneyEarned(int value) = 0;
    virtual int TicketsIssued() const = 0;
    virtual void SetTicketsIssued(int value) = 0;
    virtual int TicketsIssuedToScammers() const = 0;
    virtual void SetTicketsIssuedToScammers(int value) = 0;
    virtual int TicketInspectorsMet() const = 0;
    virtual void SetTicketInspectorsMet(int value) = 0;
    virtual int TicketInspectorsSentAway() const = 0;
    virtual void SetTicketInspectorsSentAway(int value) = 0;
    virtual int GoodsBought() const = 0;
    virtual void SetGoodsBought(int value) = 0;
    virtual int FightsStarted() const = 0;
    virtual void SetFightsStarted(int value) = 0;
    virtual int FightsWon() const = 0;
    virtual void SetFightsWon(int value) = 0;
    virtual int PassengersEjected() const = 0;
    virtual void SetPassengersEjected(int value) = 0;
    virtual int InnocentPassengersEjected() const = 0;
    virtual void SetInnocentPassengersEjected(int value) = 0;
    virtual int ValuablesStolen() const = 0;
    virtual void SetValuablesStolen(int value) = 0;
    virtual int MaxPassengersOnBoard() const = 0;
    /// A record: kept only when greater than the stored value.
    virtual void SetMaxPassengersOnBoard(int value) = 0;
    virtual int MostMoneyEarnedOnARoute() const = 0;
    /// A record: kept only when greater than the stored value.
    virtual void SetMostMoneyEarnedOnARoute(int value) = 0;
    virtual int MostMoneyHeld() const = 0;
    /// A record: kept only when greater than the stored value.
    virtual void SetMostMoneyHeld(int value) = 0;
    virtual int SodaBottlesCaught() const = 0;
    virtual void SetSodaBottlesCaught(int value) = 0;
    virtual int ChickensCaught() const = 0;
    virtual void SetChickensCaught(int value) = 0;
    virtual int PicklesCollected() const = 0;
    virtual void SetPicklesCollected(int value) = 0;
    virtual int PassengersPerfumed() const = 0;
    virtual void SetPassengersPerfumed(int value) = 0;
    virtual int SpillsCleaned() const = 0;
    virtual void SetSpillsCleaned(int value) = 0;
    virtual int PassengersWiped() const = 0;
    virtual void SetPassengersWiped(int value) = 0;
    virtual int BeachBallsCollected() const = 0;
    virtual void SetBeachBallsCollected(int value) = 0;
    virtual int HotCornsCollected() const = 0;
    virtual void SetHotCornsCollected(int value) = 0;
    virtual int PassengersUnpierced() const = 0;
    virtual void SetPassengersUnpierced(int value) = 0;
};

using StatsManagerSocket = engine::Socket<IStatsManager>;

}  // namespace Stats
