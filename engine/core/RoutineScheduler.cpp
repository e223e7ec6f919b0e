/*
 * Keeps each live routine in three indexes at once: list_ for the passes, byId_ for handles and a
 * linked list per owner. Adopt enters a promise in all three, and Release takes it out of them and
 * destroys its frame. Resume gives a routine one turn and then acts on what it left behind: a stop
 * request, an end or a new wait. Every pass raises running_, and while that is above zero a
 * release only leaves a null in list_, so loop indexes and slots stay valid. Compaction waits for
 * the outermost pass.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

using detail::RoutinePromise;

static Routine::Handle HandleOf(RoutinePromise& p) { return Routine::Handle::from_promise(p); }

RoutineScheduler::~RoutineScheduler() { Clear(); }

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutinePromise& p = h.promise();
    Adopt(p, owner, nullptr);
    // Resume may end the routine and free the promise with its frame, so the id is copied first.
    // The handle returned can thus belong to a routine that is already over.
    std::uint64_t id = p.id;
    Resume(p);
    return Coroutine{id};
}

void RoutineScheduler::Adopt(RoutinePromise& p, Component* owner, std::shared_ptr<Life> ownerLife) {
    // Ids count from 1 and are not reused, so a stale handle finds nothing instead of a newer
    // routine.
    p.id = ++nextId_;
    p.owner = owner;
    p.ownerLife = ownerLife ? std::move(ownerLife) : (owner ? static_cast<Object*>(owner)->life() : nullptr);
    p.scheduled = true;
    p.wait = WaitKind::None;
    p.slot = list_.size();
    list_.push_back(&p);
    byId_.emplace(p.id, &p);
    Link(p);
    ++live_;
}

void RoutineScheduler::Link(RoutinePromise& p) {
    Owned& o = byOwner_[p.owner];
    p.prevOwned = o.last;
    p.nextOwned = nullptr;
    if (o.last) o.last->nextOwned = &p;
    else o.first = &p;
    o.last = &p;
}

void RoutineScheduler::Unlink(RoutinePromise& p) {
    auto it = byOwner_.find(p.owner);
    if (it == byOwner_.end()) return;
    Owned& o = it->second;
    if (p.prevOwned) p.prevOwned->nextOwned = p.nextOwned;
    else o.first = p.nextOwned;
    if (p.nextOwned) p.nextOwned->prevOwned = p.prevOwned;
    else o.last = p.prevOwned;
    p.prevOwned = p.nextOwned = nullptr;
    if (!o.first) byOwner_.erase(it);
}

void RoutineScheduler::Resume(RoutinePromise& p) {
    ++running_;
    p.onStack = true;
    p.wait = WaitKind::None;
    HandleOf(p).resume();
    p.onStack = false;
    if (p.wait == WaitKind::FixedUpdate) mayWaitFixed_ = true;
    else if (p.wait == WaitKind::EndOfFrame) mayWaitEndOfFrame_ = true;
    // The stop request is tested first: a routine that was stopped and also ran to its end in this
    // turn counts as stopped, so a waiting parent sees a cancel.
    if (p.stopRequested) StopPromise(p);
    else if (p.finished) Complete(p);
    --running_;
    if (running_ == 0) MaybeCompact();
}

void RoutineScheduler::Complete(RoutinePromise& p) {
    // Release frees p, so the parent is read before it.
    RoutinePromise* parent = p.parent;
    Release(p);
    if (parent) {
        parent->child = nullptr;
        parent->childCancelled = false;
        // An awaiter still on the stack goes on by itself; otherwise the parent goes on now.
        if (!parent->onStack && !parent->stopRequested) Resume(*parent);
    }
}

void RoutineScheduler::StopPromise(RoutinePromise& p) {
    // The links are cut before the child is stopped, or the child's own stop would mark p as
    // cancelled and release its wait.
    if (RoutinePromise* child = p.child) {
        p.child = nullptr;
        child->parent = nullptr;
        StopPromise(*child);
    }
    // A running frame can't be destroyed; the mark makes Resume call back here once the routine
    // suspends.
    if (p.onStack) {
        p.stopRequested = true;
        return;
    }
    if (RoutinePromise* parent = p.parent) {
        parent->child = nullptr;
        parent->childCancelled = true;
        parent->wait = WaitKind::None;  // released, as cancelled, at the next check
        parent->setFrame = -1;
    }
    Release(p);
}

void RoutineScheduler::Release(RoutinePromise& p) {
    if (p.slot < list_.size() && list_[p.slot] == &p) {
        list_[p.slot] = nullptr;
        ++holes_;
    }
    byId_.erase(p.id);
    Unlink(p);
    --live_;
    p.scheduled = false;
    // Last: the frame's destructors may call back into the scheduler.
    HandleOf(p).destroy();
    if (running_ == 0) MaybeCompact();
}

void RoutineScheduler::Stop(Coroutine c) {
    if (!c) return;
    auto it = byId_.find(c.id);
    if (it != byId_.end()) StopPromise(*it->second);
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // By id, in start order: stopping one may release others (its child) or run destructors
    // that start or stop more.
    std::vector<std::uint64_t> ids;
    for (RoutinePromise* p = it->second.first; p; p = p->nextOwned)
        if (!p->stopRequested) ids.push_back(p->id);
    ++running_;
    for (std::uint64_t id : ids) {
        auto found = byId_.find(id);
        if (found != byId_.end() && !found->second->stopRequested) StopPromise(*found->second);
    }
    --running_;
    if (running_ == 0) MaybeCompact();
}

void RoutineScheduler::Clear() {
    ++running_;
    // The size is read again each round, so routines started by frame destructors are released
    // too. Links are cut because the other end may already be freed.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (RoutinePromise* p = list_[i]) {
            p->parent = nullptr;
            p->child = nullptr;
            if (!p->onStack) Release(*p);
            else p->stopRequested = true;
        }
    }
    --running_;
    if (running_ == 0) MaybeCompact();
}

bool RoutineScheduler::Ready(const RoutinePromise& p) const {
    // Even a wait whose time or condition is already met holds until frameCount has passed
    // setFrame. FixedUpdate and EndOfFrame fall to the default, as RunKind resumes those.
    const bool laterFrame = Time::frameCount > p.setFrame;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::Seconds: return laterFrame && Time::time + 1e-6 >= p.until;
        case WaitKind::SecondsRealtime: return laterFrame && Time::unscaledTime + 1e-6 >= p.until;
        case WaitKind::Until: return laterFrame && p.pred(p.predCtx);
        case WaitKind::While: return laterFrame && !p.pred(p.predCtx);
        default: return false;
    }
}

void RoutineScheduler::RunFrame() {
    ++running_;
    // Routines added during the pass land beyond n and get their next turn in a later one.
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutinePromise* p = list_[i];
        if (!p || p->onStack || p->finished || p->stopRequested) continue;
        if (p->ownerLife && !p->ownerLife->object) {
            StopPromise(*p);
            continue;
        }
        if (Ready(*p)) Resume(*p);
    }
    --running_;
    if (running_ == 0 && holes_ > 0) Compact();  // the pass was linear already
}

void RoutineScheduler::RunKind(WaitKind kind) {
    bool& may = kind == WaitKind::FixedUpdate ? mayWaitFixed_ : mayWaitEndOfFrame_;
    if (!may) return;
    may = false;  // set again by each routine that waits for this kind after its turn
    ++running_;
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutinePromise* p = list_[i];
        if (!p || p->wait != kind) continue;
        // A routine that is on the stack can't be resumed here, so the flag stays up and the next
        // pass looks again.
        if (!p->onStack && !p->finished && !p->stopRequested) Resume(*p);
        else may = true;
    }
    --running_;
    if (running_ == 0) MaybeCompact();
}

void RoutineScheduler::RunFixedUpdate() { RunKind(WaitKind::FixedUpdate); }
void RoutineScheduler::RunEndOfFrame() { RunKind(WaitKind::EndOfFrame); }

// A routine stopped from inside still counts as running until it suspends and is released.
bool RoutineScheduler::IsRunning(Coroutine c) const { return c && byId_.contains(c.id); }

int RoutineScheduler::CountOwnedBy(const Component* owner) const {
    auto it = byOwner_.find(owner);
    int n = 0;
    if (it != byOwner_.end())
        for (const RoutinePromise* p = it->second.first; p; p = p->nextOwned) ++n;
    return n;
}

void RoutineScheduler::MaybeCompact() {
    // With 10 slots the fifth hole changes nothing (10 > 10 fails) and the sixth compacts.
    if (running_ == 0 && holes_ * 2 > list_.size()) Compact();
}

void RoutineScheduler::Compact() {
    std::erase(list_, nullptr);
    for (std::size_t i = 0; i < list_.size(); ++i) list_[i]->slot = i;
    holes_ = 0;
}

}  // namespace engine
