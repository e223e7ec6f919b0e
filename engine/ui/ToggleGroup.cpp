/*
 * Holds a list of toggles and switches them so that the group's rule on how many may be on is
 * kept. Entries can go empty when a toggle disappears, so each is tested before use. Toggles must
 * be registered before Start for the opening check to count them, and list order decides which one
 * is first.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Dropping an earlier entry for the same toggle prevents duplicates; registering again moves
    // it to the end.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& t, bool sendCallback) {
    // Iterating over a copy keeps the loop valid if a switched toggle registers or unregisters
    // others.
    auto copy = toggles_;
    for (auto& r : copy) {
        Toggle* other = r.get();
        if (!other || other == &t) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Raised during the loop so that EnsureValidState, if reached from a callback, turns nothing
    // back on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& r : copy) {
        if (!r) continue;
        if (sendCallback) r->SetIsOn(false);
        else r->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (auto& r : toggles_) {
        if (r) {
            r->SetIsOn(true);
            return;
        }
    }
}

}  // namespace engine
