#pragma once
// A viewport onto larger content, moved by dragging, by the wheel, by linked scrollbars or
// by setting the normalised position (0 = left/bottom, 1 = right/top of the content).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UITypes.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    /// The moving content (a child of the viewport).
    Ref<RectTransform> content;
    /// The visible window; this object's rectangle when empty.
    Ref<RectTransform> viewport;
    /// Which axes move.
    bool horizontal = true;
    bool vertical = true;
    /// Whether the content is held inside the viewport.
    ScrollMovementType movementType = ScrollMovementType::Clamped;
    /// UI units per wheel step.
    float scrollSensitivity = 1.f;
    /// Scrollbars that show and set the position.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    /// The viewport in use.
    RectTransform* viewRect() const;
    /// The content's box in the viewport's local space.
    Rect ContentBounds() const;
    /// Brings the scrollbars and the clamp up to date now.
    void Refresh();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    void SetNormalized(int axis, float v);
    float GetNormalized(int axis) const;
    /// Moves the content by `delta` in viewport units (clamped when asked).
    void MoveContent(Vector2 delta);
    Vector2 ClampDelta(Vector2 delta) const;
    void UpdateScrollbars();
    void HookScrollbars();
    void OnHorizontalBar(float v);
    void OnVerticalBar(float v);
    bool PointerInView(const PointerEventData& e, Vector2& local) const;

    bool dragging_ = false;
    Vector2 pointerStart_{0.f};
    Vector2 contentStart_{0.f};
    bool updatingBars_ = false;
    Vector2 lastPosition_{-1.f};
    Event<float>::Token hToken_ = 0, vToken_ = 0;
    Ref<Scrollbar> hooked_[2];
};

}  // namespace engine
