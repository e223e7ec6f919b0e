/*
 * Loads the passenger types on first request and keeps them, and passes clearing and refilling on
 * to the payment tables.
 */
#include "game/bus/Route.h"

namespace Bus {

const std::vector<std::shared_ptr<const Passengers::PassengerData>>& Route::PassengerTypes() const {
    if (!_typesLoaded) {
        // Set before the loop, so the paths are tried once: a type that fails to load is left out
        // and not tried again.
        _typesLoaded = true;
        for (const std::string& path : passengerTypes)
            if (auto type = Passengers::PassengerData::Load(path)) _types.push_back(std::move(type));
    }
    return _types;
}

void Route::SetPassengerTypes(std::vector<std::shared_ptr<const Passengers::PassengerData>> types) {
    _types = std::move(types);
    // Without the flag, the next PassengerTypes call would append the types loaded by path to
    // these.
    _typesLoaded = true;
}

void Route::ClearWeightedBags() const {
    paymentTypeWaitWeights.ClearBag();
    paymentTypeAvoidWeights.ClearBag();
    paymentTypeImmediateWeights.ClearBag();
}

void Route::InitializePremadeEntries() const {
    paymentTypeWaitWeights.InitializePremadeEntries();
    paymentTypeAvoidWeights.InitializePremadeEntries();
    paymentTypeImmediateWeights.InitializePremadeEntries();
}

}  // namespace Bus
