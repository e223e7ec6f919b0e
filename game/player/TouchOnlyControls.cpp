/*
 * Hides the listed controls at the start by alpha alone, so their objects stay active; the first
 * frame that finds a touch sets _touchSeen and shows them, and later frames return at once.
 */
#include "game/player/TouchOnlyControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/CanvasGroup.h"

namespace Player {

void TouchOnlyControls::Start() { Apply(); }

void TouchOnlyControls::Update() {
    if (_touchSeen) return;
    engine::InputSystem* input = engine::InputSystem::TryGet();
    if (!input || input->touchscreen().touches().empty()) return;
    _touchSeen = true;
    Apply();
}

void TouchOnlyControls::Apply() {
    for (const auto& ref : controls)
        if (engine::GameObject* go = ref.get()) go->GetOrAddComponent<engine::CanvasGroup>()->alpha = _touchSeen ? 1.f : 0.f;
}

}  // namespace Player
