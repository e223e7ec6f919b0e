/*
 * Fills upgrade levels from JSON, where every key is required and a missing or mistyped one throws
 * std::runtime_error.
 */
#include "game/visitors/UpgradeLevelStrategy.h"

#include <stdexcept>
#include <string>

namespace Utils {

namespace {
template <class T>
void Read(const engine::Json& j, const char* key, T& out, bool integer) {
    if (!j.contains(key)) throw std::runtime_error(std::string("missing \"") + key + "\"");
    const auto& v = j[key];
    // With integer set, 5 passes and 5.5 throws; without it both pass.
    if (integer ? !v.is_number_integer() : !v.is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is not a number of the right kind");
    out = v.get<T>();
}
}  // namespace

void from_json(const engine::Json& j, UpgradeLevelStrategy& s) {
    if (!j.is_object()) throw std::runtime_error("an upgrade level is an object");
    Read(j, "price", s.price, true);
    Read(j, "levelNumber", s.levelNumber, true);
}

void from_json(const engine::Json& j, LuckyCharmLevelStrategy& s) {
    // The cast selects the base overload, which also checks that j is an object; without it this
    // function would call itself endlessly.
    from_json(j, static_cast<UpgradeLevelStrategy&>(s));
    Read(j, "valuablePickupableChanceIncrease", s.valuablePickupableChanceIncrease, false);
    Read(j, "valuablePickupableCostMultiplier", s.valuablePickupableCostMultiplier, false);
}

}  // namespace Utils
