#pragma once
// The UI every scene is authored with, over engine::UiBuilder: labels in the player's language,
// captioned buttons, panels with a title and a close control, scrolling lists, and HUD elements
// placed by an anchor preset. Menu navigation is in MenuNavigation.h.
//
//   auto panel = Scenes::BuildPanel(hudRoot, "SuddenRulePanel", {"SuddenRules", "NewRuleTitle"},
//                                   {"SuddenRules", "NewRuleClose"}, [](engine::GameObject* card) {
//       Scenes::LocalizedLabel(MakeUi("Hint", card).Fill(60.f), {"SuddenRules", "Hint"}, {.size = 22.f});
//   });

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/locale/LocalizedString.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/UITypes.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Label;
class LocalizeStringEvent;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Transform;
}  // namespace engine
class SelectableScrollbar;

namespace Scenes {

/// How a label's text looks.
struct TextLook {
    float size = 24.f;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
    engine::Color color = engine::Color::white();
};

/// A label on `ui` that shows the entry `text` in the selected language and follows a change of
/// language.
engine::Label* LocalizedLabel(engine::UiBuilder ui, engine::LocalizedString text, const TextLook& look = {});
/// A label on `ui` that shows whichever entry the returned event is given later (a page's route
/// name, the rule being announced).
engine::LocalizeStringEvent* LocalizedText(engine::UiBuilder ui, const TextLook& look = {});
/// Makes `label`, made elsewhere, show the entry its returned event is given.
engine::LocalizeStringEvent* FollowLocale(engine::Label* label);

/// A caption over a control: a child filling it, inset on every side, that takes no pointer.
struct CaptionLook {
    TextLook text;
    float inset = 4.f;
    std::string name = "Caption";
};

/// Puts the caption `text` on the object of `on` (a control, or its transform); nothing without one.
engine::Label* Caption(engine::Component* on, engine::LocalizedString text, const CaptionLook& look = {});
/// A button on `ui`: its background image of `background`, which it tints, and the caption.
engine::Button* CaptionedButton(engine::UiBuilder ui, const engine::Color& background, engine::LocalizedString text,
                                const CaptionLook& look = {});

/// Places an element made elsewhere (a piece's label) by an anchor preset; nothing without one.
void Place(engine::Component* element, engine::AnchorPreset preset, const engine::Vector2& offset,
           const engine::Vector2& size);
void Place(engine::Component* element, engine::AnchorPreset preset, const engine::Vector2& pivot,
           const engine::Vector2& offset, const engine::Vector2& size);

/// The look of a panel: a cover over its parent, the card in the middle, the title across the
/// card's top and the close control at its foot.
struct PanelLook {
    engine::Color cover{0.f, 0.f, 0.f, 0.55f};
    engine::Vector2 cardSize{560.f, 340.f};
    engine::Color card{0.96f, 0.94f, 0.88f, 1.f};
    /// The title's distance from the card's top, its height and look.
    float titleTop = 14.f;
    float titleHeight = 44.f;
    TextLook title{34.f, engine::TextAnchor::MiddleCenter, engine::Color(0.15f, 0.13f, 0.12f, 1.f)};
    /// The close control's name, size, colour and caption, 16 above the card's foot.
    std::string closeName = "CloseButton";
    engine::Vector2 closeSize{200.f, 50.f};
    engine::Color closeColor{0.25f, 0.55f, 0.3f, 1.f};
    CaptionLook closeCaption{{26.f}, 0.f, "Text"};
};

/// A modal panel; keys and pads reach its close control through the selection.
struct Panel {
    /// The cover, the object shown and hidden.
    engine::GameObject* root = nullptr;
    /// Where the panel's own content goes.
    engine::GameObject* card = nullptr;
    engine::Label* title = nullptr;
    engine::Button* close = nullptr;
};

/// Builds a panel named `name` over `parent`, shown: the title, then what `content` puts on the
/// card, then the close control over it; the caller wires the close control.
Panel BuildPanel(engine::Transform* parent, const std::string& name, engine::LocalizedString title,
                 engine::LocalizedString close, const std::function<void(engine::GameObject* card)>& content,
                 const PanelLook& look = {});

/// The look of a scrolling list.
struct ListLook {
    float scrollbarWidth = 18.f;
    /// Between the list and its scrollbar.
    float gap = 6.f;
    engine::Color track{0.84f, 0.79f, 0.7f, 1.f};
    engine::Color handle{0.64f, 0.55f, 0.45f, 1.f};
    float handleInset = 3.f;
    float scrollSensitivity = 30.f;
};

/// A vertical list: a clipped viewport whose content stacks its children from the top and grows
/// with them, and a scrollbar at the right that keys and pads can enter (SelectableScrollbar).
struct ListView {
    engine::GameObject* root = nullptr;
    engine::RectTransform* viewport = nullptr;
    /// Where the rows go.
    engine::GameObject* content = nullptr;
    engine::Scrollbar* scrollbar = nullptr;
    SelectableScrollbar* editableScrollbar = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

/// Makes `view` (already placed) a list view.
ListView BuildListView(engine::UiBuilder view, const ListLook& look = {});

}  // namespace Scenes
