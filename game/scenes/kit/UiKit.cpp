/*
 * Ready-made UI parts: localized labels, captioned buttons, a modal panel and a scrolling list.
 * The text helpers build on each other, from a label that follows the locale up to a button with a
 * caption, and BuildPanel uses them for its title and close button. The panel and list builders
 * return the parts they made, so the caller can fill or wire them further.
 */
#include "game/scenes/kit/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/SelectableScrollbar.h"

namespace Scenes {

using engine::AnchorPreset;
using engine::MakeUi;

engine::LocalizeStringEvent* FollowLocale(engine::Label* label) {
    if (!label) return nullptr;
    auto* loc = label->gameObject().AddComponent<engine::LocalizeStringEvent>();
    // The handler holds a Ref instead of a bare pointer, so an update that arrives after the label
    // is destroyed does nothing.
    loc->OnUpdateString.Add([ref = engine::Ref<engine::Label>(label)](const std::string& s) {
        if (auto* l = ref.get()) l->SetText(s);
    });
    return loc;
}

engine::LocalizeStringEvent* LocalizedText(engine::UiBuilder ui, const TextLook& look) {
    // The label starts empty; its text arrives through the locale event once a string reference is
    // set.
    engine::Label* label = ui.AddLabel("", look.size, look.anchor);
    label->color = look.color;
    return FollowLocale(label);
}

engine::Label* LocalizedLabel(engine::UiBuilder ui, engine::LocalizedString text, const TextLook& look) {
    engine::LocalizeStringEvent* loc = LocalizedText(ui, look);
    // The text is set only after the label has subscribed, so an update raised by this call
    // reaches it.
    loc->SetStringReference(std::move(text));
    return ui.go()->GetComponent<engine::Label>();
}

engine::Label* Caption(engine::Component* on, engine::LocalizedString text, const CaptionLook& look) {
    if (!on) return nullptr;
    engine::Label* label =
        LocalizedLabel(MakeUi(look.name, &on->transform()).Fill(look.inset), std::move(text), look.text);
    // The control under it takes the pointer.
    label->raycastTarget = false;
    return label;
}

engine::Button* CaptionedButton(engine::UiBuilder ui, const engine::Color& background, engine::LocalizedString text,
                                const CaptionLook& look) {
    ui.AddImage(background);
    engine::Button* button = ui.AddButton();
    Caption(&ui.transform(), std::move(text), look);
    return button;
}

void Place(engine::Component* element, AnchorPreset preset, const engine::Vector2& offset, const engine::Vector2& size) {
    if (!element) return;
    // An element without a RectTransform is given one, so a plain component can be placed too.
    engine::Anchor(*element->gameObject().GetOrAddComponent<engine::RectTransform>(), preset, offset, size);
}

// Here the pivot comes before the offset. All three are Vector2, so the compiler won't notice if
// they are swapped.
void Place(engine::Component* element, AnchorPreset preset, const engine::Vector2& pivot, const engine::Vector2& offset,
           const engine::Vector2& size) {
    if (!element) return;
    engine::Anchor(*element->gameObject().GetOrAddComponent<engine::RectTransform>(), preset, pivot, offset, size);
}

Panel BuildPanel(engine::Transform* parent, const std::string& name, engine::LocalizedString title,
                 engine::LocalizedString close, const std::function<void(engine::GameObject* card)>& content,
                 const PanelLook& look) {
    Panel p;
    auto root = MakeUi(name, parent).Fill();
    root.AddImage(look.cover);
    auto card = MakeUi("Card", root.go()).Anchor(AnchorPreset::Center, {0.f, 0.f}, look.cardSize);
    card.AddImage(look.card);
    // On a stretched anchor the width is relative to the parent: -20 makes the title 20 narrower
    // than the card. The negative y moves it down from the top edge.
    p.title = LocalizedLabel(
        MakeUi("Title", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -look.titleTop}, {-20.f, look.titleHeight}),
        std::move(title), look.title);
    // Called between the title and the close button, so what it adds sits between them in the
    // card's child order. It may be empty, which leaves a panel with just those two.
    if (content) content(card.go());
    auto closeUi = MakeUi(look.closeName, card.go()).Anchor(AnchorPreset::Bottom, {0.f, 16.f}, look.closeSize);
    p.close = CaptionedButton(closeUi, look.closeColor, std::move(close), look.closeCaption);
    // The close button is the first item selected. A later BuildMenu on this root finds the same
    // component and puts its own first item there.
    root.Add<Utils::ModalWindowSelection>()->firstItem = closeUi.go();
    p.root = root.go();
    p.card = card.go();
    return p;
}

ListView BuildListView(engine::UiBuilder view, const ListLook& look) {
    ListView l;
    // The viewport fills the view less the scrollbar and the gap: a bar of 20 and a gap of 4 leave
    // it 24 narrower. The pivot is at the top left, so the space opens on the right, where the bar
    // goes.
    auto viewport = MakeUi("Viewport", view.go())
                        .Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {-look.scrollbarWidth - look.gap, 0.f});
    // Fully transparent, so it isn't seen, but it gives the viewport a surface for the pointer
    // between the rows.
    viewport.AddImage(engine::Color(1.f, 1.f, 1.f, 0.f));
    viewport.Add<engine::RectMask2D>();
    // The content starts with no height. The layout group stacks the rows and the fitter then sets
    // the height they need, so rows can be added later without resizing it by hand.
    auto content = MakeUi("Content", viewport.go()).Anchor(AnchorPreset::StretchTop, {0.f, 0.f}, {0.f, 0.f});
    auto* stack = content.Add<engine::VerticalLayoutGroup>();
    stack->childControlWidth = true;
    stack->childForceExpandHeight = false;
    content.Add<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;

    auto track = MakeUi("Scrollbar", view.go()).Anchor(AnchorPreset::StretchRight, {0.f, 0.f}, {look.scrollbarWidth, 0.f});
    track.AddImage(look.track);
    auto handle = MakeUi("Handle", track.go()).Fill(look.handleInset);
    handle.AddImage(look.handle);
    auto* bar = track.Add<engine::Scrollbar>();
    bar->handleRect = handle.rect();
    bar->direction = engine::SliderDirection::BottomToTop;
    // The edit mode sits on the same object as the scrollbar, so BuildMenu finds it there and
    // doesn't add a second one.
    l.editableScrollbar = track.Add<SelectableScrollbar>();
    // The scroll view goes on the caller's own object and comes last, when the content, viewport
    // and bar it refers to all exist.
    auto* scroll = view.Add<engine::ScrollRect>();
    scroll->content = content.rect();
    scroll->viewport = viewport.rect();
    scroll->horizontal = false;
    scroll->verticalScrollbar = bar;
    scroll->scrollSensitivity = look.scrollSensitivity;

    l.root = view.go();
    l.viewport = viewport.rect();
    l.content = content.go();
    l.scrollbar = bar;
    l.scroll = scroll;
    return l;
}

}  // namespace Scenes
