#pragma once
// A tween: a change of some value over time, with an easing curve, loops, a delay, a clock
// (scaled game time, or real time with SetUpdate(true)), callbacks, an id and a target. A
// tween with a target dies with it (no callback runs on a dead target). Tweens made during
// a frame start moving in the next one; the TweenSystem moves them after Update and the
// routines. A finished tween applies its end value exactly.
//
//   Tween t = Tweens::Scale(face, Vector3(1.2f), 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
//   t.Kill();

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace detail {

/// The shared state behind a Tween handle.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    std::string id;
    std::shared_ptr<Life> targetLife;
    const void* target = nullptr;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool active = true;    // not killed
    bool playing = true;   // not paused
    bool started = false;  // the delay is over and start values were taken
    bool completed = false;
    bool inSequence = false;
    long createdFrame = 0;
    double elapsed = 0.0;  // seconds since the tween started, the delay included
    int completedLoops = 0;

    /// Delay plus every loop (infinite for endless loops).
    double TotalDuration() const;
    /// Moves on by `dt` seconds.
    void Advance(double dt);
    /// Puts the tween at `t` seconds from its start (also backwards, inside sequences).
    void Goto(double t);
    /// Ends it; with `complete` it first jumps to the end (running OnComplete).
    void Kill(bool complete);
    bool TargetAlive() const { return !targetLife || targetLife->object; }

protected:
    /// Takes the start values (when the delay is over).
    virtual void OnStartValues() {}
    /// Applies the state at eased share `e` of loop `loop` (e is exactly 0 or 1 at the ends).
    virtual void Apply(float e, int loop) = 0;
    /// Fixes what the tween contains when it starts (sequences).
    virtual void Lock() {}
    /// The tween has just been killed (sequences kill what they hold).
    virtual void OnKilled() {}
    float Eased(float t) const;
};

}  // namespace detail

/// Handle to a tween; copies refer to the same tween. An empty handle does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    /// A curve of its own: f(0) should be 0 and f(1) 1.
    Tween& SetEase(std::function<float(float)> curve);
    /// `loops` -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    /// True: run on real time (goes on while the time scale is 0).
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetId(std::string id);
    /// Ties the tween to an object: it is killed when the object is destroyed, and
    /// Tweens::Kill(object) kills it.
    Tween& SetTarget(const Object* target);
    /// False keeps a finished tween alive (to Restart it).
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    /// Stops it where it is; with `complete` it first jumps to its end (OnComplete runs).
    void Kill(bool complete = false);
    /// Jumps to the end (not for endless loops).
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    /// From the start again (the start values taken first are kept).
    void Restart();

    /// Not yet killed (a finished tween is killed unless auto-kill is off).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one loop, or of all of them with the delay.
    float Duration(bool includeLoops = true) const;
    /// Seconds since the start, the delay included.
    float Elapsed() const;
    int CompletedLoops() const;
    bool valid() const { return static_cast<bool>(core_); }
    detail::TweenCore* core() const { return core_.get(); }
    const std::shared_ptr<detail::TweenCore>& shared() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
