/*
 * Turns analytics events and ad-revenue records into JSON lines, appends them to one file per
 * service and reads such files back. A logging call builds its line on the calling thread and
 * leaves the writing to the background writer. ReadBack opens the file directly, so a caller who
 * wants the latest lines must call Flush first. Both services fix their file path and session name
 * at construction, and each line they write carries that session.
 */
#include "engine/sdk/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/JsonHelpers.h"

namespace engine::sdk {

namespace {

// The run's start in universal time, naming the session its lines belong to.
std::string SessionName() {
    // The name has a resolution of one second, so two runs started within the same second share
    // it.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format gives 20 characters, as in 2024-05-01T10:00:00Z, so the text and its terminator
    // fit.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void AppendLine(const std::filesystem::path& file, std::string line) {
    // The task owns copies of the path and the line because it can run after the caller has
    // returned. The path text is also the key Flush waits on, so both places must form it the same
    // way.
    BackgroundWriter::Enqueue(file.string(), [file, line = std::move(line)] {
        // Append mode keeps the lines of earlier runs.
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << line << '\n';
        if (!out) Debug::LogError("The service record " + file.string() + " could not be written");
    });
}

// Each line of a recorder file that parses as a JSON object (at most 16 MiB of file).
template <class F>
void ForEachLine(const std::filesystem::path& file, F&& f) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::size_t read = 0;
    while (std::getline(in, line)) {
        // The newline that getline removed is counted too. The line that takes the total past 16
        // MiB is not handed on, and reading ends there.
        read += line.size() + 1;
        if (read > (16u << 20)) break;
        // Outside text: capped before the parser sees it; members keep the line's order.
        if (line.size() > (1u << 20) || JsonDepth(line) > 8) continue;
        // With exceptions turned off, a line that does not parse becomes a discarded value and is
        // passed over below.
        auto json = OrderedJson::parse(line, nullptr, false);
        if (!json.is_discarded() && json.is_object()) f(json);
    }
}

}  // namespace

AnalyticsService::AnalyticsService() : file_(DataPath::Get() / kFileName), session_(SessionName()) {}

AnalyticsService& AnalyticsService::Get() { return World::Current().GetSystem<AnalyticsService>(); }

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    OrderedJson params = OrderedJson::object();
    // Each value is stored with its own type: the double 40.0 is written as 40.0, not 40, and so
    // reads back as a double. If a name is given twice, the later value replaces the earlier one.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    OrderedJson line = OrderedJson::object();
    line["session"] = session_;
    line["event"] = std::string(name);
    line["parameters"] = std::move(params);
    AppendLine(file_, line.dump());
}

void AnalyticsService::Flush() const { BackgroundWriter::WaitFor(file_.string()); }

std::vector<AnalyticsEvent> AnalyticsService::ReadBack(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> out;
    ForEachLine(file, [&](const OrderedJson& j) {
        auto name = j.find("event");
        auto params = j.find("parameters");
        // Both members are required: {"event":3} is skipped, while an event with an empty
        // parameters object is kept.
        if (name == j.end() || !name->is_string() || params == j.end() || !params->is_object()) return;
        AnalyticsEvent e;
        e.name = name->get<std::string>();
        for (auto it = params->begin(); it != params->end(); ++it) {
            const auto& v = it.value();
            // A value of another kind, such as an array, a boolean or null, is left out, but its
            // event stays.
            if (v.is_string()) e.parameters.push_back({it.key(), v.get<std::string>()});
            else if (v.is_number_integer()) e.parameters.push_back({it.key(), v.get<std::int64_t>()});
            else if (v.is_number_float()) e.parameters.push_back({it.key(), v.get<double>()});
        }
        out.push_back(std::move(e));
    });
    return out;
}

AttributionService::AttributionService() : file_(DataPath::Get() / kFileName), session_(SessionName()) {}

AttributionService& AttributionService::Get() { return World::Current().GetSystem<AttributionService>(); }

void AttributionService::TrackAdRevenue(const AdRevenue& record) {
    OrderedJson line = OrderedJson::object();
    line["session"] = session_;
    line["source"] = record.source;
    // The amount is stored as a JSON number, which the reader below requires.
    line["revenue"] = record.revenue;
    line["currency"] = record.currency;
    AppendLine(file_, line.dump());
}

void AttributionService::Flush() const { BackgroundWriter::WaitFor(file_.string()); }

std::vector<AttributionService::AdRevenue> AttributionService::ReadBack(const std::filesystem::path& file) {
    std::vector<AdRevenue> out;
    ForEachLine(file, [&](const OrderedJson& j) {
        auto source = j.find("source");
        auto revenue = j.find("revenue");
        auto currency = j.find("currency");
        // Integers count as numbers here, so a revenue of 1 reads as 1.0. An empty source is still
        // a string and passes.
        if (source == j.end() || !source->is_string() || revenue == j.end() || !revenue->is_number() ||
            currency == j.end() || !currency->is_string())
            return;
        out.push_back({source->get<std::string>(), revenue->get<double>(), currency->get<std::string>()});
    });
    return out;
}

}  // namespace engine::sdk
