/*
 * Turns elapsed time into a loop number and an eased share, which the derived core applies, and
 * raises the tween's callbacks. Advance adds frame time and calls Goto, which handles delay,
 * start, loops and completion; Complete, Restart and a completing Kill go through it too, so
 * callbacks follow the same order however time moves. A callback may kill the tween, so Goto
 * checks active again after running one. The Tween methods are a thin handle on a shared core and
 * have no effect when it is empty.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace detail {
namespace {
// Frame times add up in floating point: a tween within this of its end has ended.
constexpr double kEndSlack = 1e-6;
}  // namespace

// The delay counts once, not per loop: delay 0.5, duration 1 and three loops give 3.5.
double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * static_cast<double>(std::max(1, loops));
}

// A custom curve takes precedence over the named ease; its input is clamped, its result is not.
float TweenCore::Eased(float t) const {
    if (customEase) return customEase(Mathf::Clamp01(t));
    return Evaluate(ease, t);
}

void TweenCore::Advance(double dt) {
    if (!active || !playing || (completed && loops >= 0)) return;
    Goto(elapsed + dt);
}

// Moves to the absolute time t, delay included. With delay 0.5, duration 1 and three Yoyo loops, t
// = 2.2 gives u = 1.7, so loop 1 at local 0.7, and p becomes 0.3 because odd loops run backwards.
void TweenCore::Goto(double t) {
    if (!active) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (t < 0.0) t = 0.0;
    if (t < elapsed) completed = false;  // a sequence is playing it again
    elapsed = t;
    // During the first delay nothing is applied. A started tween rewound into its delay goes on
    // with u = 0 and so returns to its start.
    if (t + kEndSlack < delay && !started) return;
    if (!started) {
        // Set before the callback, so SetLoops and SetDelay called from onStart are already
        // refused. Lock must come before the loop arithmetic because a sequence learns its
        // duration there.
        started = true;
        Lock();
        OnStartValues();
        if (onStart) onStart();
        if (!active) return;
    }
    const int nLoops = loops < 0 ? -1 : std::max(1, loops);
    double u = std::max(0.0, t - delay);
    int loop;
    float local;
    bool finished;
    if (duration <= 0.0) {
        // Nothing to wait for: the end at once (endless loops of nothing end too).
        loop = nLoops < 0 ? 0 : nLoops - 1;
        local = 1.f;
        finished = true;
    } else if (nLoops >= 0 && u + kEndSlack >= duration * nLoops) {
        loop = nLoops - 1;
        local = 1.f;
        finished = true;
    } else {
        double q = u / duration;
        loop = static_cast<int>(std::floor(q));
        local = static_cast<float>(q - loop);
        // Rounding can leave the time just short of a loop boundary; this counts the loop now
        // instead of a frame later. The last boundary cannot get here, as the branch above takes
        // it.
        if (local > 1.f - 1e-7f && u + kEndSlack >= duration * (loop + 1)) {
            ++loop;
            local = 0.f;
        }
        finished = false;
    }
    float p = (loopType == LoopType::Yoyo && (loop & 1)) ? 1.f - local : local;
    Apply(Eased(p), loop);
    if (!active) return;

    int doneLoops = finished ? (nLoops < 0 ? loop + 1 : nLoops) : loop;
    // Rewinding lowers the count, so replayed loops are reported again.
    if (doneLoops < completedLoops) completedLoops = doneLoops;
    // A long frame reports each loop it crossed: going from 0 to 3 calls onStepComplete three
    // times.
    while (completedLoops < doneLoops) {
        ++completedLoops;
        if (onStepComplete) onStepComplete();
        if (!active) return;
    }
    if (onUpdate) onUpdate();
    if (!active) return;
    if (finished && !completed) {
        completed = true;
        if (onComplete) onComplete();
        // A tween inside a sequence stays active, since the sequence may rewind and play it again.
        if (autoKill && !inSequence && active) Kill(false);
    }
}

void TweenCore::Kill(bool complete) {
    if (!active) return;
    if (complete && loops >= 0 && !completed && TargetAlive()) Goto(TotalDuration());
    // Reaching the end may already have killed the tween through autoKill; without this check
    // onKill would run twice.
    if (!active) return;
    // Cleared before the callbacks, so a Kill made from onKill returns at once.
    active = false;
    OnKilled();
    if (onKill) onKill();
}

}  // namespace detail

Tween& Tween::SetEase(Ease e) {
    if (core_) {
        core_->ease = e;
        // Eased prefers a custom curve, so a leftover one would hide the named ease.
        core_->customEase = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (core_) core_->customEase = std::move(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        if (core_->started) Debug::LogWarning("SetLoops on a tween that has started has no effect");
        else {
            core_->loops = loops < 0 ? -1 : std::max(1, loops);
            core_->loopType = type;
        }
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (core_) {
        core_->target = target;
        core_->targetLife = target ? target->life() : nullptr;
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

// Jumps to the end through Goto, so onStart, the loop steps and onComplete still run, even for a
// paused tween.
void Tween::Complete() {
    if (!core_ || !core_->active) return;
    if (core_->loops < 0) {
        Debug::LogWarning("An endless tween cannot be completed");
        return;
    }
    core_->Goto(core_->TotalDuration());
}

void Tween::Pause() {
    if (core_) core_->playing = false;
}
void Tween::Play() {
    if (core_) core_->playing = true;
}
void Tween::TogglePause() {
    if (core_) core_->playing = !core_->playing;
}
// The started flag stays set, so start values are not taken again and onStart does not repeat.
// Going to 0 shows the beginning at once; a tween that has not started yet is left to its delay.
void Tween::Restart() {
    if (!core_ || !core_->active) return;
    core_->completed = false;
    core_->completedLoops = 0;
    core_->playing = true;
    core_->elapsed = 0.0;
    if (core_->started) core_->Goto(0.0);
}

// Turns false as soon as the target is gone, even before the next Goto kills the tween.
bool Tween::IsActive() const { return core_ && core_->active && core_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->completed; }
bool Tween::IsComplete() const { return core_ && core_->completed; }
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.f;
    return static_cast<float>(includeLoops ? core_->TotalDuration() : core_->duration);
}
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.f; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

}  // namespace engine
