/*
 * Turns a passenger into a filled pass item. CreateItem spawns the item, copies the passenger's
 * data into a Holder, settles today's date and calls FillPass. FillPass writes a genuine pass
 * first and then, for a forged one, overwrites randomly drawn fields, so whatever is not drawn
 * stays correct. The random draws go through engine::Random, so seeding it makes a pass
 * repeatable.
 */
#include "game/passengers/TravelPassFactory.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/Transform.h"
#include "game/bus/Route.h"
#include "game/passengers/Dates.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/TravelPassUnit.h"

namespace Passengers {

namespace {

// The fields a forgery can touch. Name and date of birth are not among them, so they match the
// holder even on a forged pass.
enum class PassField { Photo, ExpireDate, Kind, Sex, AgeGroup };

// An unset key gives an empty label instead of one that points into the table without a key.
engine::LocalizedString Label(const std::string& key) {
    if (key.empty()) return {};
    return engine::LocalizedString{TravelPassFactory::kLabelsTable, key};
}

}  // namespace

TravelPassLayout TravelPassFactory::LayoutOf(const Routes::Route* route) {
    if (!route) return TravelPassLayout::Regular;
    if (route->IsTravelPassSpace()) return TravelPassLayout::Space;
    if (route->IsTravelPassExtended()) return TravelPassLayout::Extended;
    return TravelPassLayout::Regular;
}

// Tests for Male alone, so any other value takes the female key.
engine::LocalizedString TravelPassFactory::SexLabel(Passengers::Sex sex) const {
    return Label(sex == Passengers::Sex::Male ? mSexKey : fSexKey);
}

engine::LocalizedString TravelPassFactory::AgeGroupLabel(AgeGroups ageGroup) const {
    switch (ageGroup) {
        case AgeGroups::Child: return Label(childAgeKey);
        case AgeGroups::Adult: return Label(adultAgeKey);
        case AgeGroups::Older: return Label(olderAgeKey);
        default: return {};
    }
}

engine::LocalizedString TravelPassFactory::PassengerTypeLabel(PassengerTypes type) const {
    switch (type) {
        case PassengerTypes::Human: return Label(humanTypeKey);
        case PassengerTypes::Alien: return Label(alienTypeKey);
        case PassengerTypes::Robot: return Label(robotTypeKey);
        default: return {};
    }
}

PassengerItem* TravelPassFactory::CreateItem(engine::Transform* spawnLocation, Passenger* holder,
                                            ItemTakenHandler handler) const {
    if (!spawnLocation || !holder) return nullptr;
    auto* pass = engine::Instantiate<TravelPassUnit>(itemPrefab, spawnLocation->position(), spawnLocation->rotation());
    if (!pass) return nullptr;
    pass->transform().SetParent(spawnLocation, true);
    // This copy lets FillPass work without a Passenger or a route, so it can be run on hand-made
    // data.
    Holder h;
    h.fullName = holder->FullName();
    h.dateOfBirth = holder->DateOfBirth();
    h.avatarPhoto = holder->AvatarPhoto();
    h.paymentType = holder->PaymentType();
    h.wholeTravelPassFalsified = holder->WholeTravelPassFalsified();
    h.sex = holder->Sex();
    h.ageGroup = holder->AgeGroup();
    h.passengerType = holder->PassengerType();
    h.layout = LayoutOf(holder->Route().get());
    // The system date is only the fallback; a live passengers service replaces it with the game's
    // own date.
    engine::DateTime today = engine::DateTime::Today();
    if (auto* crowd = engine::LiveInstance(passengersManagerSocket)) today = crowd->CurrentDate();
    FillPass(*pass, h, today);
    // Added after the filling, so the handler cannot see a half-filled pass.
    if (handler) pass->ItemTaken.AddFor(pass, std::move(handler));
    return pass;
}

void TravelPassFactory::FillPass(TravelPassUnit& pass, const Holder& holder, const engine::DateTime& today) const {
    pass.SetFullName(holder.fullName);
    pass.SetDateOfBirth(Dates::ToDateString(holder.dateOfBirth));
    pass.SetIsFalsified(holder.paymentType == PaymentTypes::TravelPassIncorrect);
    pass.SetAvatarPhoto(holder.avatarPhoto);
    // A forged pass gets a valid date here too; it is kept unless ExpireDate is drawn below.
    pass.SetExpireDate(GenerateRandomExpireDate(false, today).first);

    // Photo and expiry date can be forged on every layout. Each case below adds the labels it has
    // just written, so a label the layout does not show is never drawn.
    std::vector<PassField> candidates{PassField::Photo, PassField::ExpireDate};
    switch (holder.layout) {
        case TravelPassLayout::Space:
            pass.SetPassengerType(PassengerTypeLabel(holder.passengerType));
            candidates.push_back(PassField::Kind);
            break;
        case TravelPassLayout::Extended:
            pass.SetSex(SexLabel(holder.sex));
            pass.SetAgeGroup(AgeGroupLabel(holder.ageGroup));
            candidates.push_back(PassField::Sex);
            candidates.push_back(PassField::AgeGroup);
            break;
        case TravelPassLayout::Regular:
            break;
    }
    if (!pass.IsFalsified()) return;

    const int k = static_cast<int>(candidates.size());
    // The upper bound of Range is exclusive, hence k + 1: an extended pass has k = 4 and gets 1 to
    // 4 false fields.
    const int n = holder.wholeTravelPassFalsified ? k : engine::Random::Range(1, k + 1);
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        const PassField field = candidates[at];
        // Removing the drawn field keeps it from being picked twice, so exactly n different fields
        // become false. From {Photo, ExpireDate, Kind}, at = 1 forges the expiry date and leaves
        // {Photo, Kind}. As n is at most k, the list is never empty at a draw.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        switch (field) {
            case PassField::Photo:
                pass.SetAvatarPhoto(ChooseIncorrectAvatarPhoto(holder.avatarPhoto));
                pass.SetAvatarFalsified(true);
                break;
            case PassField::ExpireDate:
                pass.SetExpireDate(GenerateRandomExpireDate(true, today).first);
                pass.SetExpireDateFalsified(true);
                break;
            // A false label is an absent one.
            case PassField::Kind: pass.SetPassengerType({}); break;
            case PassField::Sex: pass.SetSex({}); break;
            case PassField::AgeGroup: pass.SetAgeGroup({}); break;
        }
    }
}

