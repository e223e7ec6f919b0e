/*
 * Turns the current state of the input devices into calls on the current event system, once per
 * OnInput. Pointers go first, mouse then touches, and navigation last, merged from keyboard and
 * gamepad into one direction plus submit and cancel flags. What is kept between frames is whether
 * the mouse has been used, its last position, and the state of the right and middle buttons.
 */
#include "engine/ui/UIInputModule.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/platform/Cursor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIInputModule::OnInput() {
    if (!enabled) return;
    EventSystem* es = EventSystem::current();
    InputSystem* input = InputSystem::TryGet();
    if (!es || !input || !es->isActiveAndEnabled()) return;

    // Pointers.
    Mouse& mouse = input->mouse();
    Vector2 pos = mouse.position().ReadVector2();
    Vector2 scroll = mouse.scroll().ReadVector2();
    const InputControl* buttons[3] = {&mouse.leftButton(), &mouse.rightButton(), &mouse.middleButton()};
    // Until the mouse moves, scrolls or is pressed, no mouse pointer is reported. Once set, the
    // flag stays set.
    if (!mouseSeen_) {
        bool any = pos != lastMouse_ || scroll != Vector2(0.f);
        for (const InputControl* b : buttons) any = any || b->isPressed();
        mouseSeen_ = any;
    }
    // The device position is stored before the captured-mouse override, so the movement test
    // compares real positions only.
    lastMouse_ = pos;
    // A captured mouse only turns the view: it points where the view does, at the middle.
    if (Cursor::locked()) pos = UISystem::Get().screenSize() * 0.5f;
    if (mouseSeen_) {
        // A click whose press and release both came since the last frame (a quick click on a
        // slow frame) is a press and a release here too, not nothing.
        const auto tapped = [](const InputControl& b) { return !b.isPressed() && b.wasPressedThisFrame(); };
        if (tapped(*buttons[0])) es->ProcessPointer(pos, true, kMousePointerId, PointerButton::Left);
        // The left button is sent every frame, pressed or not, so the pointer's position keeps
        // arriving. After a tap this call is the release.
        es->ProcessPointer(pos, buttons[0]->isPressed(), kMousePointerId, PointerButton::Left);
        for (int b = 1; b < 3; ++b) {
            const PointerButton which = b == 1 ? PointerButton::Right : PointerButton::Middle;
            bool down = buttons[b]->isPressed();
            if (tapped(*buttons[b])) es->ProcessPointer(pos, true, kMousePointerId, which);
            // Right and middle are sent only while held, on the frame after being held, or after a
            // tap, so a release arrives once and idle buttons stay silent.
            if (down || mouseButtonDown_[b] || tapped(*buttons[b])) es->ProcessPointer(pos, down, kMousePointerId, which);
            mouseButtonDown_[b] = down;
        }
        if (scroll != Vector2(0.f)) es->ProcessScroll(pos, scroll);
    }
    for (const Touch& t : input->touchscreen().touches()) {
        // A cancelled touch is handled like a lifted finger: first a release, then its pointer id
        // is given up.
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        es->ProcessPointer(t.position, !ended, t.fingerId);
        if (ended) es->ReleasePointer(t.fingerId);
    }

    // Navigation.
    Keyboard& kb = input->keyboard();
    // A key tapped within one frame still counts for that frame.
    bool repressed = false;
    // Besides answering for one control, this records in repressed whether any direction asked
    // about was newly pressed this frame.
    auto down = [&](const InputControl& c) {
        repressed = repressed || c.wasPressedThisFrame();
        return c.isPressed() || c.wasPressedThisFrame();
    };
    Vector2 move(0.f);
    // Opposite keys cancel out: left and right together give -1 + 1 = 0.
    if (down(kb.key(KeyCode::LeftArrow))) move.x -= 1.f;
    if (down(kb.key(KeyCode::RightArrow))) move.x += 1.f;
    if (down(kb.key(KeyCode::UpArrow))) move.y += 1.f;
    if (down(kb.key(KeyCode::DownArrow))) move.y -= 1.f;
    bool submit = kb.key(KeyCode::Return).wasPressedThisFrame() || kb.key(KeyCode::KeypadEnter).wasPressedThisFrame();
    bool cancel = kb.key(KeyCode::Escape).wasPressedThisFrame();
    if (Gamepad* pad = input->gamepad()) {
        Vector2 dpad = pad->dpad().ReadVector2();
        if (down(pad->button(GamepadButton::DpadLeft))) dpad.x = -1.f;
        if (down(pad->button(GamepadButton::DpadRight))) dpad.x = 1.f;
        if (down(pad->button(GamepadButton::DpadUp))) dpad.y = 1.f;
        if (down(pad->button(GamepadButton::DpadDown))) dpad.y = -1.f;
        Vector2 stick = pad->leftStick().ReadVector2();
        // The longer vector wins and the stick takes ties: d-pad (1, 0) beats stick (0.3, 0.4),
        // whose length is 0.5. The result replaces the keyboard's direction only if strictly
        // longer.
        Vector2 m = glm::length(dpad) > glm::length(stick) ? dpad : stick;
        if (glm::length(m) > glm::length(move)) move = m;
        submit = submit || pad->buttonSouth().wasPressedThisFrame();
        cancel = cancel || pad->buttonEast().wasPressedThisFrame();
    }
    es->ProcessNavigation(move, submit, cancel, repressed);
}

}  // namespace engine
