/*
 * Writes the layout group's preferred size to the rect on each axis set to fit, leaving an axis
 * that already matches untouched.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* group = gameObject().GetComponent<LayoutGroup>();
    if (!rt || !group || !group->enabled()) return;
    // Both sizes are read before either write, so the vertical fit uses the preferred height from
    // before the width changed.
    Vector2 pref = group->PreferredSize();
    Vector2 cur = rt->rect().size();
    if (horizontalFit == FitMode::PreferredSize && cur.x != pref.x)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, pref.x);
    if (verticalFit == FitMode::PreferredSize && cur.y != pref.y)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, pref.y);
}

}  // namespace engine
