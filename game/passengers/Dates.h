#pragma once
// Calendar helpers of passenger identities and travel passes. A day that does not exist in its
// target month becomes that month's last day, so no invalid date is ever built.

#include <string>

#include "engine/platform/DateTime.h"

namespace Passengers::Dates {

/// `date` moved into `year` (1 to 9999); 29 February in a common year becomes 28 February.
engine::DateTime WithYear(const engine::DateTime& date, int year);
/// `date` plus whole calendar years (negative goes back), clamped the same way.
engine::DateTime AddYears(const engine::DateTime& date, int years);
/// "dd/mm/yyyy": day and month with two digits, the year as a plain number.
std::string ToDateString(int day, int month, int year);
std::string ToDateString(const engine::DateTime& date);

}  // namespace Passengers::Dates
