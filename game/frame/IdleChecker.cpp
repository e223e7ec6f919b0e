/*
 * Scene start clears the idle time and flag, leaving timeToIdle untouched.
 */
#include "game/frame/IdleChecker.h"

namespace Utils {

void IdleChecker::Start() {
    _idleTime = 0.f;
    _isIdle = false;
}

}  // namespace Utils
