#pragma once
// Makes a passenger's travel pass and, for a holder who pays with a forged one, falsifies one or
// more of its fields. On space routes the pass also shows the holder's kind, on extended routes
// its sex and age group, and those labels can be forged too.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/locale/LocalizedString.h"
#include "engine/platform/DateTime.h"
#include "game/frame/IPassengersManager.h"
#include "game/passengers/PassengerData.h"
#include "game/passengers/PassengerItemsFactory.h"
#include "game/passengers/PaymentTypes.h"

namespace Bus {
class Route;
}

namespace Passengers {

class TravelPassUnit;

/// Which pass the holder's route uses; space is checked before extended.
enum class TravelPassLayout { Regular, Space, Extended };

class TravelPassFactory : public PassengerItemsFactory {
public:
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    std::string fSexKey, mSexKey;
    std::string childAgeKey, adultAgeKey, olderAgeKey;
    std::string humanTypeKey, alienTypeKey, robotTypeKey;
    /// Sprite names of the photos a forged photo is drawn from.
    std::vector<std::string> avatars;

    /// The string table that holds the label keys.
    static constexpr const char* kLabelsTable = "InGame";

    /// What the pass copies from its holder.
    struct Holder {
        std::string fullName;
        engine::DateTime dateOfBirth;
        std::string avatarPhoto;
        PaymentTypes paymentType = PaymentTypes::Unset;
        bool wholeTravelPassFalsified = false;
        Passengers::Sex sex = Passengers::Sex::Male;
        AgeGroups ageGroup = AgeGroups::Unset;
        PassengerTypes passengerType = PassengerTypes::Unset;
        TravelPassLayout layout = TravelPassLayout::Regular;
    };

    PassengerItem* CreateItem(engine::Transform* spawnLocation, Passenger* holder, ItemTakenHandler handler) const override;

    /// Fills (and for a forged pass falsifies) `pass` for `holder`, with `today` as the date
    /// expiry dates are drawn around.
    void FillPass(TravelPassUnit& pass, const Holder& holder, const engine::DateTime& today) const;

    /// A random expiry date after today (up to two years ahead) or, expired, before today (up to
    /// two years back), as text and as date; today comes from the passengers service.
    std::pair<std::string, engine::DateTime> GenerateRandomExpireDate(bool isExpired) const;
    static std::pair<std::string, engine::DateTime> GenerateRandomExpireDate(bool isExpired,
                                                                             const engine::DateTime& today);
    static std::string GetDateString(int day, int month, int year);
    /// A photo of `avatars` other than `correctPhoto`; empty (no photo) when there is none.
    std::string ChooseIncorrectAvatarPhoto(const std::string& correctPhoto) const;

    /// The layout of passes on `route` (regular without one).
    static TravelPassLayout LayoutOf(const Routes::Route* route);

    /// The label of a sex, age group or kind; empty for Unset.
    engine::LocalizedString SexLabel(Passengers::Sex sex) const;
    engine::LocalizedString AgeGroupLabel(AgeGroups ageGroup) const;
    engine::LocalizedString PassengerTypeLabel(PassengerTypes type) const;

    /// What is wrong with the factory's content (fewer than two photos); empty when nothing is.
    std::vector<std::string> CheckContent() const;
};

}  // namespace Passengers
