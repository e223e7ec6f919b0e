/*
 * Repeats the attach and the snap each frame; with no live parent it leaves the object alone.
 */
#include "game/frame/DynamicallySetParent.h"

#include "engine/core/Transform.h"

namespace Utils {

void DynamicallySetParent::Update() {
    engine::Transform* p = parent.get();
    if (!p) return;
    transform().SetParent(p, true);
    transform().SetPositionAndRotation(p->position(), p->rotation());
}

}  // namespace Utils
