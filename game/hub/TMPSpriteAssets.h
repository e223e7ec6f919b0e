#pragma once
// The data asset of input-key sprites: the sprite sheets and, per device family, which sprite
// shows which binding path. Nothing reads the tables yet.

#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace Utils {

/// One row of a device family's table: the sprite that shows a binding path.
struct BindingPathName {
    std::string Path;
    std::string Name;

    template <class F>
    void Fields(F& f) {
        f("Path", Path);
        f("Name", Name);
    }
};
struct KeyboardBindingPathName : BindingPathName {};
struct GamepadXboxOneBindingPathName : BindingPathName {};
struct GamepadPS4BindingPathName : BindingPathName {};

struct TMPSpriteAssets {
    /// Names of the sprite sheets.
    std::vector<std::string> SpriteAssets;
    std::vector<KeyboardBindingPathName> KeyboardBindingPathNames;
    std::vector<GamepadXboxOneBindingPathName> GamepadXboxOneBindingPathNames;
    std::vector<GamepadPS4BindingPathName> GamepadPS4BindingPathNames;

    template <class F>
    void Fields(F& f) {
        f("SpriteAssets", SpriteAssets, engine::kOptionalField);
        f("KeyboardBindingPathNames", KeyboardBindingPathNames, engine::kOptionalField);
        f("GamepadXboxOneBindingPathNames", GamepadXboxOneBindingPathNames, engine::kOptionalField);
        f("GamepadPS4BindingPathNames", GamepadPS4BindingPathNames, engine::kOptionalField);
    }
    /// Leaves out the rows without a path or a name (the reader has reported them).
    void AfterFields(engine::FieldReader& reader);
};

}  // namespace Utils
