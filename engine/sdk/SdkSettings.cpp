/*
 * Loads the services' JSON settings and checks them member by member. ReadSettings gives a service
 * its object, the service's ReadBehaviour runs a SettingsReader over it, and CheckSettingsFile
 * does the same by name to get just the problems. A bad member never stops the reading: it is
 * logged and listed, and the caller's default stays.
 */
#include "engine/sdk/SdkSettings.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdNetworkService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/RemoteConfigService.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/SocialService.h"

namespace engine::sdk {

std::optional<Json> ReadSettings(std::string_view name) {
    const std::string file = "sdk/" + std::string(name) + ".json";
    auto json = Assets::ReadJson(file);
    // Both failures are logged and give nullopt, so a caller needs only one test and can rely on
    // getting an object.
    if (!json) {
        Debug::LogError("Service settings " + file + " cannot be read; the service keeps its built-in behaviour");
        return std::nullopt;
    }
    if (!json->is_object()) {
        Debug::LogError("Service settings " + file + " is not a JSON object; the service keeps its built-in behaviour");
        return std::nullopt;
    }
    return json;
}

SettingsReader::SettingsReader(const Json& object, std::string source) : object_(object), source_(std::move(source)) {}

const Json* SettingsReader::Member(const char* key) const {
    auto it = object_.find(key);
    // Points into the object being read, so it must not be kept longer than that object.
    return it == object_.end() ? nullptr : &*it;
}

void SettingsReader::Problem(const char* key, const std::string& what) {
    // Gives, for example: sdk/review.json: "latencySeconds" is not a number.
    std::string line = source_ + ": \"" + key + "\" " + what;
    Debug::LogError(line);
    problems_.push_back(std::move(line));
}

void SettingsReader::Number(const char* key, double& out) {
    const Json* j = Member(key);
    // An absent member is no problem; `out` keeps the default that the caller put there.
    if (!j) return;
    if (!j->is_number()) return Problem(key, "is not a number");
    const double v = j->get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too. Both 0
    // and 3600 pass.
    if (!(v >= 0.0) || v > 3600.0) return Problem(key, "is not between 0 and 3600");
    out = v;
}

void SettingsReader::Flag(const char* key, bool& out) {
    const Json* j = Member(key);
    if (!j) return;
    // Strict on the type: 1 or "true" is a problem, not a flag.
    if (!j->is_boolean()) return Problem(key, "is not true or false");
    out = j->get<bool>();
}

bool SettingsReader::TextIfPresent(const char* key, std::string& out) {
    const Json* j = Member(key);
    // False means that `out` was not touched, whether the member is absent or of the wrong type;
    // only the wrong type is reported.
    if (!j) return false;
    if (!j->is_string()) {
        Problem(key, "is not a text");
        return false;
    }
    out = j->get<std::string>();
    return true;
}

void SettingsReader::Text(const char* key, std::string& out) { TextIfPresent(key, out); }

std::optional<std::vector<std::string>> CheckSettingsFile(std::string_view name) {
    std::vector<std::string> out;
    auto json = ReadSettings(name);
    if (name == "remote_config") {
        if (json) out = RemoteConfigService::ReadBehaviour(*json).problems;
    } else if (name == "review") {
        if (json) out = ReviewService::ReadBehaviour(*json).problems;
    } else if (name == "social") {
        if (json) out = SocialService::ReadBehaviour(*json).problems;
    } else if (name == "ad_network_first" || name == "ad_network_second") {
        // Two files share this reader, so it is told which one to name in its problems.
        if (json) out = AdNetworkService::ReadBehaviour(*json, "sdk/" + std::string(name) + ".json").problems;
    } else if (name == "notifications") {
        if (json) out = NotificationService::ReadBehaviour(*json).problems;
    } else {
        // An unknown name gives nullopt, which differs from the empty list of a known file without
        // problems.
        return std::nullopt;
    }
    // ReadSettings only logs its failure, so it is added here; otherwise an unreadable file would
    // look like one without problems.
    if (!json) out.push_back("sdk/" + std::string(name) + ".json: cannot be read");
    return out;
}

}  // namespace engine::sdk
