#pragma once
// Routines: timed sequences written as C++20 coroutines, started on a component.
//
//   engine::Routine Door::OpenSlowly() {
//       co_await engine::WaitForSeconds(0.5f);
//       co_await engine::WaitUntil([this] { return !blocked; });
//   }
//   StartCoroutine(OpenSlowly());
//
// Rules that keep g++ 12 happy (see the notes on coroutines): one co_await per statement,
// predicates capture only `this` or trivially destructible values, routines take their
// parameters by value, and no capturing lambda is itself a coroutine.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t {
    None,             // ready at the next check
    NextFrame,
    Seconds,          // scaled game clock
    SecondsRealtime,  // unscaled clock
    Until,            // predicate true
    While,            // predicate false
    FixedUpdate,
    EndOfFrame,
    Child,            // another routine
};

namespace detail {
struct RoutinePromise;
}

/// A coroutine that has not been started yet, or the handle type a routine returns.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    /// Awaiting a routine starts it at once (same owner) and waits until it ends.
    /// The result is false when it was stopped instead of ending.
    struct Awaiter {
        Handle child;
        detail::RoutinePromise* waiting = nullptr;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<> parent);
        bool await_resume();
        ~Awaiter();
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle h_;
};

/// A running routine as seen by its starter: pass it to StopCoroutine.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

namespace detail {

struct RoutinePromise {
    // Wait state, read by the scheduler.
    WaitKind wait = WaitKind::None;
    long setFrame = 0;
    double until = 0.0;
    bool (*pred)(const void*) = nullptr;
    const void* predCtx = nullptr;

    // Bookkeeping.
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    RoutinePromise* parent = nullptr;  // routine waiting on this one
    RoutinePromise* child = nullptr;   // routine this one waits on
    std::size_t slot = 0;                 // index in the scheduler's list
    RoutinePromise* prevOwned = nullptr;  // the owner's routines, in start order
    RoutinePromise* nextOwned = nullptr;
    bool scheduled = false;            // owned by the scheduler
    bool finished = false;
    bool onStack = false;              // executing, or inside an await on the stack
    bool stopRequested = false;
    bool childCancelled = false;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();
};

void SetWait(std::coroutine_handle<> h, WaitKind kind, double until = 0.0, bool (*pred)(const void*) = nullptr,
             const void* ctx = nullptr);

struct TimedWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

/// Waits scaled seconds: stands still while the time scale is 0.
struct WaitForSeconds : detail::TimedWait {
    explicit WaitForSeconds(float s) : TimedWait{WaitKind::Seconds, s} {}
};

/// Waits real seconds: goes on while the time scale is 0.
struct WaitForSecondsRealtime : detail::TimedWait {
    explicit WaitForSecondsRealtime(float s) : TimedWait{WaitKind::SecondsRealtime, s} {}
};

/// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(h, WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

/// Checks the predicate once a frame from the next frame on; resumes when it holds.
template <class F>
struct WaitUntil {
    F pred;  // kept by value inside the awaiting frame
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SetWait(h, WaitKind::Until, 0.0, &Call, &pred);
    }
    void await_resume() const noexcept {}
    static bool Call(const void* p) { return static_cast<bool>((*static_cast<const F*>(p))()); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

/// Checks the predicate once a frame from the next frame on; resumes when it fails.
template <class F>
struct WaitWhile {
    F pred;
    explicit WaitWhile(F f) : pred(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SetWait(h, WaitKind::While, 0.0, &WaitUntil<F>::Call, &pred);
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace engine
