/*
 * Implements the awaits of routines by writing what a routine waits for into its promise, where
 * the scheduler reads it. A coroutine frame has one owner at a time: the Routine, then the
 * Awaiter, then the scheduler, each handing over by emptying its own handle.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

// Valid only for handles of Routine coroutines, as the address is reinterpreted without a check.
static RoutinePromise& PromiseOf(std::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address()).promise();
}

void SetWait(std::coroutine_handle<> h, WaitKind kind, double until, bool (*pred)(const void*), const void* ctx) {
    RoutinePromise& p = PromiseOf(h);
    p.wait = kind;
    p.setFrame = Time::frameCount;
    p.until = until;
    p.pred = pred;
    p.predCtx = ctx;
}

void TimedWait::await_suspend(std::coroutine_handle<> h) const {
    // The wait is stored as an absolute time on the chosen clock: 0.5 seconds begun at 12.0 gives
    // 12.5.
    double base = kind == WaitKind::Seconds ? Time::time : Time::unscaledTime;
    SetWait(h, kind, base + static_cast<double>(seconds));
}

// Runs inside the coroutine's implicit catch, so the bare throw rethrows the active exception to
// reach its message. The exception stops here and does not travel to a waiting parent.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a routine");
    }
    finished = true;
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<> parentHandle) {
    detail::RoutinePromise& parent = detail::PromiseOf(parentHandle);
    detail::RoutinePromise& child = this->child.promise();
    RoutineScheduler& sched = World::Current().routines();
    // Without this, ~Awaiter would destroy a frame the scheduler also owns.
    this->child = {};  // the scheduler owns it from here
    waiting = &parent;
    parent.wait = WaitKind::Child;
    parent.child = &child;
    parent.childCancelled = false;
    child.parent = &parent;
    sched.Adopt(child, parent.owner, parent.ownerLife);
    // The child may run to its end within this call, so the links, owner and wait state must all
    // be set before it.
    sched.Resume(child);
    if (parent.stopRequested) return true;  // destroyed once it is off the stack
    return parent.child != nullptr;         // ended already: go straight on
}

bool Routine::Awaiter::await_resume() {
    // `waiting` is null when an empty Routine was awaited, which counts as ended normally.
    return !waiting || !waiting->childCancelled;
}

Routine::Awaiter::~Awaiter() {
    if (child) child.destroy();
}

}  // namespace engine
