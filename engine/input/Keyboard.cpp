/*
 * Builds the keyboard device from one table that ties each key code to its binding-path name and
 * its shown name. The table is indexed by the numeric key code, and two compile-time checks hold
 * it to that, so lookups by key are plain array reads while lookups by name scan the rows. The
 * constructor turns the rows into button controls and adds a combined one, which Derive recomputes
 * from the rest. A name or code that is not known gives a fallback value instead of an error.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// One table row. The views point at string literals, so what ControlName and DisplayName return
// stays valid for the whole run and needs no copy.
struct KeyName {
    KeyCode key;
    std::string_view control;
    std::string_view display;
};

// Control names follow the usual binding-path spelling; display names are what hints show.
constexpr KeyName kKeys[] = {
    {KeyCode::None, "", ""},
    {KeyCode::Backspace, "backspace", "Backspace"},
    {KeyCode::Tab, "tab", "Tab"},
    {KeyCode::Return, "enter", "Enter"},
    {KeyCode::Escape, "escape", "Escape"},
    {KeyCode::Space, "space", "Space"},
    {KeyCode::Alpha0, "0", "0"}, {KeyCode::Alpha1, "1", "1"}, {KeyCode::Alpha2, "2", "2"},
    {KeyCode::Alpha3, "3", "3"}, {KeyCode::Alpha4, "4", "4"}, {KeyCode::Alpha5, "5", "5"},
    {KeyCode::Alpha6, "6", "6"}, {KeyCode::Alpha7, "7", "7"}, {KeyCode::Alpha8, "8", "8"},
    {KeyCode::Alpha9, "9", "9"},
    {KeyCode::A, "a", "A"}, {KeyCode::B, "b", "B"}, {KeyCode::C, "c", "C"}, {KeyCode::D, "d", "D"},
    {KeyCode::E, "e", "E"}, {KeyCode::F, "f", "F"}, {KeyCode::G, "g", "G"}, {KeyCode::H, "h", "H"},
    {KeyCode::I, "i", "I"}, {KeyCode::J, "j", "J"}, {KeyCode::K, "k", "K"}, {KeyCode::L, "l", "L"},
    {KeyCode::M, "m", "M"}, {KeyCode::N, "n", "N"}, {KeyCode::O, "o", "O"}, {KeyCode::P, "p", "P"},
    {KeyCode::Q, "q", "Q"}, {KeyCode::R, "r", "R"}, {KeyCode::S, "s", "S"}, {KeyCode::T, "t", "T"},
    {KeyCode::U, "u", "U"}, {KeyCode::V, "v", "V"}, {KeyCode::W, "w", "W"}, {KeyCode::X, "x", "X"},
    {KeyCode::Y, "y", "Y"}, {KeyCode::Z, "z", "Z"},
    {KeyCode::Quote, "quote", "'"},
    {KeyCode::Comma, "comma", ","},
    {KeyCode::Minus, "minus", "-"},
    {KeyCode::Period, "period", "."},
    {KeyCode::Slash, "slash", "/"},
    {KeyCode::Semicolon, "semicolon", ";"},
    {KeyCode::Equals, "equals", "="},
    {KeyCode::LeftBracket, "leftBracket", "["},
    {KeyCode::Backslash, "backslash", "\\"},
    {KeyCode::RightBracket, "rightBracket", "]"},
    {KeyCode::BackQuote, "backquote", "`"},
    {KeyCode::Delete, "delete", "Delete"},
    {KeyCode::Insert, "insert", "Insert"},
    {KeyCode::Home, "home", "Home"},
    {KeyCode::End, "end", "End"},
    {KeyCode::PageUp, "pageUp", "Page Up"},
    {KeyCode::PageDown, "pageDown", "Page Down"},
    {KeyCode::UpArrow, "upArrow", "Up Arrow"},
    {KeyCode::DownArrow, "downArrow", "Down Arrow"},
    {KeyCode::LeftArrow, "leftArrow", "Left Arrow"},
    {KeyCode::RightArrow, "rightArrow", "Right Arrow"},
    {KeyCode::F1, "f1", "F1"}, {KeyCode::F2, "f2", "F2"}, {KeyCode::F3, "f3", "F3"},
    {KeyCode::F4, "f4", "F4"}, {KeyCode::F5, "f5", "F5"}, {KeyCode::F6, "f6", "F6"},
    {KeyCode::F7, "f7", "F7"}, {KeyCode::F8, "f8", "F8"}, {KeyCode::F9, "f9", "F9"},
    {KeyCode::F10, "f10", "F10"}, {KeyCode::F11, "f11", "F11"}, {KeyCode::F12, "f12", "F12"},
    {KeyCode::LeftShift, "leftShift", "Left Shift"},
    {KeyCode::RightShift, "rightShift", "Right Shift"},
    {KeyCode::LeftControl, "leftCtrl", "Left Control"},
    {KeyCode::RightControl, "rightCtrl", "Right Control"},
    {KeyCode::LeftAlt, "leftAlt", "Left Alt"},
    {KeyCode::RightAlt, "rightAlt", "Right Alt"},
    {KeyCode::CapsLock, "capsLock", "Caps Lock"},
    {KeyCode::Keypad0, "numpad0", "Numpad 0"}, {KeyCode::Keypad1, "numpad1", "Numpad 1"},
    {KeyCode::Keypad2, "numpad2", "Numpad 2"}, {KeyCode::Keypad3, "numpad3", "Numpad 3"},
    {KeyCode::Keypad4, "numpad4", "Numpad 4"}, {KeyCode::Keypad5, "numpad5", "Numpad 5"},
    {KeyCode::Keypad6, "numpad6", "Numpad 6"}, {KeyCode::Keypad7, "numpad7", "Numpad 7"},
    {KeyCode::Keypad8, "numpad8", "Numpad 8"}, {KeyCode::Keypad9, "numpad9", "Numpad 9"},
    {KeyCode::KeypadEnter, "numpadEnter", "Numpad Enter"},
    {KeyCode::KeypadPlus, "numpadPlus", "Numpad +"},
    {KeyCode::KeypadMinus, "numpadMinus", "Numpad -"},
    {KeyCode::KeypadMultiply, "numpadMultiply", "Numpad *"},
    {KeyCode::KeypadDivide, "numpadDivide", "Numpad /"},
    {KeyCode::KeypadPeriod, "numpadPeriod", "Numpad ."},
};
// The array takes its size from its rows, so an enumerator added without a row would let the
// lookups below read past the end. This stops the build instead.
static_assert(std::size(kKeys) == static_cast<size_t>(KeyCode::Count), "every key needs a name");

// Catches what the size check cannot: two rows swapped, or one key listed twice in place of
// another. Row 1 has to hold the key whose value is 1, Backspace, and so on up to the last.
constexpr bool KeysInOrder() {
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (kKeys[i].key != static_cast<KeyCode>(i)) return false;
    return true;
}
static_assert(KeysInOrder(), "the key table follows the KeyCode order");

// Lengths are compared first because this form of std::equal reads as many characters from b as a
// has. The casts are needed since tolower is undefined for negative char values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Slot 0 belongs to KeyCode::None, whose control name is empty, so the loop starts at 1 and slot 0
// is pointed at anyKey instead. After construction no slot is null, which lets key() dereference
// without a check. The stored addresses require the controls to stay where AddControl put them.
Keyboard::Keyboard(bool onScreen)
    : InputDevice(DeviceKind::Keyboard, onScreen ? "OnScreenKeyboard" : "Keyboard", onScreen) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        keys_[i] = &AddControl(std::string(kKeys[i].control), ControlType::Button);
    anyKey_ = &AddControl("anyKey", ControlType::Button, true);
    keys_[0] = anyKey_;
}

Keyboard* Keyboard::current() { return &InputSystem::Get().keyboard(); }

// A value outside the enum, such as KeyCode::Count itself, is treated like None and gives anyKey,
// so callers get a valid reference whatever they pass.
const InputControl& Keyboard::key(KeyCode key) const {
    int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) i = 0;
    return *keys_[i];
}

// Takes the largest value among the real keys: with E at 1 and the others at 0, anyKey reads 1.
// The loop must skip slot 0, which is anyKey itself; including it would feed last time's 1 back in
// and anyKey would stay pressed after the release.
void Keyboard::Derive() {
    InputDevice::Derive();
    float any = 0.f;
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) any = std::max(any, keys_[i]->ReadValue());
    SetValue(*anyKey_, {any, 0.f});
}

// anyKey has no table row, so it is tested before the lookup. Both "upArrow" and "UPARROW" give
// "Up Arrow", and a name that matches no key comes back as it was passed.
std::string Keyboard::DisplayNameOf(std::string_view name) const {
    if (EqualNoCase(name, "anyKey")) return "Any Key";
    KeyCode k = FromControlName(name);
    return k == KeyCode::None ? std::string(name) : std::string(DisplayName(k));
}

// A code out of range gives an empty view, the same answer as for None, so callers can test both
// with one empty() check.
std::string_view Keyboard::ControlName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeys[i].control : std::string_view();
}

std::string_view Keyboard::DisplayName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeys[i].display : std::string_view();
}

// A linear scan in KeyCode order. "Enter" and "enter" both give KeyCode::Return, since it is the
// control name that counts and not the enumerator's spelling.
KeyCode Keyboard::FromControlName(std::string_view name) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (EqualNoCase(kKeys[i].control, name)) return kKeys[i].key;
    return KeyCode::None;
}

}  // namespace engine
