#pragma once
// The player's lifetime statistics: a fixed set of counters and records kept in one map, saved
// in the save record's TrackedStats and reached by the rest of the game through its socket.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/IStatsWhiteboard.h"

namespace Stats {

class StatsManager : public engine::Component, public IStatsManager, public DataPersistance::IDataPersistance {
public:
    /// Every key, in the order they are shown and saved.
    static const std::array<const char*, 26>& Keys();
    /// The keys that keep only a greater value.
    static bool IsRecord(const std::string& key);

    std::shared_ptr<StatsManagerSocket> statsManagerSocket;
    /// The hub's board that shows the map (none outside the hub).
    engine::Ref<Hub::IStatsWhiteboard> statsWhiteboard;

    void Awake() override;

    void LoadData(const DataPersistance::GameData& data) override;
    void SaveData(DataPersistance::GameData& data) override;

    /// The map in key order, for a display.
    const std::map<std::string, int>& TrackedStats() const { return _trackedStats; }

#define STATS_PROPERTY(Name)                                  \
    int Name() const override { return Get(#Name); }          \
    void Set##Name(int value) override { Set(#Name, value); }
    STATS_PROPERTY(RoutesCompleted)
    STATS_PROPERTY(StopsVisited)
    STATS_PROPERTY(PassengersServed)
    STATS_PROPERTY(MoneyEarned)
    STATS_PROPERTY(TicketsIssued)
    STATS_PROPERTY(TicketsIssuedToScammers)
    STATS_PROPERTY(TicketInspectorsMet)
    STATS_PROPERTY(TicketInspectorsSentAway)
    STATS_PROPERTY(GoodsBought)
    STATS_PROPERTY(FightsStarted)
    STATS_PROPERTY(FightsWon)
    STATS_PROPERTY(PassengersEjected)
    STATS_PROPERTY(InnocentPassengersEjected)
    STATS_PROPERTY(ValuablesStolen)
    STATS_PROPERTY(MaxPassengersOnBoard)
    STATS_PROPERTY(MostMoneyEarnedOnARoute)
    STATS_PROPERTY(MostMoneyHeld)
    STATS_PROPERTY(SodaBottlesCaught)
    STATS_PROPERTY(ChickensCaught)
    STATS_PROPERTY(PicklesCollected)
    STATS_PROPERTY(PassengersPerfumed)
    STATS_PROPERTY(SpillsCleaned)
    STATS_PROPERTY(PassengersWiped)
    STATS_PROPERTY(BeachBallsCollected)
    STATS_PROPERTY(HotCornsCollected)
    STATS_PROPERTY(PassengersUnpierced)
#undef STATS_PROPERTY

private:
    int Get(const std::string& key) const;
    void Set(const std::string& key, int value);

    std::map<std::string, int> _trackedStats;
};

}  // namespace Stats
