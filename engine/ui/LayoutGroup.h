#pragma once
// Base of the layout groups, which place their active children in a row, a column or a grid
// with padding and an alignment. The UI system lays everything out before drawing;
// LayoutRebuilder does it on demand.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UITypes.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    /// Space kept free inside the edges.
    RectOffset padding;
    /// Where the children sit when they need less space than there is.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Awake() override;
    /// Places the children now.
    virtual void SetLayout() = 0;
    /// The size the children need, padding included.
    virtual Vector2 PreferredSize() const = 0;

    RectTransform& rectTransform() const;

protected:
    /// The children that take part: active, with a rectangle.
    std::vector<RectTransform*> Children() const;
    /// Puts a child at (x, y) from the top-left inside this rectangle, with the given size.
    void Place(RectTransform& child, float x, float y, float w, float h) const;
    /// 0, 0.5 or 1 along an axis for the alignment (x: left..right, y: top..bottom).
    float AlignX() const;
    float AlignY() const;
};

}  // namespace engine
