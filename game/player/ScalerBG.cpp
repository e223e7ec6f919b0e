/*
 * Scales the object up once at start when the screen is proportionally taller than 16:9.
 */
#include "game/player/ScalerBG.h"

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace Player {

void ScalerBG::Start() {
    const float w = static_cast<float>(engine::Screen::width());
    if (w <= 0.f) return;
    // A 4:3 screen gives 0.75 / 0.5625, about 1.33.
    const float ratio = (static_cast<float>(engine::Screen::height()) / w) / 0.5625f;
    if (ratio > 1.f) transform().SetLocalScale(engine::Vector3(ratio, ratio, 1.f));
}

}  // namespace Player
