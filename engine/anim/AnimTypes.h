#pragma once
// Enumerations shared by the animation types (kept apart so headers stay light).

namespace engine {

/// Kind of an animator parameter.
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// How a transition condition compares its parameter with the threshold.
enum class AnimatorConditionMode {
    If,        // bool true / trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

/// Which clock advances an animator.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// What Stop does with the particles already alive.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

/// What a particle system does once it has stopped and its last particle has died.
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

}  // namespace engine
