/*
 * Turns the remote mediation text into a DataAdsMediationConfig and back, by way of a JSON tree.
 * Reading goes field by field through small helpers that skip a missing or mistyped value, so one
 * bad field does not cost the rest of the record. Writing mirrors it with helpers that put out an
 * optional part only when it is set. The key strings in Read and ToJson have to match, or a field
 * is lost on the way round. SortFloors stands apart: neither direction calls it, so lists keep the
 * order of the text.
 */
#include "game/services/AdsMediationRecords.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Json.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

namespace {

void Text(const engine::Json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}

void Float(const engine::Json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) {
        const double v = it->get<double>();
        // The range is tested in double because converting a value beyond float's range is
        // undefined: 1e39 leaves the field as it was.
        if (std::isfinite(v) && std::fabs(v) <= FLT_MAX) out = static_cast<float>(v);
    }
}

// A whole number within 32 bits; anything else keeps the field.
void Int(const engine::Json& j, const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) {
        const double v = it->get<double>();
        // 3.0 counts as whole and gives 3, while 2.5 is refused. The bounds are tested on the
        // double, since casting an out-of-range double to int is undefined.
        if (v == std::trunc(v) && v >= INT_MIN && v <= INT_MAX) out = static_cast<int>(v);
    }
}

// Gives none only for a value that is no object. An object lacking both keys still yields a unit,
// with an empty Id and the value 0.
std::optional<StructID> Unit(const engine::Json& j) {
    if (!j.is_object()) return std::nullopt;
    StructID s;
    Text(j, "Id", s.Id);
    Float(j, "Value", s.Value);
    return s;
}

// Entries that are no objects are dropped and the others keep their order, so an object followed
// by the number 5 gives a list of one. An empty array gives a set but empty list, distinct from
// the none that an absent key leaves.
void Units(const engine::Json& j, const char* key, std::optional<std::vector<StructID>>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    std::vector<StructID> list;
    for (const auto& e : *it)
        if (auto s = Unit(e)) list.push_back(*s);
    out = std::move(list);
}

void Ladder(const engine::Json& j, const char* key, std::optional<DataAdmobAutoFloor>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return;
    DataAdmobAutoFloor l;
    Units(*it, "ListManualID", l.ListManualID);
    Text(*it, "IdHi", l.IdHi);
    Text(*it, "IdMe", l.IdMe);
    out = std::move(l);
}

// A key holding something other than an object resets out to none, where the other helpers leave
// theirs untouched. In Read both come to the same, as the field starts as none.
void Benchmark(const engine::Json& j, const char* key, std::optional<StructID>& out) {
    if (auto it = j.find(key); it != j.end()) out = Unit(*it);
}

}  // namespace

void SortFloors(std::vector<StructID>& list) {
    // Turns the three-way CompareTo into the strict less-than that std::sort needs. Units of equal
    // value may end up in either order.
    std::sort(list.begin(), list.end(), [](const StructID& a, const StructID& b) { return a.CompareTo(b) < 0; });
}

