#pragma once
// One binding of an action: a control path, or a composite ("2DVector", "1DAxis") followed
// by its parts. Parts of a composite carry the groups (control schemes) they belong to.

#include <string>
#include <string_view>

namespace engine {

struct InputBinding {
    /// Part name inside a composite ("up", "negative"), or the composite's own name ("WASD").
    std::string name;
    /// A control path, or the composite type for a composite.
    std::string path;
    /// The player's replacement path; empty when there is none.
    std::string overridePath;
    /// Control schemes, separated by ';' ("Keyboard&Mouse;Gamepad").
    std::string groups;
    /// Stable id used to store overrides.
    std::string id;
    /// Name of the action the binding triggers.
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
    /// Composite option: "DigitalNormalized" (default), "Digital" or "Analog".
    std::string mode;

    /// The path in use: the override when there is one.
    const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
    bool hasOverride() const { return !overridePath.empty(); }
    /// True when one of the ';'-separated groups equals `group` exactly.
    bool InGroup(std::string_view group) const;
};

}  // namespace engine
