#pragma once
// Enumerations of the tween facility.

namespace engine {

/// Easing curves: the share of the way done at a share of the time.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// How a looping tween starts its next loop.
enum class LoopType {
    Restart,      // from the start again
    Yoyo,         // backwards, then forwards ...
    Incremental,  // from where the last loop ended, by the same change
};

/// How rotation tweens turn.
enum class RotateMode {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // each Euler angle straight to its target, more than a full turn if asked
};

}  // namespace engine