DataAdsMediationConfig::ReadResult DataAdsMediationConfig::Read(std::string_view text) {
    ReadResult r;
    auto json = RemoteConfigController::ParseRemoteJson("my_mediation", text);
    if (!json) return r;
    // r starts as Unreadable, so the bare returns report that status. Null has to be told apart
    // before the object test, which it would fail too.
    if (json->is_null()) {
        r.status = ReadStatus::Null;
        return r;
    }
    if (!json->is_object()) return r;
    const engine::Json& j = *json;
    DataAdsMediationConfig& c = r.config;
    Int(j, "TypeMediation", c.TypeMediation);
    Int(j, "TypeOpenAds", c.TypeOpenAds);
    Text(j, "MaxSDKKey", c.MaxSDKKey);
    Text(j, "IdOpenAds", c.IdOpenAds);
    Text(j, "IdFA", c.IdFA);
    Text(j, "IdRW", c.IdRW);
    Text(j, "IdBN", c.IdBN);
    Text(j, "IdBNAdmob", c.IdBNAdmob);
    Text(j, "IdOpenAdsAdmob", c.IdOpenAdsAdmob);
    Float(j, "TimeDelayLoad", c.TimeDelayLoad);
    Float(j, "TimeDelayReload", c.TimeDelayReload);
    Float(j, "ValueAdd", c.ValueAdd);
    Ladder(j, "DataAdmobAutoFloorFA", c.DataAdmobAutoFloorFA);
    Ladder(j, "DataAdmobAutoFloorRW", c.DataAdmobAutoFloorRW);
    Ladder(j, "DataAdmobAutoFloorBN", c.DataAdmobAutoFloorBN);
    Units(j, "ListManualIDFA", c.ListManualIDFA);
    Units(j, "ListManualIDRW", c.ListManualIDRW);
    Units(j, "ListManualIDBN", c.ListManualIDBN);
    Units(j, "ListIDAddValueFA", c.ListIDAddValueFA);
    Units(j, "ListIDAddValueRW", c.ListIDAddValueRW);
    Units(j, "ListIDAddValueBN", c.ListIDAddValueBN);
    Benchmark(j, "BenchmarkFA", c.BenchmarkFA);
    Benchmark(j, "BenchmarkRW", c.BenchmarkRW);
    r.status = ReadStatus::Read;
    return r;
}

namespace {

engine::Json UnitJson(const StructID& s) { return engine::Json{{"Id", s.Id}, {"Value", s.Value}}; }

engine::Json ListJson(const std::vector<StructID>& list) {
    engine::Json out = engine::Json::array();
    for (const StructID& s : list) out.push_back(UnitJson(s));
    return out;
}

// A set but empty list is written as an empty array, so Read gives it back as set; an unset one
// leaves no key behind.
void PutList(engine::Json& j, const char* key, const std::optional<std::vector<StructID>>& list) {
    if (list) j[key] = ListJson(*list);
}

void PutLadder(engine::Json& j, const char* key, const std::optional<DataAdmobAutoFloor>& ladder) {
    if (!ladder) return;
    engine::Json l{{"IdHi", ladder->IdHi}, {"IdMe", ladder->IdMe}};
    PutList(l, "ListManualID", ladder->ListManualID);
    j[key] = std::move(l);
}

}  // namespace

std::string DataAdsMediationConfig::ToJson() const {
    engine::Json j{{"TypeMediation", TypeMediation},   {"TypeOpenAds", TypeOpenAds},
                   {"MaxSDKKey", MaxSDKKey},           {"IdOpenAds", IdOpenAds},
                   {"IdFA", IdFA},                     {"IdRW", IdRW},
                   {"IdBN", IdBN},                     {"IdBNAdmob", IdBNAdmob},
                   {"IdOpenAdsAdmob", IdOpenAdsAdmob}, {"TimeDelayLoad", TimeDelayLoad},
                   {"TimeDelayReload", TimeDelayReload}, {"ValueAdd", ValueAdd}};
    PutLadder(j, "DataAdmobAutoFloorFA", DataAdmobAutoFloorFA);
    PutLadder(j, "DataAdmobAutoFloorRW", DataAdmobAutoFloorRW);
    PutLadder(j, "DataAdmobAutoFloorBN", DataAdmobAutoFloorBN);
    PutList(j, "ListManualIDFA", ListManualIDFA);
    PutList(j, "ListManualIDRW", ListManualIDRW);
    PutList(j, "ListManualIDBN", ListManualIDBN);
    PutList(j, "ListIDAddValueFA", ListIDAddValueFA);
    PutList(j, "ListIDAddValueRW", ListIDAddValueRW);
    PutList(j, "ListIDAddValueBN", ListIDAddValueBN);
    if (BenchmarkFA) j["BenchmarkFA"] = UnitJson(*BenchmarkFA);
    if (BenchmarkRW) j["BenchmarkRW"] = UnitJson(*BenchmarkRW);
    return j.dump();
}

}  // namespace Services
