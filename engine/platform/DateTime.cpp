/*
 * Implements date arithmetic and text output around one 64-bit tick count. Calendar fields are not
 * stored: they are worked out from the count through std::chrono when asked for, and a changed
 * date is turned back into days and multiplied up to ticks. Sums with a duration are formed in
 * long double and pass through one clamping step, while month sums work on the calendar fields and
 * test their own range. The clock functions look first at a file-wide test value, which replaces
 * the system clock while it is set.
 */
#include "engine/platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace chr = std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719162;
constexpr std::int64_t kMaxTicks = 3652059LL * TimeSpan::TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

// Moves the day count from its origin in year 1 to the 1970 origin of sys_days. The integer
// division drops the time of day; it acts as a floor because the ticks are not negative. Tick 0
// gives day -719162, which is 0001-01-01.
chr::year_month_day Ymd(std::int64_t ticks) {
    std::int64_t days = ticks / TimeSpan::TicksPerDay - kEpochDays;
    return chr::year_month_day{chr::sys_days{chr::days{days}}};
}

// The reverse of Ymd for whole days: 1970-01-01 counts as 0 in sys_days and comes back as 719162.
// The date passed in has to exist.
std::int64_t DaysOf(const chr::year_month_day& ymd) {
    return static_cast<std::int64_t>(chr::sys_days{ymd}.time_since_epoch().count()) + kEpochDays;
}

std::optional<DateTime> TestClock;

// Indexed by the DayOfWeek value, so the order must follow that enum, Sunday first.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Fills with zeros on the left and leaves longer numbers whole: 5 at width 2 is 05, 2024 at width
// 2 stays 2024. Expects values from 0 up, as zeros would land before a minus sign.
std::string Pad(long long v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

}  // namespace

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return {};
    chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)}, chr::day{static_cast<unsigned>(day)}};
    std::int64_t t = DaysOf(ymd) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                     minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                     millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(t);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (auto d = TryCreate(year, month, day, hour, minute, second, millisecond)) {
        ticks_ = d->ticks_;
    } else {
        // ticks_ keeps its default of 0 on this path, which is what makes the result MinValue().
        Debug::LogError("DateTime: " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
                        " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) +
                        " is not a date");
    }
}

DateTime DateTime::FromTicks(std::int64_t ticks) { return Clamped(static_cast<long double>(ticks)); }

DateTime DateTime::MaxValue() { return DateTime(kMaxTicks); }

// The common exit for tick sums. It takes a long double so that a huge or NaN amount can be tested
// before it becomes an integer. NaN fails both comparisons, so it needs its own test; it ends at
// the minimum, as negative results do.
DateTime DateTime::Clamped(long double t) {
    if (std::isnan(t) || t < 0 || t > static_cast<long double>(kMaxTicks)) {
        Debug::LogError("DateTime: the result is outside 0001-01-01 .. 9999-12-31");
        if (std::isnan(t) || t < 0) return DateTime();
        return DateTime(kMaxTicks);
    }
    // Rounds to the nearest tick, so that an amount such as 0.167 day, inexact in binary, does not
    // lose a tick by truncation.
    return DateTime(static_cast<std::int64_t>(std::llround(t)));
}

void DateTime::SetTestClock(std::optional<DateTime> now) { TestClock = now; }

DateTime DateTime::UtcNow() {
    if (TestClock) return *TestClock;
    auto since = chr::duration_cast<chr::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        chr::system_clock::now().time_since_epoch());
    return DateTime(kEpochDays * TimeSpan::TicksPerDay + since.count());
}

