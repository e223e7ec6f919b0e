/*
 * Sums the movement of touches that began off the UI until a caller takes it. Update keeps the ids
 * of such fingers in the order they landed and adds their deltas to two running sums. GetMouseX
 * and GetMouseY each hand out one sum and zero it, so a second caller in the same frame gets
 * nothing.
 */
#include "game/player/InputScreen.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Player {

void InputScreen::Awake() { Instance = this; }

void InputScreen::OnDestroy() {
    // A later reader may have taken over Instance, and its registration has to survive this one's
    // destruction.
    if (Instance.get() == this) Instance.reset();
}

void InputScreen::Start() {
    eventSystem = engine::EventSystem::current();
    if (!eventSystem) engine::Debug::LogError("Scene has no Event System!");
}

float InputScreen::GetMouseX() {
    const float v = MouseX;
    MouseX = 0.f;
    return v;
}

float InputScreen::GetMouseY() {
    const float v = MouseY;
    MouseY = 0.f;
    return v;
}

void InputScreen::Update() {
    auto& ids = m_AvailableTouchesId;
    for (const engine::Touch& t : engine::Input::touches()) {
        const std::string id = engine::ToString(t.fingerId);
        auto* es = eventSystem.get();
        // Without an event system the UI test cannot be made, so no finger is admitted.
        if (t.phase == engine::TouchPhase::Began && es && !es->IsPointerOverGameObject(t.fingerId) &&
            static_cast<int>(ids.size()) <= m_TouchLimit)
            ids.push_back(id);
        if (ids.empty()) continue;
        const bool tracked = std::find(ids.begin(), ids.end(), id) != ids.end();
        const bool ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        if (tracked) {
            MouseX += t.deltaPosition.x;
            MouseY += t.deltaPosition.y;
            // The oldest finger goes, whichever tracked finger lifted.
            if (ended) ids.erase(ids.begin());
        } else if (ended) {
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        }
    }
}

}  // namespace Player
