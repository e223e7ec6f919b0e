#pragma once
// Runs the routines of one world: resumes each when its wait is over and destroys the
// frames of routines that end or are stopped, never while they are on the stack.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine over and runs it up to its first wait.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(Coroutine c);
    /// Stops the owner's routines; costs only as much as the owner has.
    void StopAll(const Component* owner);
    /// Stops everything (the world is going away).
    void Clear();

    /// The per-frame waits: frames, seconds, conditions.
    void RunFrame();
    void RunFixedUpdate();
    void RunEndOfFrame();

    bool IsRunning(Coroutine c) const;
    int Count() const { return live_; }
    int CountOwnedBy(const Component* owner) const;

    // Used by the routine awaiter.
    void Adopt(detail::RoutinePromise& p, Component* owner, std::shared_ptr<Life> ownerLife);
    void Resume(detail::RoutinePromise& p);

private:
    struct Owned {
        detail::RoutinePromise* first = nullptr;
        detail::RoutinePromise* last = nullptr;
    };

    bool Ready(const detail::RoutinePromise& p) const;
    void RunKind(WaitKind kind);
    void StopPromise(detail::RoutinePromise& p);
    void Complete(detail::RoutinePromise& p);
    void Release(detail::RoutinePromise& p);
    void Link(detail::RoutinePromise& p);
    void Unlink(detail::RoutinePromise& p);
    /// Fills the holes in the list once they make up half of it, so releases stay constant
    /// time on average; never during a pass.
    void MaybeCompact();
    void Compact();

    std::vector<detail::RoutinePromise*> list_;  // start order; released routines leave holes
    std::unordered_map<std::uint64_t, detail::RoutinePromise*> byId_;
    std::unordered_map<const Component*, Owned> byOwner_;
    std::uint64_t nextId_ = 0;
    int live_ = 0;
    std::size_t holes_ = 0;
    int running_ = 0;  // nesting of scheduler passes (compaction waits for the outermost)
    // Whether some routine may wait for the fixed step / the end of the frame, so the passes
    // for those skip the whole list when none does.
    bool mayWaitFixed_ = false;
    bool mayWaitEndOfFrame_ = false;
};

}  // namespace engine
