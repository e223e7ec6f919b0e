/*
 * Lines children up along one axis, the main one, and aligns them on the other. The indices main
 * and cross pick the vector components, so the same code serves rows and columns. SetLayout
 * measures all children first, because the spare room is known only from their total, and then
 * places them one by one. PreferredSize adds up the same measurements along the main axis and
 * takes the largest across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"

namespace engine {

namespace {
// Size a child counts with. For a nested group with an enabled fitter, each axis set to
// PreferredSize uses the group's computed need instead of its current rectangle, which may not
// have been fitted yet. PreferredSize measures its own children through here, so deeper nesting is
// followed too.
Vector2 SizeOf(const RectTransform& rt) {
    if (auto* g = rt.gameObject().GetComponent<LayoutGroup>(); g && g->enabled()) {
        // A nested group that fits itself reports what it needs.
        if (auto* f = rt.gameObject().GetComponent<ContentSizeFitter>(); f && f->enabled()) {
            Vector2 cur = rt.rect().size(), pref = g->PreferredSize();
            return {f->horizontalFit == FitMode::PreferredSize ? pref.x : cur.x,
                    f->verticalFit == FitMode::PreferredSize ? pref.y : cur.y};
        }
    }
    return rt.rect().size();
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto kids = Children();
    if (kids.empty()) return;
    Rect own = rectTransform().rect();
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    Vector2 avail(own.width - padding.horizontal(), own.height - padding.vertical());
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* k : kids) {
        sizes.push_back(SizeOf(*k));
        total += sizes.back()[main];
    }
    // With 300 available, two children of 100 and a spacing of 20, the total is 220 and the spare
    // 80, so each child gets a slot of 140.
    float spare = std::max(0.f, avail[main] - total);
    float share = expandMain ? spare / static_cast<float>(kids.size()) : 0.f;
    float used = total + share * static_cast<float>(kids.size());
    float alignMain = vertical_ ? AlignY() : AlignX();
    float alignCross = vertical_ ? AlignX() : AlignY();
    float cursor = (avail[main] - used) * alignMain;
    // Children that need more than the room start at the padding edge and overflow at the far end,
    // whatever the alignment.
    if (cursor < 0.f) cursor = 0.f;

    for (std::size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        float slot = s[main] + share;
        // Without size control the child keeps its own size and is aligned inside its slot.
        float mainSize = controlMain ? slot : s[main];
        // Stretching across takes both flags; either one alone leaves the child's size as it is.
        float crossSize = controlCross && expandCross ? avail[cross] : s[cross];
        float mainPos = cursor + (slot - mainSize) * alignMain;
        float crossPos = (avail[cross] - crossSize) * alignCross;
        Vector2 pos, size;
        pos[main] = mainPos;
        pos[cross] = crossPos;
        size[main] = mainSize;
        size[cross] = crossSize;
        Place(*kids[i], padding.left + pos.x, padding.top + pos.y, size.x, size.y);
        cursor += slot + spacing;
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto kids = Children();
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    Vector2 out(0.f);
    for (RectTransform* k : kids) {
        Vector2 s = SizeOf(*k);
        out[main] += s[main];
        out[cross] = std::max(out[cross], s[cross]);
    }
    if (!kids.empty()) out[main] += spacing * static_cast<float>(kids.size() - 1);
    return out + Vector2(padding.horizontal(), padding.vertical());
}

}  // namespace engine
