#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, anchored
// position and size. It sits beside the object's Transform, which still holds the hierarchy,
// rotation and scale; the rectangle writes the Transform's local x and y, and adopts a move
// made through the Transform (SetPosition on a UI object works as expected).
//
// Layout is computed on demand from the parent chain, so a query always sees the current
// sizes. Under an overlay canvas, world space is screen pixels (origin bottom-left, y up).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    /// Marks its Transform as part of the UI.
    void Awake() override;

    /// Lower-left anchor, as a fraction of the parent rectangle.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    /// Upper-right anchor, as a fraction of the parent rectangle.
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    /// Both anchors at once (keeps the anchored position and size delta).
    void SetAnchors(const Vector2& min, const Vector2& max);
    /// The point the rectangle rotates and scales around, as a fraction of its own size.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);

    /// The pivot's offset from the anchor reference point, in parent units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    /// The size beyond the distance between the anchors.
    Vector2 sizeDelta() const;
    void SetSizeDelta(const Vector2& v);
    /// Lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    /// Upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);
    /// Makes the rectangle `size` long along `axis`, anchors unchanged.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in local space (its origin is the pivot).
    Rect rect() const;
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// Corners in world space, same order (screen pixels under an overlay canvas).
    std::array<Vector3, 4> GetWorldCorners() const;
    /// World-space centre of the rectangle.
    Vector3 worldCenter() const;

    /// The rectangle of the parent object, when it has one.
    RectTransform* parentRect() const;
    /// The nearest canvas at or above this object.
    Canvas* canvas() const;
    /// Brings the Transform up to date with the layout now (queries do it themselves).
    void ForceUpdateRectTransforms() const { Sync(); }

private:
    friend class Canvas;
    void Sync() const;
    void MarkPending();
    template <class F>
    void Edit(F change);

    mutable Vector2 anchorMin_{0.5f, 0.5f};
    mutable Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0.f, 0.f};
    mutable Vector2 sizeDelta_{100.f, 100.f};
    mutable Rect rect_{-50.f, -50.f, 100.f, 100.f};
    // The Transform's local x, y as last written or seen; a difference means someone moved it.
    mutable Vector2 referenceLocal_{0.f, 0.f};
    mutable bool pending_ = false;
};

}  // namespace engine
