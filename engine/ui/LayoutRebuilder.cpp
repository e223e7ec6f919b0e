/*
 * Recomputes the layout of a subtree in two walks over the active objects. Sizes depend on what
 * lies below and positions on what lies above, so one walk in either direction would leave some
 * rectangles out of date.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace LayoutRebuilder {

namespace {
// Children come first, so a fitter measures settled contents. The fitter runs before the group on
// the same object, so the group places its children in the fitted rectangle.
void FitPass(Transform& t) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    for (Transform* c : t.children()) FitPass(*c);
    if (auto* f = g.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
    if (auto* l = g.GetComponent<LayoutGroup>(); l && l->enabled()) l->SetLayout();
}
// The group runs before the descent because placing may resize children that are groups
// themselves.
void PlacePass(Transform& t) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    if (auto* l = g.GetComponent<LayoutGroup>(); l && l->enabled()) l->SetLayout();
    for (Transform* c : t.children()) PlacePass(*c);
}
}  // namespace

void RebuildTree(Transform& root) {
    // Sizes bottom-up first, then a top-down pass for children the parents resized.
    FitPass(root);
    PlacePass(root);
}

void ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildTree(rect.transform()); }

}  // namespace LayoutRebuilder
}  // namespace engine
