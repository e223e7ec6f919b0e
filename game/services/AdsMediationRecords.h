#pragma once
// The mediation set-up: one JSON text ("my_mediation") names the mode, the networks' unit ids
// and the first network's floor units. Keys are the field names; an absent key, or one of the
// wrong kind, leaves the fresh value (0, empty, none).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services {

/// One ad unit of the first network with its floor (value per thousand impressions).
struct StructID {
    std::string Id;
    float Value = 0.f;
    /// Ascending by value: 1 when the other's value is smaller, -1 when larger, else 0.
    int CompareTo(const StructID& other) const { return other.Value < Value ? 1 : other.Value > Value ? -1 : 0; }
    /// Has an id and a value other than -1 (-1 marks a benchmark that is not set).
    bool isAvalible() const { return !Id.empty() && Value != -1.f; }
};

/// Sorts a floor list ascending by value.
void SortFloors(std::vector<StructID>& list);

/// One floor ladder of mode 2: the list from the highest value down, then "IdHi", then "IdMe".
struct DataAdmobAutoFloor {
    std::optional<std::vector<StructID>> ListManualID;
    std::string IdHi;
    std::string IdMe;
};

struct DataAdsMediationConfig {
    int TypeMediation = 0;
    int TypeOpenAds = 0;
    std::string MaxSDKKey;
    std::string IdOpenAds;
    std::string IdFA;
    std::string IdRW;
    std::string IdBN;
    std::string IdBNAdmob;
    std::string IdOpenAdsAdmob;
    float TimeDelayLoad = 0.f;
    float TimeDelayReload = 0.f;
    float ValueAdd = 0.f;
    std::optional<DataAdmobAutoFloor> DataAdmobAutoFloorFA;
    std::optional<DataAdmobAutoFloor> DataAdmobAutoFloorRW;
    std::optional<DataAdmobAutoFloor> DataAdmobAutoFloorBN;
    std::optional<std::vector<StructID>> ListManualIDFA;
    std::optional<std::vector<StructID>> ListManualIDRW;
    std::optional<std::vector<StructID>> ListManualIDBN;
    std::optional<std::vector<StructID>> ListIDAddValueFA;
    std::optional<std::vector<StructID>> ListIDAddValueRW;
    std::optional<std::vector<StructID>> ListIDAddValueBN;
    std::optional<StructID> BenchmarkFA;
    std::optional<StructID> BenchmarkRW;

    enum class ReadStatus { Read, Null, Unreadable };
    struct ReadResult;
    /// Reads a set-up text: "null" reads as Null; malformed text, text beyond the remote caps
    /// or a value that is no object is Unreadable.
    static ReadResult Read(std::string_view text);
    /// The set-up as the text Read reads: every field under its name, absent lists left out.
    std::string ToJson() const;
};

struct DataAdsMediationConfig::ReadResult {
    ReadStatus status = ReadStatus::Unreadable;
    DataAdsMediationConfig config;
};

}  // namespace Services
