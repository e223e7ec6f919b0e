/*
 * Changes a fighter's threshold and maximum health for the items that weaken or strengthen their
 * holder. CheckDivisor reports a bad setting, while the divide functions test it again silently,
 * as they can run at every drink.
 */
#include "game/passengers/items/HolderWeakening.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/passengers/PassengerFight.h"

namespace Passengers::HolderWeakening {

// Negative divisors pass.
bool IsValidDivisor(float divisor) { return std::isfinite(divisor) && divisor != 0.f; }

bool CheckDivisor(const char* item, const char* field, float divisor) {
    if (IsValidDivisor(divisor)) return true;
    engine::Debug::LogError(std::string(item) + ": " + field + " " + std::to_string(divisor) +
                            " is not a valid divisor; the value it divides stays unchanged");
    return false;
}

// Casting NaN or a value outside the int range to int is undefined in C++, so those cases return
// before the cast. The comparison is done in double because a float cannot hold the largest int
// exactly.
int ToHealth(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

void DivideThreshold(PassengerFight& fight, float divisor) {
    if (!IsValidDivisor(divisor)) return;
    fight.SetAggressivenessThreshold(fight.AggressivenessThreshold() / divisor);
}

void DivideMaxHealth(PassengerFight& fight, float divisor) {
    if (!IsValidDivisor(divisor)) return;
    fight.SetMaxHealth(ToHealth(static_cast<float>(fight.MaxHealth()) / divisor));
}

// The multiplier is not checked; ToHealth turns a NaN result into 0 and limits an infinite one.
void MultiplyMaxHealth(PassengerFight& fight, float multiplier) {
    fight.SetMaxHealth(ToHealth(multiplier * static_cast<float>(fight.MaxHealth())));
}

}  // namespace Passengers::HolderWeakening
