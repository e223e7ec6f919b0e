#pragma once
// Layout on demand: fitters bottom-up, then groups top-down.

namespace engine {

class RectTransform;
class Transform;

namespace LayoutRebuilder {
/// Lays out `rect` and everything below it now.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Lays out every group and fitter at or below `root`.
void RebuildTree(Transform& root);
}  // namespace LayoutRebuilder

}  // namespace engine
