#pragma once
// A calendar date and time of day (local wall-clock time) in 100-nanosecond ticks since
// 0001-01-01 00:00, over the proleptic Gregorian calendar (std::chrono). Arithmetic that would
// leave 0001-01-01 .. 9999-12-31 stops at the edge and logs an error.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    /// The date (and time); an impossible date logs an error and gives MinValue().
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    /// The date and time, or nothing when there is no such day or time.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromTicks(std::int64_t ticks);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();
    /// The local date and time now (or the test clock when one is set).
    static DateTime Now();
    /// Now() at midnight.
    static DateTime Today() { return Now().Date(); }
    /// Universal time now (or the test clock when one is set).
    static DateTime UtcNow();
    /// Fixes Now() (and UtcNow()) to a value for tests; nothing goes back to the system clock.
    static void SetTestClock(std::optional<DateTime> now);

    std::int64_t ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DayOfWeek dayOfWeek() const;
    /// 1 for the 1st of January.
    int DayOfYear() const;
    /// The same day at 00:00.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan t) const { return AddTicks(t.ticks); }
    DateTime AddTicks(std::int64_t t) const;
    /// Whole and fractional days (0.5 is twelve hours), to the nearest tick.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double ms) const;
    /// Calendar months; a day past the new month's end becomes its last day (31 Jan + 1 = 28/29 Feb).
    DateTime AddMonths(int months) const;
    /// Calendar years; 29 Feb in a year without one becomes 28 Feb.
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan t) const { return Add(t); }
    DateTime operator-(TimeSpan t) const { return AddTicks(-t.ticks); }
    auto operator<=>(const DateTime&) const = default;

    static bool IsLeapYear(int year);
    /// Days in the month (28 to 31), or 0 for a month outside 1-12.
    static int DaysInMonth(int year, int month);

    /// With a standard ("d", "D", "t", "T", "g", "G", "s", "o") or custom format (dd, MM, yyyy,
    /// HH, hh, mm, ss, f..., tt, MMM, dddd, ...; '/' and ':' as written; quotes and '\' for
    /// literals), in the invariant culture. "" is "G": "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view format = "") const;

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    static DateTime Clamped(long double ticks);
    std::int64_t ticks_ = 0;
};

}  // namespace engine
