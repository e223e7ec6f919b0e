#pragma once
// A person playing a headless game with one kind of device: keyboard and mouse, a touch screen or
// a gamepad. Every action is a platform event (PlatformInput: the SDL events a window gets, fed to
// the window's own translation), aimed at where things are drawn, as a player sees them: a UI
// control at the centre of its screen rectangle, a thing of the world where the main camera shows
// it. Nothing here calls an operation of the game; it only reads what is on the screen.
//
// Actions queue and play over the following frames; the route harness calls Frame() once a frame,
// before the world steps (RouteHarness::SetInput). A test queues, then steps until !busy():
//
//     InputPlayer input(PlayDevice::KeyboardMouse);
//     harness.SetInput(&input);
//     input.Click(closeButton);
//     harness.RunUntil([&] { return !input.busy(); }, 2.0);
//
// How each device does each action:
//   Click      mouse: the pointer moves onto the point and the left button is pressed and let go
//              (in the walking mode the captured mouse is let go with Ctrl held meanwhile);
//              touch: a tap; gamepad: the selection is moved onto the control with the d-pad,
//              then the south button (the first press on a modal panel selects its first item).
//   Aim        mouse motion; the right stick; a drag on the look zone.
//   Walk       W A S D; the left stick; the on-screen joystick.
//   HandTo     (serving views) mouse motion or the right stick until the hand cursor is there;
//              a finger carries the cursor while it is down (HandPress puts it there).
//   HandPress  the main interaction: the left button, the right trigger, a finger down.

#include <SDL.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "tests/support/PlatformInput.h"

namespace engine {
class GameObject;
}

namespace testing_support {

enum class PlayDevice { KeyboardMouse, Touch, Gamepad };

class InputPlayer {
public:
    explicit InputPlayer(PlayDevice device);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    PlayDevice device() const { return device_; }
    PlatformInput& platform() { return platform_; }

    /// One frame: the window's own work, then the next part of the queue.
    void Frame();
    /// Something is queued or playing.
    bool busy() const { return !queue_.empty(); }
    /// Drops what is queued and lets go of every key, button, finger and stick.
    void Clear();

    // --- Pointer ---------------------------------------------------------------------------
    /// Presses and lets go of a UI control at its drawn centre (or, by gamepad, submits it).
    void Click(const engine::GameObject& control);
    /// Presses and lets go at a screen point (origin bottom-left).
    void ClickAt(engine::Vector2 screen);
    /// Presses at `from`, moves to `to` over `seconds` and lets go there.
    void Drag(engine::Vector2 from, engine::Vector2 to, float seconds = 0.25f);
    /// Touch: holds a finger on each control (at its drawn centre) and lifts them all after
    /// `seconds`, as two thumbs hold two on-screen buttons.
    void HoldTouch(const std::vector<const engine::GameObject*>& controls, float seconds);

    // --- Keys and buttons --------------------------------------------------------------------
    void Tap(SDL_Scancode key);
    void Hold(SDL_Scancode key, float seconds);
    void Key(SDL_Scancode key, bool down);
    void Tap(SDL_GameControllerButton button);
    void Hold(SDL_GameControllerButton button, float seconds);
    void PadButton(SDL_GameControllerButton button, bool down);
    /// SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT: held down or let go (the fight's punches).
    void MouseButton(Uint8 button, bool down);
    /// A trigger of the pad pulled (1) or let go (0).
    void PadTrigger(SDL_GameControllerAxis trigger, float value);

    // --- The view and the body -----------------------------------------------------------
    /// Turns the view until the crosshair is within `degrees` of `world`; gives up after
    /// `seconds` (a point out of the view's pitch range, a turn that is blocked).
    void Aim(const engine::Vector3& world, float degrees = 0.6f, float seconds = 3.f);
    /// Walks towards a point on the floor until within `reach` metres, or until the walk makes no
    /// headway for a second; the view is not turned.
    void WalkTo(const engine::Vector3& world, float reach = 0.3f, float seconds = 8.f);
    /// Walks in a direction of the view (x right, y forward) for `seconds`.
    void Walk(engine::Vector2 direction, float seconds);

    // --- The hand cursor of the serving views ------------------------------------------------
    /// Moves the hand cursor onto a screen point (a finger that is down drags it there).
    void HandTo(engine::Vector2 screen);
    void HandPress();
    void HandRelease();

    // --- Time and steps of one's own ---------------------------------------------------------
    /// Does nothing for `seconds` of unscaled time.
    void Wait(float seconds);
    /// Runs `step` once a frame until it returns true.
    void Then(std::function<bool()> step);

    // --- The screen as the player sees it ----------------------------------------------------
    /// The centre of a UI element's drawn rectangle; none when it is hidden or off the screen.
    static std::optional<engine::Vector2> DrawnCentre(const engine::GameObject& ui);
    /// Where a world point shows through the main camera; none when it is behind or off screen.
    static std::optional<engine::Vector2> OnScreen(const engine::Vector3& world);
    /// Whether `control` (or a child of it) is the top-most UI element at a screen point.
    static bool TakesClickAt(const engine::GameObject& control, engine::Vector2 screen);
    /// The angle between the view and the direction to `world`, in degrees.
    static float AimError(const engine::Vector3& world);

private:
    using Step = std::function<bool()>;
    void Queue(Step step) { queue_.push_back(std::move(step)); }
    /// Steps that free the captured mouse for the HUD (Ctrl held) and take it back after.
    void WithFreePointer(const std::function<void()>& steps);
    void PointerDown(engine::Vector2 screen);
    void PointerMove(engine::Vector2 screen);
    void PointerUp();
    void StickTo(SDL_GameControllerAxis x, SDL_GameControllerAxis y, engine::Vector2 value);
    void PadClick(const engine::GameObject& control);

    PlayDevice device_;
    PlatformInput platform_;
    std::deque<Step> queue_;
    /// The finger of the current pointer gesture; each gesture takes a new one.
    int finger_ = -1;
    int nextFinger_ = 1;
    /// Where a finger would carry the hand cursor when it goes down.
    engine::Vector2 handAt_{0.f};
    bool ctrlForPointer_ = false;
};

}  // namespace testing_support
