#pragma once
// A set of action maps and control schemes, loaded from assets/input/<name>.json. It also
// keeps the player's binding overrides: saved as JSON text (through Prefs or elsewhere) and
// loaded back, removed all at once or per control scheme.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

namespace engine {

class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = "");
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    /// The asset at assets/input/<name>.json, one shared instance per world; null (and an
    /// error in the log) when the file is missing or not an action asset.
    static std::shared_ptr<InputActionAsset> Load(std::string_view name);
    /// Builds an asset from its JSON form; bad entries are logged and left out.
    static std::shared_ptr<InputActionAsset> FromJson(const Json& json, std::string_view origin = "input asset");

    const std::string& name() const { return name_; }

    InputActionMap& AddActionMap(std::string name);
    InputActionMap* FindActionMap(std::string_view name) const;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    /// "Map/Action", or an action name looked up in every map (first match).
    InputAction* FindAction(std::string_view nameOrPath) const;

    void AddControlScheme(InputControlScheme scheme);
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    const InputControlScheme* FindControlScheme(std::string_view name) const;

    void Enable();
    void Disable();

    void RemoveAllBindingOverrides();
    /// Removes the overrides of every binding in `group` (a control scheme), in every map.
    void RemoveBindingOverrides(std::string_view group);

    /// Every override as JSON text: {"bindings":[{"action":"Map/Action","id":"...","path":"..."}]}.
    std::string SaveBindingOverridesAsJson() const;
    /// Applies overrides from `text` (after removing the present ones when asked). Entries
    /// that are malformed, name no binding or a path that names no control are skipped.
    /// Returns the number applied, or -1 when the text is not such a record (nothing changes).
    int LoadBindingOverridesFromJson(std::string_view text, bool removeExisting = true);

    /// Writes SaveBindingOverridesAsJson() to the preference `key` and saves the store.
    void SaveBindingOverridesToPrefs(const std::string& key) const;
    /// Reads the preference `key`; returns what LoadBindingOverridesFromJson does (0 when absent).
    int LoadBindingOverridesFromPrefs(const std::string& key);

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
};

}  // namespace engine
