/*
 * Checks the date class through its public calls: calendar fields, arithmetic, the errors at both
 * ends of the range, text output and the test clock. Comparisons between DateTime values hold to
 * the tick, so rounding slips show up. The clock test changes shared static state and has to put
 * it back.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(DateTime, FieldsAndCalendar) {
    DateTime d(2024, 3, 5, 14, 7, 9, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 5);
    EXPECT_EQ(d.Hour(), 14);
    EXPECT_EQ(d.Minute(), 7);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.dayOfWeek(), DayOfWeek::Tuesday);
    // January, the leap February and five days of March make 65.
    EXPECT_EQ(d.DayOfYear(), 31 + 29 + 5);
    EXPECT_EQ(d.Date(), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    // A century year is a leap year only when 400 divides it, so 1900 has no 29 February and 2000
    // has one.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_FALSE(DateTime::TryCreate(2023, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2023, 4, 31));
    EXPECT_FALSE(DateTime::TryCreate(0, 1, 1));
    EXPECT_TRUE(DateTime::TryCreate(9999, 12, 31, 23, 59, 59, 999));
    // Holds only if the day offset between year 1 and 1970 is right, since the first day must come
    // out as tick 0.
    EXPECT_EQ(DateTime(1, 1, 1), DateTime::MinValue());
    EXPECT_EQ(DateTime(1970, 1, 1).dayOfWeek(), DayOfWeek::Thursday);
}

TEST(DateTime, Arithmetic) {
    DateTime today(2024, 2, 28);
    struct Case {
        DateTime got, want;
    } cases[] = {
        {today.AddDays(1), DateTime(2024, 2, 29)},
        {today.AddDays(2), DateTime(2024, 3, 1)},
        {DateTime(2023, 12, 31).AddDays(1), DateTime(2024, 1, 1)},
        {today.AddDays(-59), DateTime(2023, 12, 31)},
        {DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28)},
        {DateTime(2024, 2, 29).AddYears(-2), DateTime(2022, 2, 28)},
        {DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29)},
        {DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29)},
        {DateTime(2024, 11, 30).AddMonths(3), DateTime(2025, 2, 28)},
        {DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28)},
        // Fractional days, as a notification schedule uses them: 0.167 day = 4 h 0 min 28.8 s.
        {DateTime(2024, 5, 1, 8, 0, 0).AddDays(0.167), DateTime(2024, 5, 1, 12, 0, 28, 800)},
        {DateTime(2024, 5, 1, 8, 0, 0).AddDays(2.5), DateTime(2024, 5, 3, 20, 0, 0)},
        {DateTime(2024, 5, 1, 23, 50).AddMinutes(15), DateTime(2024, 5, 2, 0, 5)},
    };
    // The text is printed only when a case fails, with milliseconds so that a miss in the
    // fractional-day cases can be seen.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.got.ToString("yyyy-MM-dd HH:mm:ss.fff");

    // Whole days between two dates (a pass valid from tomorrow to two years ahead).
    DateTime start = today.AddDays(1), end = today.AddYears(2);
    // From 29 February 2024 to 28 February 2026: 365 days to 28 February 2025 and 365 more.
    EXPECT_EQ((end - start).Days(), 730);
    EXPECT_EQ((DateTime(2025, 1, 1) - DateTime(2024, 1, 1)).Days(), 366);
    EXPECT_LT(start, end);
    EXPECT_EQ(start + (end - start), end);
    EXPECT_EQ(DateTime(2024, 5, 1, 18, 30).TimeOfDay(), TimeSpan(18, 30, 0));
}

TEST(DateTime, EdgesOfTheCalendarAreErrors) {
    LogCapture log;
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime(9999, 6, 1).AddYears(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2023, 2, 30), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(std::nan("")), DateTime::MinValue());
    // One error for each of the five calls above. TryCreate reports nothing itself, so the
    // impossible date is logged once, by the constructor.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST(DateTime, TextForms) {
    DateTime d(2024, 3, 5, 9, 4, 7, 80);
    EXPECT_EQ(d.ToString("dd.MM.yyyy"), "05.03.2024");
    EXPECT_EQ(d.ToString("dd/MM/yyyy"), "05/03/2024");
    EXPECT_EQ(d.ToString("d.M.yy"), "5.3.24");
    // 80 ms must keep its leading zero.
    EXPECT_EQ(d.ToString("HH:mm:ss.fff"), "09:04:07.080");
    EXPECT_EQ(d.ToString("h:mm tt"), "9:04 AM");
    EXPECT_EQ(d.ToString("dddd, d MMMM"), "Tuesday, 5 March");
    EXPECT_EQ(d.ToString("yyyy'-'MM'-'dd'T'HH"), "2024-03-05T09");
    EXPECT_EQ(d.ToString(), "03/05/2024 09:04:07");
    EXPECT_EQ(d.ToString("s"), "2024-03-05T09:04:07");
    // The in-game date line, with the formatting helper.
    EXPECT_EQ(Format("{0}/{1}/{2}", ToString(d.Day(), "D2"), ToString(d.Month(), "D2"), d.Year()), "05/03/2024");
}

TEST(DateTime, TestClockDrivesNowAndToday) {
    DateTime::SetTestClock(DateTime(2024, 7, 14, 7, 30));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 7, 14, 7, 30));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 7, 14));
    EXPECT_EQ(DateTime::Today().AddHours(8), DateTime(2024, 7, 14, 8, 0));
    // Without this the fixed time would stay in force for later tests in the same process.
    DateTime::SetTestClock(std::nullopt);
    // The real clock is somewhere sensible.
    EXPECT_GE(DateTime::UtcNow().Year(), 2024);
    // The difference is the zone offset, at most 14 hours east of UTC; zones to the west give a
    // negative value and pass too.
    EXPECT_LE((DateTime::Now() - DateTime::UtcNow()).TotalHours(), 15.0);
}
