#pragma once
// The 32-bit kinds a passenger is drawn with, declared for the route data and the stops; the
// passengers define their values.

#include <cstdint>
#include <span>

namespace Passengers {
enum class PayingMethods : std::int32_t;
enum class DesireToSit : std::int32_t;
enum class PaymentTypes : std::int32_t;
namespace AdditionalItems {
enum class AdditionalItem : std::int32_t;
/// Every kind, for the data readers (defined with the kinds).
std::span<const AdditionalItem> Enumerators(AdditionalItem);
}  // namespace AdditionalItems
// Every value of each, for the data readers: the route data reads them by number.
std::span<const PayingMethods> Enumerators(PayingMethods);
std::span<const DesireToSit> Enumerators(DesireToSit);
std::span<const PaymentTypes> Enumerators(PaymentTypes);
}  // namespace Passengers
