#pragma once
// The platform's side of input for a headless game: SDL events built as SDL delivers them to the
// game's window (mouse at window pixels with y counted down from the top, keys by scancode, game
// controller buttons and axes, touch fingers at coordinates normalised to the window), handed to
// the same translation the window uses (engine::FeedSdlEvent). The window is the size reported to
// engine::Screen.
//
// It also plays the window's part in the mouse capture (app/Windowed.cpp): once a frame, before
// the world steps, BeginFrame looks at the cursor mode the game asks for. While the cursor is
// locked the mouse reports relative motion; when the game lets go, the pointer is put in the
// middle of the window; a move of the pointer the game asks for (engine::Cursor::WarpTo) is
// made.
//
// A game controller is an SDL virtual controller: SDL opens it as it opens a real pad, so the
// translation's own connection path runs. Everything still held and every controller is let
// go of when the object is destroyed (before the world is).

#include <SDL.h>

#include <map>
#include <set>

#include "engine/core/Math.h"

namespace testing_support {

class PlatformInput {
public:
    PlatformInput();
    ~PlatformInput();
    PlatformInput(const PlatformInput&) = delete;
    PlatformInput& operator=(const PlatformInput&) = delete;

    /// The window's work before a frame: the mouse capture the game asks for.
    void BeginFrame();
    /// Lets go of every key, mouse button and finger, and centres the controller's sticks and
    /// triggers.
    void ReleaseAll();

    // --- Keyboard -------------------------------------------------------------------------
    void KeyDown(SDL_Scancode key);
    void KeyUp(SDL_Scancode key);
    bool KeyHeld(SDL_Scancode key) const { return keys_.count(key) != 0; }

    // --- Mouse (window pixels) ------------------------------------------------------------
    /// Where the pointer is.
    engine::Vector2 mouse() const { return mouse_; }
    /// Whether the window holds the mouse captured (relative mode).
    bool captured() const { return captured_; }
    /// The mouse moved by `rel` pixels; the pointer stays inside the window.
    void MouseMotion(engine::Vector2 rel);
    /// The mouse moved onto a point of the window.
    void MouseTo(engine::Vector2 windowPixel);
    /// SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT or SDL_BUTTON_MIDDLE.
    void MouseButton(Uint8 button, bool down);
    bool MouseButtonHeld(Uint8 button) const { return buttons_.count(button) != 0; }
    /// Wheel steps, positive away from the user.
    void Wheel(float steps);

    // --- Touch (window pixels, sent normalised) -------------------------------------------
    void FingerDown(int finger, engine::Vector2 windowPixel);
    void FingerMove(int finger, engine::Vector2 windowPixel);
    void FingerUp(int finger);
    bool FingerHeld(int finger) const { return fingers_.count(finger) != 0; }

    // --- Game controller ------------------------------------------------------------------
    /// Plugs in a controller (one at a time) and delivers its connection.
    void ConnectController();
    /// Unplugs it: the removal is delivered, then the device goes away.
    void DisconnectController();
    bool controllerConnected() const { return controller_ >= 0; }
    void ControllerButton(SDL_GameControllerButton button, bool down);
    /// A stick axis in [-1, 1] (y positive down, as SDL counts it) or a trigger in [0, 1].
    void ControllerAxis(SDL_GameControllerAxis axis, float value);
    float controllerAxis(SDL_GameControllerAxis axis) const;

    // --- Screen points and window pixels ---------------------------------------------------
    /// The window's size in pixels.
    static engine::Vector2 WindowSize();
    /// A screen point of the game (origin bottom-left, y up) as a window pixel for the mouse, and
    /// back: the translation counts the mouse's rows from the bottom pixel row.
    static engine::Vector2 ToWindow(engine::Vector2 screen);
    static engine::Vector2 ToScreen(engine::Vector2 windowPixel);
    /// The same for a finger, whose normalised coordinates scale by the whole height.
    static engine::Vector2 FingerToWindow(engine::Vector2 screen);

private:
    void Motion(engine::Vector2 to, engine::Vector2 rel);
    void Finger(Uint32 type, int finger, engine::Vector2 windowPixel);

    std::set<SDL_Scancode> keys_;
    std::set<Uint8> buttons_;
    std::map<int, engine::Vector2> fingers_;
    engine::Vector2 mouse_{0.f};
    bool captured_ = false;
    /// The virtual controller's SDL instance id (-1: none plugged in).
    SDL_JoystickID controller_ = -1;
    std::map<int, float> axes_;
    std::set<int> padButtons_;
};

}  // namespace testing_support
