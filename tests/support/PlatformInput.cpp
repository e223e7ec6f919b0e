/*
 * Turns calls such as KeyDown or MouseTo into SDL_Event structures and hands them directly to
 * engine::FeedSdlEvent, without going through SDL's queue. Alongside, it records held keys and
 * buttons, pointer and finger positions and axis values; key repeats, button masks and finger
 * deltas are derived from that record, and ReleaseAll walks it to let go of what is held.
 * BeginFrame should precede a frame's mouse input, because it refreshes the capture flag
 * MouseMotion depends on. Controller input is ignored until ConnectController has succeeded.
 */
#include "tests/support/PlatformInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/SdlInput.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"

namespace testing_support {

namespace {

// The touch device every finger is on, and SDL's mouse (not the touch-made one).
constexpr SDL_TouchID kTouchDevice = 1;
constexpr Uint32 kMouse = 0;

// Rounds to the nearest pixel with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Pixel(float v) { return static_cast<int>(std::lround(v)); }

Sint16 AxisValue(float v) {
    // 0.5 becomes 16384 and -1 becomes -32767. The clamp catches input beyond the range: -1.5
    // would give about -49151, which does not fit 16 bits, and is held at -32768.
    return static_cast<Sint16>(std::clamp(std::lround(v * 32767.f), -32768l, 32767l));
}

Uint32 ButtonMask(const std::set<Uint8>& held) {
    Uint32 mask = 0;
    // SDL_BUTTON(b) is the bit 1 << (b - 1): left (1) and right (3) together give 1 | 4 = 5.
    for (Uint8 b : held) mask |= SDL_BUTTON(b);
    return mask;
}

// SDL's joystick side, started once for the process: the virtual controllers live there.
bool StartControllers() {
    // The static is initialised on the first call alone, so a failed start is remembered as well
    // and not tried again.
    static const bool started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started;
}

// SDL queues its own notices of a virtual device; nobody polls them headless.
void DropSdlQueue() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

}  // namespace

PlatformInput::PlatformInput() {
    const engine::Vector2 size = WindowSize();
    // Floored so that an odd size still gives a whole pixel: 1280 x 721 starts at (640, 360).
    mouse_ = engine::Vector2(std::floor(size.x / 2.f), std::floor(size.y / 2.f));
}

PlatformInput::~PlatformInput() {
    // Has to come before the disconnect: ControllerAxis and ControllerButton return early without
    // a controller, so their release events would not be sent.
    ReleaseAll();
    if (controllerConnected()) DisconnectController();
}

void PlatformInput::ReleaseAll() {
    // Loops over a copy, because KeyUp erases from keys_ and would invalidate the iterator. The
    // other groups below are copied for the same reason or to filter them.
    for (SDL_Scancode key : std::vector<SDL_Scancode>(keys_.begin(), keys_.end())) KeyUp(key);
    for (Uint8 b : std::vector<Uint8>(buttons_.begin(), buttons_.end())) MouseButton(b, false);
    std::vector<int> fingers;
    for (const auto& [id, at] : fingers_) fingers.push_back(id);
    for (int id : fingers) FingerUp(id);
    std::vector<int> axes;
    for (const auto& [axis, value] : axes_)
        if (value != 0.f) axes.push_back(axis);
    for (int axis : axes) ControllerAxis(static_cast<SDL_GameControllerAxis>(axis), 0.f);
    for (int b : std::vector<int>(padButtons_.begin(), padButtons_.end()))
        ControllerButton(static_cast<SDL_GameControllerButton>(b), false);
}

// The capture change is handled before the warp, so a warp asked for together with the unlock
// lands after the recentring and decides the final position. A warp taken while captured is not
// applied.
void PlatformInput::BeginFrame() {
    // The window keeps the capture while it has the focus, which it always has here.
    const bool wanted = engine::Cursor::locked();
    // Acts on a change alone; otherwise the pointer would jump back to the middle in every
    // unlocked frame.
    if (wanted != captured_) {
        captured_ = wanted;
        if (!captured_) {
            // Let go, the pointer is put back in the middle (SDL reports a warp with no movement).
            const engine::Vector2 size = WindowSize();
            Motion(engine::Vector2(std::floor(size.x / 2.f), std::floor(size.y / 2.f)), engine::Vector2(0.f));
        }
    }
    // A move of the pointer the game asks for.
    if (const auto warp = engine::Cursor::TakeWarp(); warp && !captured_) Motion(ToWindow(*warp), engine::Vector2(0.f));
}

// --- Keyboard -------------------------------------------------------------------------------

void PlatformInput::KeyDown(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    // Read before the insert below, which would make every press look like a repeat. A second
    // KeyDown without a KeyUp goes out with repeat 1.
    e.key.repeat = keys_.count(key) ? 1 : 0;
    e.key.keysym.scancode = key;
    keys_.insert(key);
    engine::FeedSdlEvent(e);
}

void PlatformInput::KeyUp(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.scancode = key;
    keys_.erase(key);
    engine::FeedSdlEvent(e);
}

// --- Mouse ----------------------------------------------------------------------------------

void PlatformInput::Motion(engine::Vector2 to, engine::Vector2 rel) {
    // Both arguments are passed by value, so a caller's to - mouse_ is already worked out when
    // mouse_ changes here.
    mouse_ = to;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = kMouse;
    e.motion.state = ButtonMask(buttons_);
    e.motion.x = Pixel(to.x);
    e.motion.y = Pixel(to.y);
    e.motion.xrel = Pixel(rel.x);
    e.motion.yrel = Pixel(rel.y);
    engine::FeedSdlEvent(e);
}

void PlatformInput::MouseMotion(engine::Vector2 rel) {
    // Rounded before use so that the pointer and the event agree: a move of 0.4 would otherwise
    // shift mouse_ while reporting 0.
    rel = engine::Vector2(static_cast<float>(Pixel(rel.x)), static_cast<float>(Pixel(rel.y)));
    const engine::Vector2 size = WindowSize();
    // The last pixel is size - 1. In a window 1280 wide, a move of 30 from x = 1270 stops at 1279;
    // a free mouse then reports 9, a captured one 30.
    const engine::Vector2 to = glm::clamp(mouse_ + rel, engine::Vector2(0.f), size - engine::Vector2(1.f));
    // A captured mouse reports how it moved; a free one how far the pointer went.
    Motion(to, captured_ ? rel : to - mouse_);
}

void PlatformInput::MouseTo(engine::Vector2 windowPixel) {
    const engine::Vector2 size = WindowSize();
    const engine::Vector2 to = glm::clamp(glm::round(windowPixel), engine::Vector2(0.f), size - engine::Vector2(1.f));
    Motion(to, to - mouse_);
}

void PlatformInput::MouseButton(Uint8 button, bool down) {
    // The event is sent even if the button was already in that state; the set just feeds the
    // motion mask, MouseButtonHeld and ReleaseAll.
    if (down) buttons_.insert(button);
    else buttons_.erase(button);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = kMouse;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = Pixel(mouse_.x);
    e.button.y = Pixel(mouse_.y);
    engine::FeedSdlEvent(e);
}

void PlatformInput::Wheel(float steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = kMouse;
    // The whole-step field loses fractions: 0.4 steps give y = 0, and preciseY keeps the 0.4.
    e.wheel.y = Pixel(steps);
    e.wheel.preciseY = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    engine::FeedSdlEvent(e);
}

// --- Touch ----------------------------------------------------------------------------------

void PlatformInput::Finger(Uint32 type, int finger, engine::Vector2 windowPixel) {
    const engine::Vector2 size = WindowSize();
    // Clamped to size rather than size - 1 as for the mouse, because normalised coordinates reach
    // 1 at the far edge.
    const engine::Vector2 at = glm::clamp(windowPixel, engine::Vector2(0.f), size);
    // Read before fingers_ is updated. A new finger has no earlier point and gets a zero delta;
    // one going from x = 320 to 480 in a window 1280 wide reports dx = 160 / 1280 = 0.125.
    const engine::Vector2 before = fingers_.count(finger) ? fingers_[finger] : at;
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / size.x;
    e.tfinger.y = at.y / size.y;
    e.tfinger.dx = (at.x - before.x) / size.x;
    e.tfinger.dy = (at.y - before.y) / size.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
    if (type == SDL_FINGERUP) fingers_.erase(finger);
    else fingers_[finger] = at;
    engine::FeedSdlEvent(e);
}

void PlatformInput::FingerDown(int finger, engine::Vector2 windowPixel) { Finger(SDL_FINGERDOWN, finger, windowPixel); }

void PlatformInput::FingerMove(int finger, engine::Vector2 windowPixel) {
    if (FingerHeld(finger)) Finger(SDL_FINGERMOTION, finger, windowPixel);
}

void PlatformInput::FingerUp(int finger) {
    // Lifts the finger at its last recorded point. The point is copied into the parameter, so
    // Finger can erase the map entry.
    if (auto it = fingers_.find(finger); it != fingers_.end()) Finger(SDL_FINGERUP, finger, it->second);
}

// --- Game controller ------------------------------------------------------------------------

void PlatformInput::ConnectController() {
    if (controllerConnected() || !StartControllers()) return;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return;
    // The device index can shift as devices come and go, so the instance id is what is kept.
    controller_ = SDL_JoystickGetDeviceInstanceID(index);
    DropSdlQueue();
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // SDL puts the device index in the added event, but the instance id in the removed, button and
    // axis events. The two are not interchangeable.
    e.cdevice.which = index;
    engine::FeedSdlEvent(e);
}

void PlatformInput::DisconnectController() {
    if (!controllerConnected()) return;
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = controller_;
    engine::FeedSdlEvent(e);
    // Detaching takes a device index, which may have changed since the connection, so it is looked
    // up again by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == controller_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    DropSdlQueue();
    // Reset after the search that needs it. The axis and button records are dropped without
    // release events, so the next controller starts neutral.
    controller_ = -1;
    axes_.clear();
    padButtons_.clear();
}

void PlatformInput::ControllerButton(SDL_GameControllerButton button, bool down) {
    if (!controllerConnected()) return;
    if (down) padButtons_.insert(button);
    else padButtons_.erase(button);
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = controller_;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    engine::FeedSdlEvent(e);
}

void PlatformInput::ControllerAxis(SDL_GameControllerAxis axis, float value) {
    if (!controllerConnected()) return;
    // Stored as given: after 1.5, controllerAxis returns 1.5 although the event carried 32767.
    axes_[axis] = value;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = controller_;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = AxisValue(value);
    engine::FeedSdlEvent(e);
}

float PlatformInput::controllerAxis(SDL_GameControllerAxis axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.f : it->second;
}

// --- Screen points --------------------------------------------------------------------------

engine::Vector2 PlatformInput::WindowSize() {
    return engine::Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

// The translation counts y up from the bottom pixel row: window row 0 is screen row height - 1.
engine::Vector2 PlatformInput::ToWindow(engine::Vector2 screen) {
    // With a height of 720, screen y = 0 becomes row 719 and y = 719 becomes row 0. ToScreen is
    // the same subtraction, so each undoes the other.
    return engine::Vector2(screen.x, WindowSize().y - 1.f - screen.y);
}

engine::Vector2 PlatformInput::ToScreen(engine::Vector2 windowPixel) {
    return engine::Vector2(windowPixel.x, WindowSize().y - 1.f - windowPixel.y);
}

engine::Vector2 PlatformInput::FingerToWindow(engine::Vector2 screen) {
    // Without the - 1, screen y = 0 lands on the full height, which Finger normalises to exactly
    // 1.
    return engine::Vector2(screen.x, WindowSize().y - screen.y);
}

}  // namespace testing_support
