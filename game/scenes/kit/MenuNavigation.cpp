/*
 * Links a window's controls into one line for keyboard and gamepad, and records which is selected
 * first. BuildMenu drops the empty entries, sets explicit navigation on the rest, then gives
 * sliders and scrollbars their edit mode. That order matters, because the edit mode keeps a copy
 * of the navigation to restore later.
 */
#include "game/scenes/kit/MenuNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/hub/SelectableSlider.h"

namespace Scenes {

namespace {

// The edit mode saves the navigation it restores; one that already woke saved the old one.
template <class Edit>
void GiveEditMode(engine::Selectable& item) {
    engine::GameObject& go = item.gameObject();
    if (auto* edit = go.GetComponent<Edit>()) {
        if (!edit->isEditing) edit->originalNavigation = item.navigation();
        return;
    }
    go.AddComponent<Edit>();
}

}  // namespace

void BuildMenu(engine::GameObject* window, const std::vector<engine::Selectable*>& items, MenuAxis axis, bool wrap) {
    std::vector<engine::Selectable*> line;
    // Empty entries go before linking, so {a, null, b} joins a straight to b.
    for (engine::Selectable* s : items)
        if (s) line.push_back(s);
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        // With three items and wrap, the first is preceded by the third and the third followed by
        // the first. A lone item is not linked to itself, hence n > 1.
        engine::Selectable* before = i > 0 ? line[i - 1] : (wrap && n > 1 ? line[n - 1] : nullptr);
        engine::Selectable* after = i + 1 < n ? line[i + 1] : (wrap && n > 1 ? line[0] : nullptr);
        engine::Navigation nav;
        nav.mode = engine::NavigationMode::Explicit;
        if (axis == MenuAxis::Vertical) {
            nav.selectOnUp = before;
            nav.selectOnDown = after;
        } else {
            nav.selectOnLeft = before;
            nav.selectOnRight = after;
        }
        line[i]->SetNavigation(nav);
    }
    // After the navigation is set, so that an edit mode waking now saves this one.
    for (engine::Selectable* s : line) {
        if (dynamic_cast<engine::Slider*>(s)) GiveEditMode<SelectableSlider>(*s);
        else if (dynamic_cast<engine::Scrollbar*>(s)) GiveEditMode<SelectableScrollbar>(*s);
    }
    if (!window || line.empty()) return;
    auto* first = window->GetComponent<Utils::ModalWindowSelection>();
    // A component already on the window is reused, so building the menu again just replaces its
    // first item.
    if (!first) first = window->AddComponent<Utils::ModalWindowSelection>();
    first->firstItem = &line.front()->gameObject();
}

}  // namespace Scenes
