#pragma once
// A sequence: tweens and calls placed on one timeline, played as one tween (with its own
// loops, delay, clock and callbacks). Build it before it starts: Append puts a tween after
// everything so far, Join runs one alongside the last appended, Insert places one at a time.
// The tweens it holds are moved only by the sequence.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        std::shared_ptr<TweenCore> tween;
        double at;
        double total;
    };
    struct Call {
        double at;
        std::function<void()> fn;
    };
    std::vector<Item> items;
    std::vector<Call> calls;
    double cursor = 0.0;     // end of what was appended
    double lastStart = 0.0;  // start of the last appended tween (for Join)

    SequenceCore() { ease = Ease::Linear; }
    bool Place(std::shared_ptr<TweenCore> t, double at);

protected:
    void Lock() override;
    void Apply(float e, int loop) override;
    void OnKilled() override;

private:
    double prevTime_ = -1.0;
    int lastLoop_ = -1;
};

}  // namespace detail

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    /// Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    detail::SequenceCore* seq() const;
};

}  // namespace engine
