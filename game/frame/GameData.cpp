/*
 * Turns the save record into JSON and back. Writing fills an object that keeps insertion order, so
 * the sequence of assignments is the sequence in the text. Reading starts from a fresh record,
 * lets a helper overwrite each member it finds, and hands the result to the caller at the end. The
 * writer and the reader spell the member names separately, so a new field must be added to both
 * under the same name.
 */
#include "game/frame/GameData.h"

#include "engine/core/Log.h"

namespace DataPersistance {
namespace {

engine::OrderedJson ToJson(const EndlessData& e) {
    engine::OrderedJson j = engine::OrderedJson::object();
    j["StopsAmount"] = engine::ToJson(e.StopsAmount);
    j["TimeSpent"] = engine::ToJson(e.TimeSpent);
    j["Score"] = engine::ToJson(e.Score);
    j["Note"] = engine::ToJson(e.Note);
    return j;
}

// The value is cut to 200 characters, so that a large member of the wrong kind cannot flood the
// log.
void WrongKind(const char* member, const engine::Json& value) {
    engine::Debug::LogWarning(std::string("The saved \"") + member + "\" is of the wrong kind and was not read: " +
                              value.dump().substr(0, 200));
}

template <class T>
void ReadField(const engine::Json& object, const char* member, T& out) {
    auto it = object.find(member);
    if (it == object.end()) return;
    if (!engine::JsonRead(*it, out)) WrongKind(member, *it);
}

template <class K, class V>
void ReadMap(const engine::Json& object, const char* member, SerializableTypes::SerializableDictionary<K, V>& out) {
    auto it = object.find(member);
    if (it == object.end()) return;
    if (!out.FromJson(*it)) WrongKind(member, *it);
}

// The fields are read one by one, so a bad one costs only itself: {"StopsAmount": 5, "Score":
// "high"} gives 5 stops and leaves Score at 0.
void ReadEndless(const engine::Json& object, const char* member, EndlessData& out) {
    auto it = object.find(member);
    if (it == object.end()) return;
    if (!it->is_object()) {
        WrongKind(member, *it);
        return;
    }
    ReadField(*it, "StopsAmount", out.StopsAmount);
    ReadField(*it, "TimeSpent", out.TimeSpent);
    ReadField(*it, "Score", out.Score);
    ReadField(*it, "Note", out.Note);
}

}  // namespace

engine::OrderedJson ToJson(const GameData& d) {
    engine::OrderedJson j = engine::OrderedJson::object();
    j["PuttablesUnlocked"] = d.PuttablesUnlocked.ToJson();
    j["RoutesNotes"] = d.RoutesNotes.ToJson();
    j["NightRoutesNotes"] = d.NightRoutesNotes.ToJson();
    j["RoutesScores"] = d.RoutesScores.ToJson();
    j["NightRoutesScores"] = d.NightRoutesScores.ToJson();
    j["PuttablesPositions"] = d.PuttablesPositions.ToJson();
    j["PuttablesRotations"] = d.PuttablesRotations.ToJson();
    j["TrackedStats"] = d.TrackedStats.ToJson();
    j["Arcade8bitHighscore"] = engine::ToJson(d.Arcade8bitHighscore);
    j["HighscoreEndlessData"] = ToJson(d.HighscoreEndlessData);
    j["LastEndlessData"] = ToJson(d.LastEndlessData);
    return j;
}

bool FromJson(const engine::Json& json, GameData& out, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = "the text is not a saved game (a JSON object was expected)";
        return false;
    }
    // Reading goes into a new record rather than into `out`, so an absent member gets its
    // new-record value and not whatever the caller's record held before.
    GameData d;
    ReadMap(json, "PuttablesUnlocked", d.PuttablesUnlocked);
    ReadMap(json, "RoutesNotes", d.RoutesNotes);
    ReadMap(json, "NightRoutesNotes", d.NightRoutesNotes);
    ReadMap(json, "RoutesScores", d.RoutesScores);
    ReadMap(json, "NightRoutesScores", d.NightRoutesScores);
    ReadMap(json, "PuttablesPositions", d.PuttablesPositions);
    ReadMap(json, "PuttablesRotations", d.PuttablesRotations);
    ReadMap(json, "TrackedStats", d.TrackedStats);
    ReadField(json, "Arcade8bitHighscore", d.Arcade8bitHighscore);
    ReadEndless(json, "HighscoreEndlessData", d.HighscoreEndlessData);
    ReadEndless(json, "LastEndlessData", d.LastEndlessData);
    out = std::move(d);
    return true;
}

}  // namespace DataPersistance
