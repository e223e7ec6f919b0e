/*
 * Casts the pointer position through the current event system on a left click and logs the name of
 * each object hit; without a click or an event system the frame does nothing.
 */
#include "game/player/UIInteractionChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Player {

void UIInteractionChecker::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    auto* es = engine::EventSystem::current();
    if (!es) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    for (const engine::RaycastResult& hit : es->RaycastAll(engine::Vector2(p.x, p.y)))
        if (auto* go = hit.gameObject.get()) engine::Debug::Log("User is interacting with UI: " + go->name());
}

}  // namespace Player
