/*
 * Keeps a list of actions and passes enabling, disabling and override removal on to each in turn.
 * Names are compared without case, both for lookup and for refusing duplicates, so "Fire" and
 * "fire" are one action.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string expectedControlType) {
    // On a duplicate, the type and control type passed in are ignored.
    if (InputAction* existing = FindAction(name)) {
        Debug::LogError("Input action map " + name_ + " already has an action " + name);
        return *existing;
    }
    auto a = std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType));
    a->map_ = this;
    // Taken before the move empties `a`; it stays valid as the vector grows, since the action
    // itself is on the heap.
    InputAction& ref = *a;
    actions_.push_back(std::move(a));
    return ref;
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (EqualNoCase(a->name(), name)) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : actions_) a->Disable();
}

bool InputActionMap::enabled() const {
    // std::all_of is true for an empty range.
    if (actions_.empty()) return false;
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

void InputActionMap::RemoveAllBindingOverrides() {
    for (const auto& a : actions_) a->RemoveAllBindingOverrides();
}

void InputActionMap::RemoveBindingOverrides(std::string_view group) {
    for (const auto& a : actions_) a->RemoveBindingOverrides(group);
}

}  // namespace engine
