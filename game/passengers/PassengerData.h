#pragma once
// A passenger type: which template to build a passenger from, its fight values, the parts of
// its identity that are fixed, and the weights of its paying method and wish to sit. Many
// passengers share one type; its only run-time state is the live content of its two bags.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/platform/DateTime.h"
#include "game/frame/WeightedRandomBag.h"
#include "game/passengers/PaymentTypes.h"

namespace Passengers {

/// When a passenger pays.
enum class PayingMethods : std::int32_t {
    Unset = 0,
    Avoid = 1,
    Immediate = 2,
    Wait = 3,
};

/// Whether a passenger looks for a standing spot or a seat.
enum class DesireToSit : std::int32_t {
    Unset = 0,
    Stand = 1,
    Sit = 2,
};

enum class Sex : std::int32_t {
    Male = 0,
    Female = 1,
};
constexpr std::array<Sex, 2> Enumerators(Sex) { return {Sex::Male, Sex::Female}; }

enum class AgeGroups : std::int32_t {
    Unset = 0,
    Child = 1,
    Adult = 2,
    Older = 3,
};
constexpr std::array<AgeGroups, 4> Enumerators(AgeGroups) {
    using enum AgeGroups;
    return {Unset, Child, Adult, Older};
}

enum class PassengerTypes : std::int32_t {
    Unset = 0,
    Human = 1,
    Alien = 2,
    Robot = 3,
};
constexpr std::array<PassengerTypes, 4> Enumerators(PassengerTypes) {
    using enum PassengerTypes;
    return {Unset, Human, Alien, Robot};
}

/// A fixed date of birth as the type's text gives it: day, month and year, or only a year.
struct FixedDateOfBirth {
    int day = 0;
    int month = 0;
    int year = 0;
    bool onlyYear = false;
};

/// Reads a type's date text: with `onlyYear` one decimal year, otherwise three full-stop
/// separated decimal numbers (day first) that form a real date. Empty text and malformed
/// text both give nothing.
std::optional<FixedDateOfBirth> ParseFixedDateOfBirth(std::string_view text, bool onlyYear);

class PassengerData {
public:
    /// Name of the passenger template.
    std::string passengerPrefab;
    int maxHealth = 0;
    int aggressivenessThreshold = 0;
    /// Empty: a name is generated.
    std::string fullName;
    /// "dd.mm.yyyy", or a year with dobOnlyYear; empty: a date is generated.
    std::string dateOfBirth;
    bool dobOnlyYear = false;
    /// Sprite name of the photo; empty for none.
    std::string avatarPhoto;
    Passengers::Sex sex = Passengers::Sex::Male;
    AgeGroups ageGroup = AgeGroups::Unset;
    Passengers::PassengerTypes passengerType = Passengers::PassengerTypes::Unset;
    PayingMethods payingMethod = PayingMethods::Unset;
    // The bags are the type's run-time state, refilled by the crowd service on a shared asset.
    mutable Utils::WeightedRandomBag<PayingMethods> payingMethodWeights;
    Passengers::PaymentTypes paymentType = Passengers::PaymentTypes::Unset;
    Passengers::DesireToSit desireToSit = Passengers::DesireToSit::Unset;
    mutable Utils::WeightedRandomBag<Passengers::DesireToSit> desireToSitWeights;
    bool shouldBeOneInBus = false;

    template <class F>
    void Fields(F& f) {
        f("passengerPrefab", passengerPrefab);
        f("maxHealth", maxHealth, engine::FieldRange(0, 1e6));
        f("aggressivenessThreshold", aggressivenessThreshold, engine::FieldRange(0, 1e6));
        f("fullName", fullName, engine::kOptionalField);
        f("dateOfBirth", dateOfBirth, engine::kOptionalField);
        f("dobOnlyYear", dobOnlyYear, engine::kOptionalField);
        f("avatarPhoto", avatarPhoto, engine::kOptionalField);
        f("sex", sex);
        f("ageGroup", ageGroup);
        f("passengerType", passengerType);
        f("payingMethod", payingMethod, engine::kOptionalField);
        f("payingMethodWeights", payingMethodWeights, engine::kOptionalField);
        f("paymentType", paymentType, engine::kOptionalField);
        f("desireToSit", desireToSit, engine::kOptionalField);
        f("desireToSitWeights", desireToSitWeights, engine::kOptionalField);
        f("shouldBeOneInBus", shouldBeOneInBus, engine::kOptionalField);
    }

    /// The type at assets/data/<path>.json. Its date of birth is checked once, when it is first
    /// loaded: a text that is no valid date is reported with the file and the field and then
    /// counts as empty, so passengers of the type get a generated date.
    static std::shared_ptr<const PassengerData> Load(std::string_view path);
    /// The same check on a type built in code; `source` names it in the message. True when the
    /// date text is usable.
    bool CheckDateOfBirth(std::string_view source) const;

    const std::string& PassengerPrefab() const { return passengerPrefab; }
    int MaxHealth() const { return maxHealth; }
    int AggressivenessThreshold() const { return aggressivenessThreshold; }
    const std::string& FullName() const { return fullName; }
    const std::string& DateOfBirth() const { return dateOfBirth; }
    bool DobOnlyYear() const { return dobOnlyYear; }
    const std::string& AvatarPhoto() const { return avatarPhoto; }
    Passengers::Sex Sex() const { return sex; }
    AgeGroups AgeGroup() const { return ageGroup; }
    Passengers::PassengerTypes PassengerType() const { return passengerType; }
    PayingMethods PayingMethod() const { return payingMethod; }
    Passengers::PaymentTypes PaymentType() const { return paymentType; }
    Passengers::DesireToSit DesireToSit() const { return desireToSit; }
    bool ShouldBeOneInBus() const { return shouldBeOneInBus; }

    /// The fixed date of birth, when the type has a usable one.
    std::optional<FixedDateOfBirth> FixedDate() const;

    PayingMethods GetRandomPayingMethod() const { return payingMethodWeights.GetRandom(); }
    Passengers::DesireToSit GetRandomDesireToSit() const { return desireToSitWeights.GetRandom(); }
    void InitializePremadeEntries() const;
    void ClearWeightedBags() const;

private:
    mutable bool _dateChecked = false;
    mutable bool _dateUsable = true;
};

}  // namespace Passengers
