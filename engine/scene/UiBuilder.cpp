#include "engine/scene/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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

UiBuilder& UiBuilder::At(const Vector2& position, const Vector2& size) {
    rect_->SetSizeDelta(size);
    rect_->SetAnchoredPosition(position);
    return *this;
}

UiBuilder& UiBuilder::Fill(float inset) {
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
    if (auto* image = object_.go()->GetComponent<engine::Image>()) button->targetGraphic = image;
    return button;
}

}  // namespace engine
