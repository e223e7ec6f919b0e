/*
 * Gives the object a RectTransform on Awake when it has none.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

}  // namespace engine
