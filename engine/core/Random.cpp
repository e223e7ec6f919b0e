/*
 * Implements a seedable generator and one global instance behind the static Random functions.
 * Every number is derived from NextU64, so a result depends on the seed and on how many draws came
 * before it. Some functions redraw until a value fits and so use a varying number of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// Advances `x` through the reference, so repeated calls turn one seed into different words.
// Distinct inputs give distinct outputs, so at most one of the four state words can be zero, even
// for seed 0; an all-zero state would yield only zeros.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// Takes one draw from the global generator, which shifts everything drawn from it afterwards.
Rng::Rng() { Seed(Random::generator().NextU64()); }

void Rng::Seed(std::uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
std::uint64_t Rng::NextU64() {
    std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits and scales them by 2^-53, so the largest result is 1 - 2^-53 and never 1.
double Rng::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since the distance between two ints can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw unbiased.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // `limit` is a multiple of `span`, so each remainder is equally likely below it. Range(5, 15)
    // has span 10: the top six 64-bit values are redrawn, and a draw of 27 gives 5 + 7 = 12.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Rng::Range(float min, float max) {
    // 24 random bits over [0, 2^24 - 1] so that both ends can come up.
    float u = static_cast<float>(NextU64() >> 40) / 16777215.f;
    return min + (max - min) * u;
}

namespace {
constexpr std::uint64_t kStartSeed = 0x5EEDB05F4A2Eull;
Rng& Global() {
    static Rng g(kStartSeed);
    return g;
}
}  // namespace

Rng& Random::generator() { return Global(); }
void Random::InitState(std::uint64_t seed) { Global().Seed(seed); }
void Random::ResetState() { Global().Seed(kStartSeed); }
int Random::Range(int min, int max) { return Global().Range(min, max); }
float Random::Range(float min, float max) { return Global().Range(min, max); }
float Random::value() { return Global().value(); }
double Random::NextDouble() { return Global().NextDouble(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(v, v) <= 1.f) return v;
    }
}
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(v, v) <= 1.f) return v;
    }
}
Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = glm::length(v);
        // Redraws points too near the centre, where dividing by the length would magnify rounding
        // error or divide by zero.
        if (m > 1e-4f) return v / m;
    }
}
Quaternion Random::rotation() {
    return Quat::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}

}  // namespace engine
