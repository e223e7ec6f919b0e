#pragma once
// Layer masks (32 bits, one per layer) and the layer names.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    /// The mask bits.
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    /// True when `layer` (0-31) is in the mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }
    /// The mask of one layer.
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(static_cast<int>(1u << layer)) : LayerMask(0);
    }
    /// The mask of several named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    /// Layer of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    /// Names a layer (the built-in names are "Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
