#pragma once
// Menus a keyboard or gamepad can use: the controls of a window joined in one line, the first
// selected by the first key or pad press while nothing is, and every slider and scrollbar among
// them changed in an edit mode (Enter or south to enter, the arrows or d-pad to change, Escape,
// east, Enter or south to leave; see SelectableSlider and SelectableScrollbar).
//
//   Scenes::BuildMenu(optionsPanel, {musicSlider, soundSlider, languageButton, closeButton});

#include <vector>

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace Scenes {

/// Which arrows move along a menu's line.
enum class MenuAxis { Vertical, Horizontal };

/// Joins `items` in their order (top to bottom, or left to right): each leads to its
/// neighbours along `axis` and nowhere else; with `wrap` the ends lead to each other. The first
/// item becomes `window`'s first selected item (ModalWindowSelection), and sliders and
/// scrollbars get their edit mode, which restores this navigation when it ends. Empty entries
/// are left out.
void BuildMenu(engine::GameObject* window, const std::vector<engine::Selectable*>& items,
               MenuAxis axis = MenuAxis::Vertical, bool wrap = false);

}  // namespace Scenes
