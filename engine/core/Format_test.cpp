#include "engine/core/Format.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(Format, DefaultFloatTextIsShortestRoundTrip) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {12.5f, "12.5"},     {40.f, "40"},           {0.1f, "0.1"},        {105.f, "105"},
        {49.5f, "49.5"},     {-60.f, "-60"},         {0.3f, "0.3"},        {1.f / 3.f, "0.33333334"},
        {65747.125f, "65747.125"}, {16777216.f, "16777216"}, {1e8f, "100000000"}, {1e9f, "1E+09"},
        {0.0001f, "0.0001"}, {0.00001f, "1E-05"},    {1.5e-7f, "1.5E-07"}, {0.f, "0"},
        {-0.f, "-0"},        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"}, {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.v), c.text) << c.text;
    // A float sum that is not exactly 0.3 shows every digit it needs.
    EXPECT_EQ(ToString(0.1f + 0.2f), "0.3");
    EXPECT_EQ(ToString(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ToString(1e17), "1E+17");
    EXPECT_EQ(ToString(1e16), "10000000000000000");
    // Every float text reads back to the same float.
    for (float v : {3.14159274f, 1234.5678f, 9.99999e-5f, 7e22f, 1.17549435e-38f})
        EXPECT_EQ(std::strtof(ToString(v).c_str(), nullptr), v) << ToString(v);
}

