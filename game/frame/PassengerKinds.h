#pragma once
// The 32-bit kinds a passenger is drawn with, declared for the route data and the stops; the
// passengers define their values.

#include <cstdint>

namespace Passengers {
enum class PayingMethods : std::int32_t;
enum class DesireToSit : std::int32_t;
enum class PaymentTypes : std::int32_t;
namespace AdditionalItems {
enum class AdditionalItem : std::int32_t;
}
}  // namespace Passengers