std::pair<std::string, engine::DateTime> TravelPassFactory::GenerateRandomExpireDate(bool isExpired) const {
    engine::DateTime today = engine::DateTime::Today();
    if (auto* crowd = engine::LiveInstance(passengersManagerSocket)) today = crowd->CurrentDate();
    return GenerateRandomExpireDate(isExpired, today);
}

// Today belongs to neither span. For 5 March 2024 a valid date starts at 6 March 2024 and ends at
// 5 March 2026, which is days = 729; an expired one runs from 5 March 2022 to 4 March 2024, which
// is days = 730.
std::pair<std::string, engine::DateTime> TravelPassFactory::GenerateRandomExpireDate(bool isExpired,
                                                                                     const engine::DateTime& today) {
    const engine::DateTime start = isExpired ? Dates::AddYears(today, -2) : today.AddDays(1);
    const engine::DateTime end = isExpired ? today.AddDays(-1) : Dates::AddYears(today, 2);
    const int days = static_cast<int>((end - start).ticks / engine::TimeSpan::TicksPerDay);
    // The + 1 makes the last day reachable, since Range leaves out its upper bound.
    const engine::DateTime date = start.AddDays(engine::Random::Range(0, days + 1));
    return {Dates::ToDateString(date), date};
}

std::string TravelPassFactory::GetDateString(int day, int month, int year) { return Dates::ToDateString(day, month, year); }

std::string TravelPassFactory::ChooseIncorrectAvatarPhoto(const std::string& correctPhoto) const {
    // Pointers into avatars spare copying the names; they hold because the list does not change
    // during the call. A name listed twice is twice as likely.
    std::vector<const std::string*> others;
    for (const std::string& a : avatars)
        if (a != correctPhoto) others.push_back(&a);
    // Without this, the draw below would index an empty list.
    if (others.empty()) return {};
    return *others[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
}

std::vector<std::string> TravelPassFactory::CheckContent() const {
    std::vector<std::string> problems;
    // Two is the least that leaves a choice: if the holder's photo is one of them, one other
    // remains.
    if (avatars.size() < 2) problems.push_back("the travel-pass factory has fewer than two avatar photos to forge from");
    return problems;
}

}  // namespace Passengers
