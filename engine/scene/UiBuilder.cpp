/*
 * Creates UI objects with a RectTransform and places them by anchors, pivot, anchored position and
 * size delta. A preset is first looked up as anchors and a pivot, which the free Anchor functions
 * then write to the rect together with the caller's offset and size; the builder's own Anchor
 * calls forward to them. The Add calls put a label, image or button on the same object and return
 * that component, which ends the chain.
 */
#include "engine/scene/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Anchors are fractions of the parent's rectangle and the pivot a fraction of the element's own,
// with {0, 0} at the lower left and {1, 1} at the upper right.
struct Preset {
    Vector2 anchorMin, anchorMax, pivot;
};

Preset PresetOf(AnchorPreset preset) {
    switch (preset) {
        // For the nine point presets both anchors and the pivot are the same point, so the size
        // passed in is the drawn size.
        case AnchorPreset::TopLeft: return {{0, 1}, {0, 1}, {0, 1}};
        case AnchorPreset::Top: return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
        case AnchorPreset::TopRight: return {{1, 1}, {1, 1}, {1, 1}};
        case AnchorPreset::Left: return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
        case AnchorPreset::Center: return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        case AnchorPreset::Right: return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
        case AnchorPreset::BottomLeft: return {{0, 0}, {0, 0}, {0, 0}};
        case AnchorPreset::Bottom: return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
        case AnchorPreset::BottomRight: return {{1, 0}, {1, 0}, {1, 0}};
        // For the stretch presets the anchors differ along one axis. On that axis the size is
        // added to the parent's length: -20 in a parent 400 wide draws 380.
        case AnchorPreset::StretchTop: return {{0, 1}, {1, 1}, {0.5f, 1}};
        case AnchorPreset::StretchBottom: return {{0, 0}, {1, 0}, {0.5f, 0}};
        case AnchorPreset::StretchLeft: return {{0, 0}, {0, 1}, {0, 0.5f}};
        case AnchorPreset::StretchRight: return {{1, 0}, {1, 1}, {1, 0.5f}};
    }
    // Reached only by a value outside the enum, which is then treated as Center.
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

}  // namespace

void Anchor(RectTransform& rect, AnchorPreset preset, const Vector2& offset, const Vector2& size) {
    Anchor(rect, preset, PresetOf(preset).pivot, offset, size);
}

// Takes only the anchors from the preset; the caller's pivot replaces the preset's, which changes
// the point of the element that the offset moves.
void Anchor(RectTransform& rect, AnchorPreset preset, const Vector2& pivot, const Vector2& offset, const Vector2& size) {
    const Preset p = PresetOf(preset);
    rect.SetAnchors(p.anchorMin, p.anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
}

// rect_ is read from object_, so object_ must stay declared before it in the class: members are
// initialised in declaration order.
UiBuilder::UiBuilder(const std::string& name, Transform* parent)
    : object_(name, parent), rect_(object_.go()->GetOrAddComponent<RectTransform>()) {}

UiBuilder& UiBuilder::Rect(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                           const Vector2& position, const Vector2& size) {
    rect_->SetAnchors(anchorMin, anchorMax);
    rect_->SetPivot(pivot);
    rect_->SetAnchoredPosition(position);
    rect_->SetSizeDelta(size);
    return *this;
}

UiBuilder& UiBuilder::Anchor(AnchorPreset preset, const Vector2& offset, const Vector2& size) {
    // The engine:: prefix is needed because the member functions named Anchor hide the free ones
    // here.
    engine::Anchor(*rect_, preset, offset, size);
    return *this;
}

UiBuilder& UiBuilder::Anchor(AnchorPreset preset, const Vector2& pivot, const Vector2& offset, const Vector2& size) {
    engine::Anchor(*rect_, preset, pivot, offset, size);
    return *this;
}

UiBuilder& UiBuilder::At(const Vector2& position, const Vector2& size) {
    rect_->SetSizeDelta(size);
    rect_->SetAnchoredPosition(position);
    return *this;
}

UiBuilder& UiBuilder::Fill(float inset) {
    // The size delta covers both sides, so it is twice the inset: 10 gives -20, and the centred
    // pivot leaves 10 free at each side.
    return Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.f * inset, -2.f * inset});
}

UiBuilder& UiBuilder::Active(bool on) {
    object_.Active(on);
    return *this;
}

Label* UiBuilder::AddLabel(std::string_view text, float fontSize, TextAnchor alignment) {
    auto* label = object_.Add<engine::Label>();
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->SetText(text);
    return label;
}

Image* UiBuilder::AddImage(const Color& color, const std::string& sprite) {
    auto* image = object_.Add<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

Button* UiBuilder::AddButton() {
    auto* button = object_.Add<engine::Button>();
    // Only an image already on the object is picked up; one added later has to be assigned by
    // hand.
    if (auto* image = object_.go()->GetComponent<engine::Image>()) button->targetGraphic = image;
    return button;
}

}  // namespace engine
