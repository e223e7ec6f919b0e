#pragma once
// The authoring vocabulary of UI elements: an object with a rect, and on it a label, an image
// or a button.
//
//   auto* title = engine::MakeUi("Title", panel).Anchor(engine::AnchorPreset::TopLeft, {20, -14}, {430, 50})
//                     .AddLabel("Render check", 40.f);

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Button;
class Image;
class Label;
class RectTransform;

/// Where an element sits in its parent: at one of nine points of the parent's rectangle (the
/// element's own point of the same name is put there), or along one of its edges, stretched to
/// the edge's length.
enum class AnchorPreset {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
    StretchTop, StretchBottom, StretchLeft, StretchRight
};

/// Sets the anchors and pivot of `preset`, then `offset` from the anchor point and `size` (along
/// a stretched edge, the length beyond the edge's: -20 leaves 10 free at each end).
void Anchor(RectTransform& rect, AnchorPreset preset, const Vector2& offset, const Vector2& size);
/// The same with the pivot given, for an element placed by another of its points (its centre).
void Anchor(RectTransform& rect, AnchorPreset preset, const Vector2& pivot, const Vector2& offset, const Vector2& size);

class UiBuilder {
public:
    UiBuilder(const std::string& name, Transform* parent);

    /// Anchors, pivot, anchored position and size delta in one go.
    UiBuilder& Rect(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot, const Vector2& position,
                    const Vector2& size);
    /// Placed by a preset: see engine::Anchor.
    UiBuilder& Anchor(AnchorPreset preset, const Vector2& offset, const Vector2& size);
    UiBuilder& Anchor(AnchorPreset preset, const Vector2& pivot, const Vector2& offset, const Vector2& size);
    /// Anchored position and size delta, keeping the anchors and pivot.
    UiBuilder& At(const Vector2& position, const Vector2& size);
    /// Stretches over the parent, inset by `inset` on every side.
    UiBuilder& Fill(float inset = 0.f);
    UiBuilder& Active(bool on);

    /// A label showing `text` (rich text allowed); returns it.
    Label* AddLabel(std::string_view text, float fontSize = 36.f, TextAnchor alignment = TextAnchor::UpperLeft);
    /// An image of `color` (and `sprite` when given); returns it.
    Image* AddImage(const Color& color = Color::white(), const std::string& sprite = {});
    /// A button; an image made before it on this object becomes its target graphic.
    Button* AddButton();

    /// Adds any other component and returns it.
    template <class T>
    T* Add() { return object_.Add<T>(); }

    ObjectBuilder& object() { return object_; }
    GameObject* go() const { return object_.go(); }
    Transform& transform() const { return object_.transform(); }
    RectTransform* rect() const { return rect_; }
    operator GameObject*() const { return object_.go(); }

private:
    ObjectBuilder object_;
    RectTransform* rect_;
};

inline UiBuilder MakeUi(const std::string& name, Transform* parent) { return UiBuilder(name, parent); }
inline UiBuilder MakeUi(const std::string& name, GameObject* parent) {
    return UiBuilder(name, parent ? &parent->transform() : nullptr);
}

}  // namespace engine
