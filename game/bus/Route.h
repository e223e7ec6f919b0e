#pragma once
// One bus route: its stops on the track, the passenger types that ride it, how their payment is
// drawn and which travel-pass layout it uses. Shared data; at run time only the weighted tables
// are refilled from their presets.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/frame/WeightedRandomBag.h"
#include "game/passengers/PassengerData.h"
#include "game/passengers/PaymentTypes.h"

namespace Bus {

class Route {
public:
    /// Asset paths of the passenger types that can be generated on this route.
    std::vector<std::string> passengerTypes;
    bool isTravelPassExtended = false;
    bool isTravelPassSpace = false;
    bool isGravityModified = false;
    float modifiedGravity = 0.f;
    std::vector<std::string> busStopsNames;
    /// Track parameter of each stop; its length is the number of stops.
    std::vector<float> busStopsPercentages;
    mutable Utils::WeightedRandomBag<Passengers::PaymentTypes> paymentTypeWaitWeights;
    mutable Utils::WeightedRandomBag<Passengers::PaymentTypes> paymentTypeAvoidWeights;
    mutable Utils::WeightedRandomBag<Passengers::PaymentTypes> paymentTypeImmediateWeights;

    template <class F>
    void Fields(F& f) {
        f("passengerTypes", passengerTypes);
        f("isTravelPassExtended", isTravelPassExtended, engine::kOptionalField);
        f("isTravelPassSpace", isTravelPassSpace, engine::kOptionalField);
        f("isGravityModified", isGravityModified, engine::kOptionalField);
        f("modifiedGravity", modifiedGravity, engine::kOptionalField);
        f("busStopsNames", busStopsNames);
        f("busStopsPercentages", busStopsPercentages, engine::FieldRange(0, 1));
        f("paymentTypeWaitWeights", paymentTypeWaitWeights, engine::kOptionalField);
        f("paymentTypeAvoidWeights", paymentTypeAvoidWeights, engine::kOptionalField);
        f("paymentTypeImmediateWeights", paymentTypeImmediateWeights, engine::kOptionalField);
    }

    /// The passenger types, loaded on first use; a path that does not load is left out.
    const std::vector<std::shared_ptr<const Passengers::PassengerData>>& PassengerTypes() const;
    /// Replaces the types by ones built in code.
    void SetPassengerTypes(std::vector<std::shared_ptr<const Passengers::PassengerData>> types);

    bool IsTravelPassExtended() const { return isTravelPassExtended; }
    bool IsTravelPassSpace() const { return isTravelPassSpace; }
    bool IsGravityModified() const { return isGravityModified; }
    float ModifiedGravity() const { return modifiedGravity; }
    const std::vector<std::string>& BusStopsNames() const { return busStopsNames; }
    const std::vector<float>& BusStopsPercentages() const { return busStopsPercentages; }

    Passengers::PaymentTypes GetRandomWaitPaymentType() const { return paymentTypeWaitWeights.GetRandom(); }
    Passengers::PaymentTypes GetRandomAvoidPaymentType() const { return paymentTypeAvoidWeights.GetRandom(); }
    Passengers::PaymentTypes GetRandomImmediatePaymentType() const { return paymentTypeImmediateWeights.GetRandom(); }

    void ClearWeightedBags() const;
    void InitializePremadeEntries() const;

private:
    mutable bool _typesLoaded = false;
    mutable std::vector<std::shared_ptr<const Passengers::PassengerData>> _types;
};

}  // namespace Bus
