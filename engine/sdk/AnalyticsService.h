#pragma once
// Stand-in for the analytics service client: named events with named, typed parameters. Every
// event is appended as one JSON line to "analytics.jsonl" in the data folder, so a player's
// session can be read back:
//
//   {"session":"2024-05-01T10:00:00Z","event":"Start_game","parameters":{"level":"5"}}
//
// Thread-safe: lines are written in the order the events were logged, by the background writer.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/System.h"

namespace engine::sdk {

/// A parameter's value: text, a floating-point number or an integer.
using AnalyticsValue = std::variant<std::string, double, std::int64_t>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsService final : public System {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The service's standard ad-impression event and its parameters.
    static constexpr std::string_view kEventAdImpression = "ad_impression";
    static constexpr std::string_view kParameterAdPlatform = "ad_platform";
    static constexpr std::string_view kParameterAdUnitName = "ad_unit_name";
    static constexpr std::string_view kParameterAdFormat = "ad_format";
    static constexpr std::string_view kParameterValue = "value";
    static constexpr std::string_view kParameterCurrency = "currency";
    static constexpr std::string_view kParameterAdSource = "ad_source";

    AnalyticsService();
    SystemSlot slot() const override { return SystemSlot::Registry; }
    /// The service of the current world.
    static AnalyticsService& Get();

    /// Logs one event; callable from any thread.
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});

    /// The file the events go to.
    const std::filesystem::path& file() const { return file_; }
    /// Waits until every event logged so far is in the file.
    void Flush() const;
    /// The events of a recorder file, in order (lines that do not read as events are skipped).
    static std::vector<AnalyticsEvent> ReadBack(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::string session_;
};

/// Stand-in for the attribution and ad-revenue tracking SDK: each tracked ad revenue is
/// appended as one JSON line to "attribution.jsonl" in the data folder. Thread-safe.
class AttributionService final : public System {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    struct AdRevenue {
        std::string source;
        double revenue = 0.0;
        std::string currency;
        bool operator==(const AdRevenue&) const = default;
    };

    AttributionService();
    SystemSlot slot() const override { return SystemSlot::Registry; }
    static AttributionService& Get();

    /// Tracks one ad revenue record; callable from any thread.
    void TrackAdRevenue(const AdRevenue& record);

    const std::filesystem::path& file() const { return file_; }
    void Flush() const;
    static std::vector<AdRevenue> ReadBack(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::string session_;
};

}  // namespace engine::sdk
