/*
 * Keeps all the statistics in one map from name to number. Two macros write each getter and setter
 * pair with the statistic's own name as the key, so a test can go through the interface or fill
 * values directly. Filling it directly skips the comparison that the records make.
 */
#pragma once
// A statistics service for tests: every key kept in a map; the three records keep the greater.

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "game/frame/IStatsManager.h"

namespace testing_support {

#define BUSFARE_FAKE_STAT(Name)                       \
    int Name() const override { return Get(#Name); } \
    void Set##Name(int v) override { values[#Name] = v; }
// Only a greater value replaces the stored one: setting 5 and then 3 leaves 5. A missing key reads
// as 0, so a first value of -2 stores 0.
#define BUSFARE_FAKE_RECORD(Name)                     \
    int Name() const override { return Get(#Name); } \
    void Set##Name(int v) override { values[#Name] = std::max(Get(#Name), v); }

struct FakeStatsManager : engine::Component, Stats::IStatsManager {
    std::map<std::string, int> values;
    // find works on a const map and adds no entry, so reading a statistic that was never set gives
    // 0 and leaves values unchanged.
    int Get(const std::string& k) const {
        auto it = values.find(k);
        return it == values.end() ? 0 : it->second;
    }
    // The override in each expansion makes the compiler reject a name that the interface lacks.
    BUSFARE_FAKE_STAT(RoutesCompleted) BUSFARE_FAKE_STAT(StopsVisited) BUSFARE_FAKE_STAT(PassengersServed)
    BUSFARE_FAKE_STAT(MoneyEarned) BUSFARE_FAKE_STAT(TicketsIssued) BUSFARE_FAKE_STAT(TicketsIssuedToScammers)
    BUSFARE_FAKE_STAT(TicketInspectorsMet) BUSFARE_FAKE_STAT(TicketInspectorsSentAway) BUSFARE_FAKE_STAT(GoodsBought)
    BUSFARE_FAKE_STAT(FightsStarted) BUSFARE_FAKE_STAT(FightsWon) BUSFARE_FAKE_STAT(PassengersEjected)
    BUSFARE_FAKE_STAT(InnocentPassengersEjected) BUSFARE_FAKE_STAT(ValuablesStolen)
    BUSFARE_FAKE_RECORD(MaxPassengersOnBoard) BUSFARE_FAKE_RECORD(MostMoneyEarnedOnARoute)
    BUSFARE_FAKE_RECORD(MostMoneyHeld) BUSFARE_FAKE_STAT(SodaBottlesCaught) BUSFARE_FAKE_STAT(ChickensCaught)
    BUSFARE_FAKE_STAT(PicklesCollected) BUSFARE_FAKE_STAT(PassengersPerfumed) BUSFARE_FAKE_STAT(SpillsCleaned)
    BUSFARE_FAKE_STAT(PassengersWiped) BUSFARE_FAKE_STAT(BeachBallsCollected) BUSFARE_FAKE_STAT(HotCornsCollected)
    BUSFARE_FAKE_STAT(PassengersUnpierced)
};

#undef BUSFARE_FAKE_STAT
#undef BUSFARE_FAKE_RECORD

}  // namespace testing_support
