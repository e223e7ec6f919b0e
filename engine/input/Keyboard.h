#pragma once
// The keyboard: one button per key, by physical position, and "anyKey", which is pressed
// while any key is down.

#include <array>
#include <string_view>

#include "engine/input/InputDevice.h"

namespace engine {

class Keyboard : public InputDevice {
public:
    explicit Keyboard(bool onScreen = false);

    /// The world's keyboard (never null once the input system exists).
    static Keyboard* current();

    /// The control of `key`; KeyCode::None gives "anyKey".
    const InputControl& key(KeyCode key) const;
    const InputControl& anyKey() const { return *anyKey_; }

    std::string DisplayNameOf(std::string_view name) const override;

    /// Control name of a key in binding paths ("e", "enter", "upArrow"); "" for None.
    static std::string_view ControlName(KeyCode key);
    /// Name shown to players ("E", "Enter", "Up Arrow").
    static std::string_view DisplayName(KeyCode key);
    /// The key whose control name is `name` (any case); None when there is none.
    static KeyCode FromControlName(std::string_view name);

protected:
    void Derive() override;

private:
    std::array<InputControl*, static_cast<int>(KeyCode::Count)> keys_{};
    InputControl* anyKey_ = nullptr;
};

}  // namespace engine
