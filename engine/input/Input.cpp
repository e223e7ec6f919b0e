/*
 * Answers polling calls by asking the input system's keyboard, mouse, gamepad and touchscreen at
 * the moment of the call. It keeps no state of its own, so two calls agree as long as the devices
 * have not been updated between them. Named axes and buttons merge keyboard or mouse with the
 * gamepad if there is one, and unknown names log an error and read as rest.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace engine {
namespace {

// Gives null for a number other than 0, 1 or 2, which the mouse button reads below take as not
// pressed.
const InputControl* MouseControl(int button) {
    Mouse& m = InputSystem::Get().mouse();
    switch (button) {
        case 0: return &m.leftButton();
        case 1: return &m.rightButton();
        case 2: return &m.middleButton();
        default: return nullptr;
    }
}

// Two keys for one side count once and opposite sides cancel: A with LeftArrow gives -1, A with D
// gives 0.
float Keys(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const Keyboard& k = InputSystem::Get().keyboard();
    const float pos = (k.key(posA).isPressed() || k.key(posB).isPressed()) ? 1.f : 0.f;
    const float neg = (k.key(negA).isPressed() || k.key(negB).isPressed()) ? 1.f : 0.f;
    return pos - neg;
}

// A tie goes to the first argument, which is the keys' value in the axis reads. Keys at -1 beat a
// stick at 0.4, and with no key down the stick's 0.4 is used.
float Further(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

enum class Read { Held, Down, Up };

bool JumpButton(Read r) {
    InputSystem& sys = InputSystem::Get();
    // The second slot is null when no gamepad is connected, hence the check in the loop.
    const InputControl* controls[] = {&sys.keyboard().key(KeyCode::Space),
                                      sys.gamepad() ? &sys.gamepad()->buttonSouth() : nullptr};
    // One matching control is enough, so a press of the south button counts as Down even while
    // Space is already held.
    for (const InputControl* c : controls) {
        if (!c) continue;
        if (r == Read::Held && c->isPressed()) return true;
        if (r == Read::Down && c->wasPressedThisFrame()) return true;
        if (r == Read::Up && c->wasReleasedThisFrame()) return true;
    }
    return false;
}

bool Button(std::string_view name, Read r) {
    if (name == "Jump") return JumpButton(r);
    Debug::LogError("Input Button " + std::string(name) + " is not setup.");
    return false;
}

}  // namespace

// KeyCode::None is turned away first, so the keyboard is never asked for it.
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && InputSystem::Get().keyboard().key(key).isPressed(); }

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && InputSystem::Get().keyboard().key(key).wasPressedThisFrame();
}

bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && InputSystem::Get().keyboard().key(key).wasReleasedThisFrame();
}

bool Input::anyKey() {
    InputSystem& sys = InputSystem::Get();
    if (sys.keyboard().anyKey().isPressed()) return true;
    // MouseControl is never null for these three numbers, so the result is used without a check.
    for (int b = 0; b < 3; ++b)
        if (MouseControl(b)->isPressed()) return true;
    return false;
}

bool Input::anyKeyDown() {
    InputSystem& sys = InputSystem::Get();
    // Filtered by device kind, so a gamepad press does not count as a key.
    for (const InputControl* c : sys.buttonsPressedThisFrame())
        if (c->device().kind() == DeviceKind::Keyboard || c->device().kind() == DeviceKind::Mouse) return true;
    return false;
}

bool Input::GetMouseButton(int button) {
    const InputControl* c = MouseControl(button);
    return c && c->isPressed();
}

bool Input::GetMouseButtonDown(int button) {
    const InputControl* c = MouseControl(button);
    return c && c->wasPressedThisFrame();
}

bool Input::GetMouseButtonUp(int button) {
    const InputControl* c = MouseControl(button);
    return c && c->wasReleasedThisFrame();
}

Vector3 Input::mousePosition() {
    const Vector2 p = InputSystem::Get().mouse().position().ReadVector2();
    return {p.x, p.y, 0.f};
}

Vector2 Input::mouseScrollDelta() { return InputSystem::Get().mouse().scroll().ReadVector2(); }

float Input::GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }

float Input::GetAxisRaw(std::string_view axisName) {
    InputSystem& sys = InputSystem::Get();
    const Gamepad* pad = sys.gamepad();
    if (axisName == "Mouse X" || axisName == "Mouse Y") {
        const int i = axisName == "Mouse X" ? 0 : 1;
        // The mouse delta is already an amount for this frame, so it is not multiplied by time.
        float v = sys.mouse().delta().ReadVector2()[i] * sys.settings().mouseAxisScale;
        // The stick gives a rate, so frame time turns it into an amount: half tilt at a speed of
        // 10 over 0.02 s adds 0.1. Unscaled time keeps this independent of the game's time scale.
        if (pad) v += pad->rightStick().ReadVector2()[i] * sys.settings().gamepadAxisSpeed * Time::unscaledDeltaTime;
        return v;
    }
    if (axisName == "Horizontal") {
        const float keys = Keys(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
        return Further(keys, pad ? pad->leftStick().ReadVector2().x : 0.f);
    }
    if (axisName == "Vertical") {
        const float keys = Keys(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
        return Further(keys, pad ? pad->leftStick().ReadVector2().y : 0.f);
    }
    Debug::LogError("Input Axis " + std::string(axisName) + " is not setup.");
    return 0.f;
}

bool Input::GetButton(std::string_view buttonName) { return Button(buttonName, Read::Held); }
bool Input::GetButtonDown(std::string_view buttonName) { return Button(buttonName, Read::Down); }
bool Input::GetButtonUp(std::string_view buttonName) { return Button(buttonName, Read::Up); }

int Input::touchCount() { return static_cast<int>(InputSystem::Get().touchscreen().touches().size()); }

Touch Input::GetTouch(int index) {
    // Held by reference, so only the one requested touch is copied on return.
    const auto& t = InputSystem::Get().touchscreen().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Index out of bounds: touch " + std::to_string(index));
        return Touch{};
    }
    return t[index];
}

// The caller gets its own copy of the list, which later input does not change.
std::vector<Touch> Input::touches() { return InputSystem::Get().touchscreen().touches(); }

}  // namespace engine
