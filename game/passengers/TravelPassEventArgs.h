/*
 * Carries the data of one pass to listeners that receive it as a Frame::EventArgs and cast it down
 * to this type. It has no setters, and it owns its strings and labels, so it does not depend on
 * the pass's own strings.
 */
#pragma once
// What a taken travel pass tells the dialogue.

#include <string>

#include "engine/locale/LocalizedString.h"
#include "game/frame/TakeableItem.h"

namespace Passengers {

class TravelPassEventArgs : public Frame::EventArgs {
public:
    // Four strings and then three labels follow each other, so two swapped arguments of the same
    // type still compile; keep to the order of the names.
    TravelPassEventArgs(std::string fullName, std::string dateOfBirth, std::string avatarPhoto, std::string expireDate,
                        engine::LocalizedString sex, engine::LocalizedString ageGroup,
                        engine::LocalizedString passengerType)
        : _fullName(std::move(fullName)),
          _dateOfBirth(std::move(dateOfBirth)),
          _avatarPhoto(std::move(avatarPhoto)),
          _expireDate(std::move(expireDate)),
          _sex(std::move(sex)),
          _ageGroup(std::move(ageGroup)),
          _passengerType(std::move(passengerType)) {}

    // The getters return references into this object, so copy a value that must outlive it.
    const std::string& FullName() const { return _fullName; }
    const std::string& DateOfBirth() const { return _dateOfBirth; }
    /// Sprite name; empty for no photo.
    const std::string& AvatarPhoto() const { return _avatarPhoto; }
    // Held as text, not as a date to compare with.
    const std::string& ExpireDate() const { return _expireDate; }
    /// Empty when the pass carries no such label.
    const engine::LocalizedString& Sex() const { return _sex; }
    const engine::LocalizedString& AgeGroup() const { return _ageGroup; }
    const engine::LocalizedString& PassengerType() const { return _passengerType; }

private:
    std::string _fullName;
    std::string _dateOfBirth;
    std::string _avatarPhoto;
    std::string _expireDate;
    engine::LocalizedString _sex;
    engine::LocalizedString _ageGroup;
    engine::LocalizedString _passengerType;
};

}  // namespace Passengers
