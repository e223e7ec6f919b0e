#pragma once
// The changes some items make to their holder's fight values: a divided anger threshold and a
// divided or multiplied maximum health. A divisor of 0 or one that is not finite is a content
// error; the division is then skipped.

namespace Passengers {

class PassengerFight;

namespace HolderWeakening {

bool IsValidDivisor(float divisor);
/// Logs a content error for an invalid divisor; true when it is valid.
bool CheckDivisor(const char* item, const char* field, float divisor);
/// A health value truncated toward zero and held inside the int range.
int ToHealth(float value);
void DivideThreshold(PassengerFight& fight, float divisor);
void DivideMaxHealth(PassengerFight& fight, float divisor);
void MultiplyMaxHealth(PassengerFight& fight, float multiplier);

}  // namespace HolderWeakening
}  // namespace Passengers
