/*
 * Keeps a trigger registered with the UI system while it is enabled; the contacts themselves are
 * worked out there. Disabling and touch queries use Find and accept null, in which case a query
 * answers false.
 */
#include "engine/ui/UITrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UITrigger::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }
void UITrigger::OnEnable() { UISystem::Get().Register(this); }
void UITrigger::OnDisable() {
    if (auto* s = UISystem::Find()) s->Unregister(this);
}

RectTransform& UITrigger::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

bool UITrigger::IsTouching(const UITrigger& other) const {
    auto* s = UISystem::Find();
    return s && s->AreTouching(*this, other);
}

}  // namespace engine
