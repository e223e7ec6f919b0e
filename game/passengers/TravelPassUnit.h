#pragma once
// A travel pass card: the holder's name, date of birth, photo and expiry date, and on space and
// extended routes labels of kind, sex and age group. A forged pass has a false photo, a past
// expiry date or false labels.

#include <string>

#include "engine/core/Routine.h"
#include "engine/locale/LocalizedString.h"
#include "game/passengers/PassengerItem.h"

namespace Passengers {

class TravelPassUnit : public PassengerItem {
    std::string _fullName;
    std::string _dateOfBirth;
    std::string _avatarPhoto;
    std::string _expireDate;
    engine::LocalizedString _sex;
    engine::LocalizedString _ageGroup;
    engine::LocalizedString _passengerType;
    bool _isFalsified = false;
    bool _avatarFalsified = false;
    bool _expireDateFalsified = false;

public:
    const std::string& FullName() const { return _fullName; }
    void SetFullName(std::string v) { _fullName = std::move(v); }
    const std::string& DateOfBirth() const { return _dateOfBirth; }
    void SetDateOfBirth(std::string v) { _dateOfBirth = std::move(v); }
    /// Sprite name; empty for no photo.
    const std::string& AvatarPhoto() const { return _avatarPhoto; }
    void SetAvatarPhoto(std::string v) { _avatarPhoto = std::move(v); }
    const std::string& ExpireDate() const { return _expireDate; }
    void SetExpireDate(std::string v) { _expireDate = std::move(v); }
    const engine::LocalizedString& Sex() const { return _sex; }
    void SetSex(engine::LocalizedString v) { _sex = std::move(v); }
    const engine::LocalizedString& AgeGroup() const { return _ageGroup; }
    void SetAgeGroup(engine::LocalizedString v) { _ageGroup = std::move(v); }
    const engine::LocalizedString& PassengerType() const { return _passengerType; }
    void SetPassengerType(engine::LocalizedString v) { _passengerType = std::move(v); }
    bool IsFalsified() const { return _isFalsified; }
    void SetIsFalsified(bool v) { _isFalsified = v; }
    bool AvatarFalsified() const { return _avatarFalsified; }
    void SetAvatarFalsified(bool v) { _avatarFalsified = v; }
    bool ExpireDateFalsified() const { return _expireDateFalsified; }
    void SetExpireDateFalsified(bool v) { _expireDateFalsified = v; }

    /// Raises ItemTaken with the pass's current data.
    void TriggerTakeAction();

    /// Raises ItemTaken at once, or, when the game is paused now, on the first frame it no
    /// longer is, so the dialogue always gets the pass exactly once. Takes the place of the
    /// takeable item's start step.
    void Start() override;

private:
    engine::Routine TakeWhenUnpaused();
};

}  // namespace Passengers