DateTime DateTime::Now() {
    // Returned without a zone offset, so under a test clock Now() and UtcNow() give the same
    // value.
    if (TestClock) return *TestClock;
    DateTime utc = UtcNow();
    // The zone's offset at this moment, from the C library (the zone database of std::chrono
    // is not in this standard library yet).
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC with summer time included: 7200 for UTC+2 adds two
    // hours.
    return utc.AddTicks(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

int DateTime::Year() const { return static_cast<int>(Ymd(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Ymd(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Ymd(ticks_).day())); }

DayOfWeek DateTime::dayOfWeek() const {
    chr::weekday wd{chr::sys_days{chr::days{ticks_ / TimeSpan::TicksPerDay - kEpochDays}}};
    return static_cast<DayOfWeek>(wd.c_encoding());
}

int DateTime::DayOfYear() const {
    auto ymd = Ymd(ticks_);
    chr::year_month_day first{ymd.year(), chr::January, chr::day{1}};
    // 5 March 2024 lies 64 days after 1 January, and the added 1 makes it day 65.
    return static_cast<int>(DaysOf(ymd) - DaysOf(first)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t t) const {
    // Adding in floating point keeps a large t from overflowing the 64-bit count before Clamped
    // can see it.
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(t));
}

DateTime DateTime::AddDays(double d) const {
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(d) * TimeSpan::TicksPerDay);
}
DateTime DateTime::AddHours(double h) const {
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(h) * TimeSpan::TicksPerHour);
}
DateTime DateTime::AddMinutes(double m) const {
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(m) * TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddSeconds(double s) const {
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(s) * TimeSpan::TicksPerSecond);
}
DateTime DateTime::AddMilliseconds(double ms) const {
    return Clamped(static_cast<long double>(ticks_) + static_cast<long double>(ms) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
    auto ymd = Ymd(ticks_);
    // Counts months from January of year 0, with January as 0, so that the carry into years is a
    // plain division. January 2024 plus 1 is 24289: year 2024, remainder 1, so February. long long
    // keeps a large months value from overflowing.
    long long total = static_cast<long long>(static_cast<int>(ymd.year())) * 12 +
                      static_cast<unsigned>(ymd.month()) - 1 + months;
    long long year = total / 12, month = total % 12 + 1;
    // A total of 12 is January of year 1, so anything lower lies before the calendar.
    if (total < 12 || year > 9999) {
        Debug::LogError("DateTime: adding " + std::to_string(months) + " months leaves the calendar");
        return year > 9999 ? MaxValue() : MinValue();
    }
    int day = std::min(static_cast<int>(static_cast<unsigned>(ymd.day())),
                       DaysInMonth(static_cast<int>(year), static_cast<int>(month)));
    chr::year_month_day to{chr::year{static_cast<int>(year)}, chr::month{static_cast<unsigned>(month)},
                           chr::day{static_cast<unsigned>(day)}};
    return DateTime(DaysOf(to) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay);
}

bool DateTime::IsLeapYear(int year) { return chr::year{year}.is_leap(); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    chr::year_month_day_last last{chr::year{year}, chr::month_day_last{chr::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    // One letter alone names a standard format and is expanded by calling again with a longer
    // pattern. A '%' in front gives the custom field instead: "d" is the whole date, "%d" is the
    // day number.
    if (format.size() == 1) {
        switch (format[0]) {
            case 'd': return ToString("MM/dd/yyyy");
            case 'D': return ToString("dddd, dd MMMM yyyy");
            case 't': return ToString("HH:mm");
            case 'T': return ToString("HH:mm:ss");
            case 'g': return ToString("MM/dd/yyyy HH:mm");
            case 'G': return ToString("MM/dd/yyyy HH:mm:ss");
            case 's': return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'o':
            case 'O': return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff");
            default:
                Debug::LogError("DateTime format \"" + std::string(format) + "\" is not supported");
                return ToString("G");
        }
    }
    auto ymd = Ymd(ticks_);
    int year = static_cast<int>(ymd.year());
    int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        int n = static_cast<int>(run);
        switch (c) {
            case 'd':
                if (n <= 2) out += Pad(day, n);
                else if (n == 3) out += std::string(kDayNames[static_cast<int>(dayOfWeek())]).substr(0, 3);
                else out += kDayNames[static_cast<int>(dayOfWeek())];
                break;
            case 'M':
                if (n <= 2) out += Pad(month, n);
                else if (n == 3) out += std::string(kMonthNames[month - 1]).substr(0, 3);
                else out += kMonthNames[month - 1];
                break;
            case 'y':
                if (n <= 2) out += Pad(year % 100, n);
                else out += Pad(year, n);
                break;
            case 'H': out += Pad(Hour(), std::min(n, 2)); break;
            case 'h': out += Pad(Hour() % 12 == 0 ? 12 : Hour() % 12, std::min(n, 2)); break;
            case 'm': out += Pad(Minute(), std::min(n, 2)); break;
            case 's': out += Pad(Second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                // Digits are cut, not rounded: 80 ms is 800000 ticks, padded to 0800000, so fff
                // gives 080 and FFF gives 08.
                std::string f = Pad(fraction, 7).substr(0, static_cast<std::size_t>(std::min(n, 7)));
                if (c == 'F')
                    while (!f.empty() && f.back() == '0') f.pop_back();
                out += f;
                break;
            }
            case 't': out += (Hour() < 12 ? std::string("AM") : std::string("PM")).substr(0, n == 1 ? 1 : 2); break;
            case '%': break;
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[i + 1]);
                // Overrides the counted run, since a backslash takes just the next character with
                // it: two in a row write one backslash. At the end of the format nothing is
                // written.
                run = 2;
                break;
            case '\'':
            case '"': {
                std::size_t end = format.find(c, i + 1);
                // An unclosed quote takes the rest of the format. The step then lands one past the
                // end, where the loop test stops.
                if (end == std::string_view::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                run = end - i + 1;
                break;
            }
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace engine
