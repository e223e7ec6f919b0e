#pragma once
// Time spent inside the physics and navigation libraries, for the benchmarks that set the
// game's own cost beside theirs. Off unless a benchmark turns it on: each timed call then reads
// the clock twice. A call made from inside another timed call (our callbacks from Bullet, a
// Detour query under a Bullet one) counts once, in the outer one.

#include <chrono>
#include <cstdint>

namespace engine::LibraryTime {

enum class Library : std::uint8_t { Bullet, Detour };
inline constexpr int kLibraryCount = 2;

namespace detail {
struct State {
    bool enabled = false;
    int depth = 0;
    std::int64_t nanos[kLibraryCount] = {0, 0};
};
inline thread_local State state;
}  // namespace detail

inline void SetEnabled(bool on) { detail::state.enabled = on; }
inline bool enabled() { return detail::state.enabled; }
/// Seconds inside `library` on this thread since the last Reset.
inline double Seconds(Library library) { return static_cast<double>(detail::state.nanos[static_cast<int>(library)]) * 1e-9; }
inline void Reset() {
    for (auto& n : detail::state.nanos) n = 0;
}

/// Times the enclosing block as spent inside `library`.
class Scope {
public:
    explicit Scope(Library library) : library_(library) {
        detail::State& s = detail::state;
        counted_ = s.enabled;
        if (!counted_ || s.depth++ > 0) return;
        timing_ = true;
        start_ = std::chrono::steady_clock::now();
    }
    ~Scope() {
        if (!counted_) return;
        detail::State& s = detail::state;
        --s.depth;
        if (timing_)
            s.nanos[static_cast<int>(library_)] +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Library library_;
    bool counted_ = false;
    bool timing_ = false;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace engine::LibraryTime
