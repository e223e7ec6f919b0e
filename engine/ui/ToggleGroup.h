#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
public:
    /// The last toggle on may be switched off.
    bool allowSwitchOff = false;

    void Start() override;

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    /// Turns every other toggle off because `t` came on.
    void NotifyToggleOn(Toggle& t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    /// The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    /// The first toggle that is on, or none.
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// Without allowSwitchOff, turns the first toggle on when none is.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
