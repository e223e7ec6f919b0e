#pragma once
// What an animator reports about a state it plays.

#include <string>
#include <string_view>

namespace engine {

class AnimationClip;

struct AnimatorStateInfo {
    /// Hash of "Base Layer.<name>" (Animator::StringToHash).
    int fullPathHash = 0;
    /// Hash of the state's own name.
    int shortNameHash = 0;
    int tagHash = 0;
    /// Seconds played over the state's length: 0.5 halfway, 2.25 a quarter into the third loop.
    float normalizedTime = 0.f;
    /// Seconds of one pass of the state's clip.
    float length = 0.f;
    /// State speed times its multiplier parameter (the animator's own speed not included).
    float speed = 1.f;
    bool loop = false;
    /// The state's name ("" when the animator has no state).
    std::string name;
    std::string tag;

    /// True when `n` is the state's name or its full path ("Base Layer.Idle").
    bool IsName(std::string_view n) const;
    bool IsTag(std::string_view t) const { return !t.empty() && tag == t; }
};

/// A clip an animator plays and its share of the pose.
struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0.f;
};

}  // namespace engine
