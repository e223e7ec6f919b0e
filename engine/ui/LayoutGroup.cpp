/*
 * Gives the concrete layout groups their shared steps: choosing the children that take part,
 * turning the alignment into fractions, and placing a child. Derived groups work in coordinates
 * that start at the top-left with y growing down, and Place alone converts these to anchors, pivot
 * and the upward y axis.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

RectTransform& LayoutGroup::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        // Tests the child's own flag, not its ancestors', so a group under a hidden parent still
        // measures its children.
        if (!g.activeSelf()) continue;
        if (auto* rt = g.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignX() const {
    switch (childAlignment) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.f;
        default: return 0.f;
    }
}

float LayoutGroup::AlignY() const {
    switch (childAlignment) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.f;
        default: return 0.f;
    }
}

// Pins both anchors to one corner, so that sizeDelta is the child's full size. Values that already
// match are not written again.
void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) const {
    Vector2 corner(0.f, 1.f);
    if (child.anchorMin() != corner || child.anchorMax() != corner) child.SetAnchors(corner, corner);
    Vector2 size(w, h);
    if (child.sizeDelta() != size) child.SetSizeDelta(size);
    // Anchors at our top-left corner: x grows right, y grows down from there.
    Vector2 p = child.pivot();
    // The anchored position is that of the pivot: a 100 x 40 child with a centred pivot placed at
    // (10, 20) gets (60, -40).
    Vector2 pos(x + p.x * w, -(y + (1.f - p.y) * h));
    if (child.anchoredPosition() != pos) child.SetAnchoredPosition(pos);
}

}  // namespace engine
