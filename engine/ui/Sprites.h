#pragma once
// The sprite table of the current world: each sprite's size in pixels, by name, for the
// native size of images and for inline sprites in text. Images refer to sprites by name.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprites {
public:
    /// Records a sprite's size (replacing an earlier entry of the same name).
    static void Register(const std::string& name, const Vector2& size);
    /// The size of `name`, when known.
    static std::optional<Vector2> Size(std::string_view name);
    /// Every name the table holds, sorted.
    static std::vector<std::string> Names();
    /// Reads a table {"name": [w, h], ...} from assets/<path>; returns how many were read.
    static int LoadTable(std::string_view path);
    /// The `index`-th name of an inline sprite sheet (for "<sprite=N>"), set by the game.
    static void SetSheet(std::vector<std::string> names);
    static std::string SheetName(int index);
};

}  // namespace engine