TEST(Format, CompositeFormatsFromTheTexts) {
    struct Case {
        std::string got, want;
    } cases[] = {
        // Durations as hours, minutes and seconds (the endless leaderboard and end screen).
        {Format("{0:D1}:{1:D2}:{2:D2}", 1, 2, 5), "1:02:05"},
        {Format("{0:D1}:{1:D2}:{2:D2}", 0, 0, 0), "0:00:00"},
        {Format("{0:D1}:{1:D2}:{2:D2}", 23, 59, 59), "23:59:59"},
        // The in-game date with a two-digit day and month.
        {Format("{0}/{1}/{2}", ToString(5, "D2"), ToString(3, "D2"), 2024), "05/03/2024"},
        {Format("{0:D2}/{1:D2}/{2}", 28, 12, 1999), "28/12/1999"},
        // Counters and labels.
        {Format("<color=green>{0}</color>/<color=red>{1}</color>", 7, 2), "<color=green>7</color>/<color=red>2</color>"},
        {Format("{0}/{1}", 4, 3), "4/3"},
        {Format("{0}/{1}", 2, 3), "2/3"},
        {Format("Lv {0}", 3), "Lv 3"},
        {Format(" Ticket Price: {0}$", 5), " Ticket Price: 5$"},
        {Format("Day {0} Report", 12), "Day 12 Report"},
        {Format("<color=#FF3B00>{0}</color>/<color=#1A7D1A>{1}</color>", 45, 120),
         "<color=#FF3B00>45</color>/<color=#1A7D1A>120</color>"},
        // Money in the default float text followed by "$".
        {ToString(105.f) + "$", "105$"},
        {ToString(49.5f) + "$", "49.5$"},
        // A label template filled with the colour code, a count and a total; booleans as True/False.
        {Format("<color={0}>{1}</color> of {2}", "", 3, 5), "<color=>3</color> of 5"},
        {Format("Goal reached: {0}", true), "Goal reached: True"},
        {Format("Goal reached: {0}", false), "Goal reached: False"},
        // Log texts with UTF-8 and a long number.
        {Format("Không thể chia nhỏ số tiền còn lại: {0}", 7), "Không thể chia nhỏ số tiền còn lại: 7"},
        {Format("[ShopItem: {0}] Thiếu giá nâng cấp! Cần ít nhất {1} giá trị.", "Tickets", 5),
         "[ShopItem: Tickets] Thiếu giá nâng cấp! Cần ít nhất 5 giá trị."},
        {Format("App open ad paid {0} {1}.", 1500000LL, "USD"), "App open ad paid 1500000 USD."},
        // Float arguments in a localized template use the default float text.
        {Format("+{0}% speed for {1} s", 15.f, 2.5f), "+15% speed for 2.5 s"},
        // Escaped braces and alignment.
        {Format("{{{0}}}", 1), "{1}"},
        {Format("[{0,5}][{1,-4}]", 42, "ab"), "[   42][ab  ]"},
        {Format("{0} {0} {1}", "a", "b"), "a a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, OptionLabelsUseCustomFormats) {
    auto volume = [](float v) { return ToString((v - 0.0001f) / 0.9999f * 100.f, "0"); };
    EXPECT_EQ(volume(1.f), "100");
    EXPECT_EQ(volume(0.5f), "50");
    EXPECT_EQ(volume(0.0001f), "0");
    struct Case {
        float v;
        const char* format;
        const char* text;
    } cases[] = {
        {1.25f, "0.0", "1.3"},  // custom formats round half away from zero
        {2.f, "0.0", "2.0"},      {60.f, "0.0", "60.0"},   {0.05f, "0.0", "0.1"},
        {0.04f, "0.0", "0.0"},    {12.345f, "0.0", "12.3"}, {2.5f, "0", "3"},
        {-2.5f, "0", "-3"},       {0.125f, "0.00", "0.13"}, {99.96f, "0.0", "100.0"},
        {16777216.f, "0", "16777220"},  // seven digits of a float
        {5.f, "00.0", "05.0"},    {0.5f, "#.0", ".5"},     {1.5f, "0.##", "1.5"},
        {5.f, "0.##", "5"},       {0.f, "#", ""},          {1234567.f, "#,##0", "1,234,567"},
        {1234567.f, "0,", "1235"}, {0.256f, "0.0%", "25.6%"}, {12.5f, "'x'0\\#", "x13#"},
        {-5.f, "0;(0);zero", "(5)"}, {0.f, "0;(0);zero", "zero"}, {-0.001f, "0.0;(0.0);zero", "zero"},
        {-0.04f, "0.0", "-0.0"},  // the runtime keeps the sign of a negative rounded to zero
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.v, c.format), c.text) << c.v << " " << c.format;
    // A double keeps fifteen digits before the custom rounding.
    EXPECT_EQ(ToString(1.15, "0.0"), "1.2");
    EXPECT_EQ(ToString(1.005, "0.00"), "1.01");
}

TEST(Format, StandardFormatsRoundTiesToEven) {
    struct Case {
        double v;
        const char* format;
        const char* text;
    } cases[] = {
        {2.5, "F0", "2"},        {3.5, "F0", "4"},       {0.5, "F0", "0"},         {0.125, "F2", "0.12"},
        {0.25, "F1", "0.2"},     {0.75, "F1", "0.8"},    {0.15, "F1", "0.1"},      {1.15, "N1", "1.1"},
        {1234.5, "N0", "1,234"}, {1235.5, "N0", "1,236"}, {1234567.891, "N2", "1,234,567.89"},
        {-0.001, "F2", "-0.00"}, {3.0, "F", "3.00"},     {1234.5, "G4", "1234"},   {12345.0, "G3", "1.23E+04"},
        {0.1, "R", "0.1"},       {0.1, "G", "0.1"},      {1.0, "f1", "1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.v, c.format), c.text) << c.v << " " << c.format;
    EXPECT_EQ(ToString(16777216.f, "F0"), "16777216");
    EXPECT_EQ(ToString(0.1f, "F10"), "0.1000000015");
}

TEST(Format, Integers) {
    struct Case {
        long long v;
        const char* format;
        const char* text;
    } cases[] = {
        {5, "D2", "05"},       {-5, "D2", "-05"},     {123, "D2", "123"},  {7, "D1", "7"},
        {0, "D", "0"},         {1234567, "N0", "1,234,567"}, {1234, "N2", "1,234.00"}, {42, "F1", "42.0"},
        {5, "0.0", "5.0"},     {0, "#,##0", "0"},     {-7, "000", "-007"}, {12345, "G3", "1.23E+04"},
        {std::numeric_limits<long long>::min(), "", "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.v, c.format), c.text) << c.v << " " << c.format;
    EXPECT_EQ(ToString(40), "40");
    EXPECT_EQ(ToString(-3), "-3");
    EXPECT_EQ(ToString(18446744073709551615ull), "18446744073709551615");
}

TEST(Format, Durations) {
    TimeSpan run = TimeSpan::FromSeconds(3725.9);  // 1 h 2 min 5.9 s
    EXPECT_EQ(run.Hours(), 1);
    EXPECT_EQ(run.Minutes(), 2);
    EXPECT_EQ(run.Seconds(), 5);
    struct Case {
        TimeSpan t;
        const char* format;
        const char* text;
    } cases[] = {
        {TimeSpan::FromSeconds(125.9), "mm\\:ss", "02:05"},
        {TimeSpan::FromSeconds(125.9), "m\\:ss", "2:05"},
        {run, "hh\\:mm\\:ss", "01:02:05"},
        {run, "h':'mm':'ss'.'f", "1:02:05.9"},
        {run, "", "01:02:05.9000000"},
        {run, "g", "1:02:05.9"},
        {TimeSpan(0, 1, 2, 3), "c", "01:02:03"},
        {TimeSpan(2, 1, 2, 3, 0), "c", "2.01:02:03"},
        {TimeSpan(2, 1, 2, 3, 0), "G", "2:01:02:03.0000000"},
        {TimeSpan(2, 1, 2, 3, 0), "%d", "2"},
        {TimeSpan(-TimeSpan(0, 0, 1, 30).ticks), "c", "-00:01:30"},
        {TimeSpan(-TimeSpan(0, 0, 1, 30).ticks), "mm\\:ss", "01:30"},
        {TimeSpan(0, 25, 0, 0), "hh", "01"},  // hours within the day
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.t, c.format), c.text) << c.format;
    EXPECT_EQ(Format("{0:mm\\:ss}", TimeSpan::FromSeconds(59.99)), "00:59");
}

TEST(Format, BadFormatsAreLoggedNotThrown) {
    LogCapture log;
    EXPECT_EQ(Format("{0} and {2}", 1, 2), "1 and {2}");
    EXPECT_EQ(Format("{x} {0}", 1), "{x} 1");
    EXPECT_EQ(Format("{0", 1), "{0");
    EXPECT_EQ(Format("a } b", 1), "a } b");
    EXPECT_EQ(ToString(2.5f, "D2"), "2.5");          // D is for integers
    EXPECT_EQ(ToString(1.f, "0.0E+0"), "1");          // scientific custom formats are not supported
    EXPECT_EQ(ToString(TimeSpan(0, 1, 2), "mm:ss"), "00:01:02");  // ':' must be escaped
    EXPECT_EQ(log.Count(LogLevel::Error), 7);
    // A format of plain letters is literal text for a number, as in the runtime.
    EXPECT_EQ(ToString(5, "abc"), "abc");
}
