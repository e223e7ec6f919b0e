#include "game/frame/FixedAbsolutePosition.h"

#include "engine/core/Transform.h"

namespace Utils {

void FixedAbsolutePosition::Update() {
    // A root object has no parent to keep to.
    if (engine::Transform* p = transform().parent()) transform().SetPosition(p->position() + offset);
}

}  // namespace Utils
