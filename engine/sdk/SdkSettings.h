#pragma once
// The stand-ins' settings: one JSON file per service under assets/sdk, read when the service
// is first used in a world. A file that is absent or unreadable leaves the service's built-in
// behaviour (an error names the file); a member of the wrong kind keeps its default and is
// named too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine::sdk {

/// The JSON object of assets/sdk/<name>.json, or nothing (with an error logged).
std::optional<Json> ReadSettings(std::string_view name);

/// Reads members of a settings object, noting each member present with the wrong kind.
class SettingsReader {
public:
    SettingsReader(const Json& object, std::string source);
    void Number(const char* key, double& out);
    void Flag(const char* key, bool& out);
    void Text(const char* key, std::string& out);
    /// A member of `choices` by name; anything else is a problem.
    template <class E>
    void Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
        std::string name;
        if (!TextIfPresent(key, name)) return;
        for (const auto& [n, v] : choices)
            if (name == n) {
                out = v;
                return;
            }
        Problem(key, "\"" + name + "\" is none of the choices");
    }
    const Json* Member(const char* key) const;
    /// Problems found so far, also written to the log as errors.
    const std::vector<std::string>& problems() const { return problems_; }
    void Problem(const char* key, const std::string& what);

private:
    bool TextIfPresent(const char* key, std::string& out);
    const Json& object_;
    std::string source_;
    std::vector<std::string> problems_;
};

/// Reads the settings file assets/sdk/<name>.json of the stand-in it belongs to; the problems
/// found, one line each (the content check), or nothing when no stand-in reads that file.
std::optional<std::vector<std::string>> CheckSettingsFile(std::string_view name);

}  // namespace engine::sdk
