/*
 * Plays tweens and callbacks placed on one timeline as a single tween. While it is built, tweens
 * enter through Place, cursor marks the end of what was placed and lastStart is where Join puts
 * its tween. The first step calls Lock, which fixes the duration and sorts; each Apply then turns
 * the eased share into a position, moves the items there and fires the calls passed since
 * prevTime_. Once started, it takes nothing more.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace detail {

bool SequenceCore::Place(std::shared_ptr<TweenCore> t, double at) {
    if (!t || !t->active) return false;
    if (started) {
        Debug::LogError("A sequence cannot take tweens once it has started");
        return false;
    }
    if (t->inSequence) {
        Debug::LogError("A tween can be in one sequence only");
        return false;
    }
    // An endless tween has an infinite total, which would push the cursor and the duration to
    // infinity.
    if (t->loops < 0) {
        Debug::LogWarning("An endless tween in a sequence plays once");
        t->loops = 1;
    }
    t->inSequence = true;
    // The total is stored now, so a delay or loop count set on the tween afterwards does not move
    // its neighbours.
    items.push_back({t, at, t->TotalDuration()});
    return true;
}

void SequenceCore::Lock() {
    // Starts from the cursor so that a trailing interval counts: a 1 s tween and a 0.5 s interval
    // last 1.5 s.
    double end = cursor;
    for (const Item& i : items) end = std::max(end, i.at + i.total);
    for (const Call& c : calls) end = std::max(end, c.at);
    duration = end;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.at < b.at; });
}

void SequenceCore::Apply(float e, int loop) {
    double s = duration * static_cast<double>(e);
    bool backwards = loopType == LoopType::Yoyo && (loop & 1);
    if (loop != lastLoop_) {
        // Calls left in a loop that a long frame skipped to its end, then a fresh timeline.
        if (lastLoop_ >= 0 && !(loopType == LoopType::Yoyo && (lastLoop_ & 1)))
            for (const Call& c : calls)
                if (c.at > prevTime_ && c.at <= duration && active) c.fn();
        if (!active) return;
        // Both values lie outside the timeline: -1 lets a call at 0 fire, and duration + 1 sends a
        // backward loop into the reverse branch from its first step.
        prevTime_ = backwards ? duration + 1.0 : -1.0;
        lastLoop_ = loop;
    }
    auto visit = [&](Item& i) {
        if (s + 1e-9 < i.at && !i.tween->started) return;  // not reached yet: takes no start values
        // Passed items are held at their end and rewound ones at 0. An item at 1 with total 2 gets
        // 0.5 when s is 1.5, and 2 when s is 5.
        i.tween->Goto(std::clamp(s - i.at, 0.0, i.total));
    };
    if (s >= prevTime_) {
        for (Item& i : items) {
            visit(i);
            if (!active) return;
        }
        for (const Call& c : calls) {
            if (c.at > prevTime_ && c.at <= s + 1e-9) c.fn();
            if (!active) return;
        }
    } else {
        // Going back, the earliest item is applied last, so its value wins where several move the
        // same thing. Calls do not fire in this direction.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            visit(*it);
            if (!active) return;
        }
    }
    prevTime_ = s;
}

void SequenceCore::OnKilled() {
    // Clears the flag directly, so the items' own onKill callbacks do not run.
    for (Item& i : items) i.tween->active = false;
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

detail::SequenceCore* Sequence::seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = seq(); s && s->Place(t.shared(), s->cursor)) {
        s->lastStart = s->cursor;
        s->cursor += s->items.back().total;
    }
    return *this;
}

// Append A (1 s), Join B (2 s), Append C puts A and B at 0 and C at 2, because the cursor keeps
// the later end.
Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = seq(); s && s->Place(t.shared(), s->lastStart))
        s->cursor = std::max(s->cursor, s->lastStart + s->items.back().total);
    return *this;
}

// Leaves lastStart alone, so a following Join still pairs with the last appended tween.
Sequence& Sequence::Insert(float at, const Tween& t) {
    double a = std::max(0.f, at);
    if (auto* s = seq(); s && s->Place(t.shared(), a)) s->cursor = std::max(s->cursor, a + s->items.back().total);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq(); s && !s->started) s->cursor += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* s = seq();
    if (!s || s->started) return *this;
    double d = std::max(0.f, seconds);
    for (auto& i : s->items) i.at += d;
    for (auto& c : s->calls) c.at += d;
    s->cursor += d;
    s->lastStart += d;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = seq(); s && !s->started && fn) s->calls.push_back({s->cursor, std::move(fn)});
    return *this;
}

// The cursor stays put, but Lock stretches the duration to reach a call placed beyond it.
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = seq(); s && !s->started && fn) s->calls.push_back({std::max(0.f, at) * 1.0, std::move(fn)});
    return *this;
}

}  // namespace engine
