#include "game/frame/Sway.h"

namespace Frame {

void Sway::Update() {}

}  // namespace Frame
