/*
 * Holds a length of time as a single signed tick count. Constructors and From functions turn their
 * input into ticks, and the parts and totals are computed from that count on each call, so there
 * are no separate fields that could disagree. Comparison and arithmetic work on the ticks alone.
 */
#pragma once
// A signed duration in 100-nanosecond ticks, with the day/hour/minute/second parts labels
// show. Formatting is in Format.h.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    /// The whole duration in ticks.
    std::int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t t) : ticks(t) {}
    // Parts may exceed their usual range and simply add up: (0, 90, 0) is 1 hour 30 minutes. The
    // 64-bit constants widen each product before it can overflow an int.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // A fourth argument moves days to the front: (1, 2, 3) starts with 1 hour, (1, 2, 3, 0) with 1
    // day.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                milliseconds * TicksPerMillisecond) {}

    /// Seconds to ticks, cut toward zero (NaN gives zero; out of range saturates).
    static TimeSpan FromSeconds(double s) { return FromTicksDouble(s * TicksPerSecond); }
    static TimeSpan FromMinutes(double m) { return FromTicksDouble(m * TicksPerMinute); }
    static TimeSpan FromHours(double h) { return FromTicksDouble(h * TicksPerHour); }
    static TimeSpan FromDays(double d) { return FromTicksDouble(d * TicksPerDay); }
    static TimeSpan FromMilliseconds(double ms) { return FromTicksDouble(ms * TicksPerMillisecond); }

    // Parts (each with the sign of the whole).
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    /// Hours within the day, -23 to 23.
    constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    // Division and % both cut toward zero, so -90 seconds gives Minutes() -1 and Seconds() -30.
    constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

    // Totals keep the fraction: 36 hours is 1.5 here, while Days() gives 1.
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan FromTicksDouble(double t) {
        // NaN fails both range tests below and would reach the cast.
        if (std::isnan(t)) return TimeSpan();
        // Just inside the int64 range of about 9.223e18, as casting a double outside it is
        // undefined.
        constexpr double lim = 9.2e18;
        if (t >= lim) return TimeSpan(std::numeric_limits<std::int64_t>::max());
        if (t <= -lim) return TimeSpan(std::numeric_limits<std::int64_t>::min());
        return TimeSpan(static_cast<std::int64_t>(t));
    }
};

}  // namespace engine
