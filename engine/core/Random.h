#pragma once
// Seedable random numbers. Integer ranges exclude the maximum; float ranges include both ends.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// A generator of its own (for objects that keep one); seeded from the global one by default,
/// so a run started with a seed repeats exactly.
class Rng {
public:
    Rng();
    explicit Rng(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    /// Uniform in [0, 1).
    double NextDouble();
    /// Uniform in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform in [0, 1].
    float value() { return Range(0.f, 1.f); }

private:
    std::uint64_t s_[4];
};

/// The global generator.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Back to the state the program starts in (each new world starts there).
    static void ResetState();
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static double NextDouble();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Rng& generator();
};

}  // namespace engine
