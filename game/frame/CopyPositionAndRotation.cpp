/*
 * Copies the source's pose once per frame, in Update or LateUpdate as _copyAfterFrameWork selects.
 */
#include "game/frame/CopyPositionAndRotation.h"

#include "engine/core/World.h"

namespace Utils {

using namespace engine;

void CopyPositionAndRotation::Update() {
    if (!_copyAfterFrameWork) Copy();
}

void CopyPositionAndRotation::LateUpdate() {
    if (_copyAfterFrameWork) Copy();
}

void CopyPositionAndRotation::Copy() {
    GameObject* source = objectToCopyFrom.get();
    if (!source) {
        Destroy(this);
        return;
    }
    const Transform& from = source->transform();
    // TransformPoint also applies the source's rotation and scale to the offset; the plain sum
    // keeps it along the world axes.
    const Vector3 position = locally ? from.TransformPoint(posOffset) : from.position() + posOffset;
    transform().SetPositionAndRotation(position, from.rotation());
}

}  // namespace Utils
