/*
 * Moves dates between years without building an invalid one and formats dates as day-first text.
 */
#include "game/passengers/Dates.h"

#include <algorithm>
#include <cstdio>

namespace Passengers::Dates {

engine::DateTime WithYear(const engine::DateTime& date, int year) {
    // Clamped before the month length is looked up, since that lookup needs a valid year: AddYears
    // on 9990 with 20 asks for 10010 and gets 9999.
    year = std::clamp(year, 1, 9999);
    const int month = date.Month();
    const int day = std::min(date.Day(), engine::DateTime::DaysInMonth(year, month));
    return engine::DateTime(year, month, day);
}

engine::DateTime AddYears(const engine::DateTime& date, int years) {
    return WithYear(date, date.Year() + years);
}

std::string ToDateString(int day, int month, int year) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%d", day, month, year);
    return buf;
}

std::string ToDateString(const engine::DateTime& date) { return ToDateString(date.Day(), date.Month(), date.Year()); }

}  // namespace Passengers::Dates
