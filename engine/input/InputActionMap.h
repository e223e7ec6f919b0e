#pragma once
// A named group of actions that are enabled and disabled together ("Player", "UI").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
public:
    explicit InputActionMap(std::string name);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputActionAsset* asset() const { return asset_; }

    /// Adds an action; a second action of the same name is refused (the first is returned).
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           std::string expectedControlType = "");
    /// The action called `name` (case does not matter), or null.
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    void Enable();
    void Disable();
    /// True when every action of the map is enabled (and it has one).
    bool enabled() const;

    void RemoveAllBindingOverrides();
    /// Removes the overrides of the bindings in `group` (a control scheme) from every action.
    void RemoveBindingOverrides(std::string_view group);

private:
    friend class InputActionAsset;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
