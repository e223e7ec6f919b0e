/*
 * Holds the statistics as ints in a map keyed by name; the interface's properties all go through
 * Get and Set, and Set decides whether a value is stored. Awake publishes the component in the
 * socket and seeds the map with zeros, LoadData overwrites entries directly, and SaveData copies
 * them out. All three walk the same key list, so a statistic left out of it is not seeded, loaded
 * or saved.
 */
#include "game/bus/StatsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/frame/GameData.h"

namespace Stats {

const std::array<const char*, 26>& StatsManager::Keys() {
    static const std::array<const char*, 26> keys = {
        "RoutesCompleted",         "StopsVisited",          "PassengersServed",
        "MoneyEarned",             "TicketsIssued",         "TicketsIssuedToScammers",
        "TicketInspectorsMet",     "TicketInspectorsSentAway", "GoodsBought",
        "FightsStarted",           "FightsWon",             "PassengersEjected",
        "InnocentPassengersEjected", "ValuablesStolen",     "MaxPassengersOnBoard",
        "MostMoneyEarnedOnARoute", "MostMoneyHeld",         "SodaBottlesCaught",
        "ChickensCaught",          "PicklesCollected",      "PassengersPerfumed",
        "SpillsCleaned",           "PassengersWiped",       "BeachBallsCollected",
        "HotCornsCollected",       "PassengersUnpierced",
    };
    return keys;
}

bool StatsManager::IsRecord(const std::string& key) {
    return key == "MaxPassengersOnBoard" || key == "MostMoneyEarnedOnARoute" || key == "MostMoneyHeld";
}

void StatsManager::Awake() {
    if (statsManagerSocket) statsManagerSocket->Instance = engine::Ref<IStatsManager>(this);
    // emplace leaves an existing entry alone, so seeding cannot wipe a value that is already
    // there.
    for (const char* key : Keys()) _trackedStats.emplace(key, 0);
    if (auto* board = statsWhiteboard.get()) board->PopulateStats(_trackedStats);
}

int StatsManager::Get(const std::string& key) const {
    auto it = _trackedStats.find(key);
    return it == _trackedStats.end() ? 0 : it->second;
}

void StatsManager::Set(const std::string& key, int value) {
    int& stored = _trackedStats[key];
    // With 15 stored, a record ignores 12 and 15 and takes 16; a counter takes all three.
    if (IsRecord(key) && value <= stored) return;
    stored = value;
}

// Counters only grow from 0: a negative stored value is no count the game can have made.
void StatsManager::LoadData(const DataPersistance::GameData& data) {
    for (const char* key : Keys()) {
        int value = 0;
        if (!data.TrackedStats.TryGetValue(key, value)) continue;
        if (value < 0) {
            engine::Debug::LogWarning(std::string("The saved statistic ") + key + " (" + std::to_string(value) +
                                      ") is below 0; it starts again from 0");
            value = 0;
        }
        // Written past Set, which would refuse a saved record lower than the current one.
        _trackedStats[key] = value;
    }
    if (auto* board = statsWhiteboard.get()) board->PopulateStats(_trackedStats);
}

void StatsManager::SaveData(DataPersistance::GameData& data) {
    // Only the listed keys are written, so entries under other names stay in the save record.
    for (const char* key : Keys()) data.TrackedStats[key] = Get(key);
}

}  // namespace Stats
