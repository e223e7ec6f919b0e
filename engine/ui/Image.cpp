#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine {

void Image::SetNativeSize() {
    auto size = Sprites::Size(sprite);
    if (!size) return;
    RectTransform& rt = rectTransform();
    // Native size means the anchors collapse to the pivot's anchor point.
    Vector2 a = rt.anchorMin();
    if (rt.anchorMax() != a) rt.SetAnchors(a, a);
    rt.SetSizeDelta(*size);
}

}  // namespace engine
