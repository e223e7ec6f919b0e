#pragma once
// How a passenger pays. Scammers are None, TravelPassIncorrect and CardInvalid.

#include <cstdint>

#include "game/frame/PassengerKinds.h"

namespace Passengers {

enum class PaymentTypes : std::int32_t {
    Unset = 0,
    Cash = 1,
    Card = 2,
    None = 3,
    TravelPassCorrect = 4,
    TravelPassIncorrect = 5,
    CardInvalid = 6,
};

}  // namespace Passengers
