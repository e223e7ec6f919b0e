#pragma once
// The data asset of input-key sprites: the sprite sheets and, per device family, which sprite
// shows which binding path. Nothing reads the tables yet.

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace Utils {

struct KeyboardBindingPathName {
    std::string Path;
    std::string Name;
};
struct GamepadXboxOneBindingPathName {
    std::string Path;
    std::string Name;
};
struct GamepadPS4BindingPathName {
    std::string Path;
    std::string Name;
};

struct TMPSpriteAssets {
    /// Names of the sprite sheets.
    std::vector<std::string> SpriteAssets;
    std::vector<KeyboardBindingPathName> KeyboardBindingPathNames;
    std::vector<GamepadXboxOneBindingPathName> GamepadXboxOneBindingPathNames;
    std::vector<GamepadPS4BindingPathName> GamepadPS4BindingPathNames;
};

/// Reads the asset field by field; a malformed entry is skipped with a warning.
void from_json(const engine::Json& j, TMPSpriteAssets& a);

}  // namespace Utils
