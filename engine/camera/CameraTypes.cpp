/*
 * Turns blend progress, clamped to 0..1, into an eased share of the way: at 0.5, EaseIn gives
 * 0.25, HardIn 0.125 and EaseOut 0.75, while Cut gives 1 from the start.
 */
#include "engine/camera/CameraTypes.h"

namespace engine {

float CameraBlendDefinition::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1.f;
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::EaseInOut: return t * t * (3.f - 2.f * t);
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1.f - (1.f - t) * (1.f - t);
        case CameraBlendStyle::HardIn: return t * t * t;
        case CameraBlendStyle::HardOut: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    }
    return t;
}

}  // namespace engine
