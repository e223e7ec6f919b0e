/*
 * Each frame Update derives the scroll range from the two heights, then feeds wheel, stick and
 * arrow keys into Scroll, which moves the content and clamps it. A larger y shows content further
 * down, so each input is negated: up brings y back towards 0. Frame time is unscaled, so scrolling
 * works while the game is paused.
 */
#include "game/hub/WorldCanvasScrollHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/ui/RectTransformUtility.h"

namespace Utils {

using namespace engine;

void WorldCanvasScrollHandler::Awake() { uiCamera = Ref<Camera>(Camera::main()); }

Vector2 WorldCanvasScrollHandler::ClampPosition(float x, float y) const {
    // std::clamp needs its upper bound to be no lower than its lower one; the inner max ensures
    // that even if the fields are set the wrong way round.
    return {x, std::clamp(y, contentMinY, std::max(contentMinY, contentMaxY))};
}

void WorldCanvasScrollHandler::Scroll(float amount) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    c->SetAnchoredPosition(ClampPosition(p.x, p.y + amount));
}

bool WorldCanvasScrollHandler::PointerOverViewport() const {
    InputSystem* in = InputSystem::TryGet();
    RectTransform* v = viewport.get();
    if (!in || !v) return false;
    Vector2 pointer = in->mouse().position().ReadVector2();
    return RectTransformUtility::RectangleContainsScreenPoint(*v, pointer, uiCamera.get());
}

void WorldCanvasScrollHandler::Update() {
    RectTransform* c = content.get();
    RectTransform* v = viewport.get();
    if (!c || !v) return;
    contentMinY = 0.f;
    // Content 500 high in a viewport of 300 gives a range of 0 to 200. Content that fits gives 0
    // and cannot move.
    contentMaxY = std::max(0.f, c->rect().height - v->rect().height);
    InputSystem* in = InputSystem::TryGet();
    if (!in) return;
    const float dt = Time::unscaledDeltaTime;

    float wheel = in->mouse().scroll().ReadVector2().y;
    if (std::fabs(wheel) > 0.01f && PointerOverViewport()) Scroll(-wheel * scrollSpeed * dt);

    if (Gamepad* pad = in->gamepad()) {
        float stick = pad->rightStick().ReadVector2().y;
        // The stick needs no pointer over the list. At -1, with speed 25 and a frame of 0.02 s, y
        // grows by 0.5.
        if (std::fabs(stick) > 0.1f) Scroll(-stick * gamepadScrollSpeed * dt);
    }

    float keys = 0.f;
    // Up wins when both arrows are held.
    if (in->keyboard().key(KeyCode::UpArrow).isPressed()) keys = 1.f;
    else if (in->keyboard().key(KeyCode::DownArrow).isPressed()) keys = -1.f;
    if (keys != 0.f && PointerOverViewport()) Scroll(-keys * keyboardScrollSpeed * dt);
}

}  // namespace Utils
