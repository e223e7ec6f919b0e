#pragma once
// Everything the save file keeps, as one record, and its JSON form: one object with the
// fields below in this order under these names; each map in the "keys"/"values" form.

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/io/JsonHelpers.h"
#include "game/frame/EndlessData.h"
#include "game/frame/SerializableDictionary.h"

namespace DataPersistance {

struct GameData {
    template <class K, class V>
    using Map = SerializableTypes::SerializableDictionary<K, V>;

    /// Placeable device id to unlocked.
    Map<std::string, bool> PuttablesUnlocked;
    /// Route day-scene id to the grade letter of the day shift.
    Map<int, char> RoutesNotes;
    /// Route day-scene id to the grade letter of the night shift.
    Map<int, char> NightRoutesNotes;
    /// Route day-scene id to the day shift's score as a fraction of its maximum.
    Map<int, float> RoutesScores;
    /// The same for the night shift.
    Map<int, float> NightRoutesScores;
    /// Placeable device id to its position.
    Map<std::string, engine::Vector3> PuttablesPositions;
    /// Placeable device id to its rotation.
    Map<std::string, engine::Quaternion> PuttablesRotations;
    /// Statistic key to its value.
    Map<std::string, int> TrackedStats;
    /// The arcade cabinet's high score.
    int Arcade8bitHighscore = 0;
    /// The best endless run.
    EndlessData HighscoreEndlessData;
    /// The last endless run.
    EndlessData LastEndlessData;

    bool operator==(const GameData&) const = default;
};

/// The record's JSON form (runs every map's hook before writing).
engine::OrderedJson ToJson(const GameData& data);

/// Reads a record from its JSON form. A member that is absent, or of the wrong kind, keeps
/// its new-record value (with a warning when it was of the wrong kind) and the rest is read.
/// False, with `error` set, when `json` is not a record at all.
bool FromJson(const engine::Json& json, GameData& out, std::string* error = nullptr);

}  // namespace DataPersistance
