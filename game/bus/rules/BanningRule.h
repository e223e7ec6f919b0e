#pragma once
// Rules that ban some passengers: each one aboard costs the rule's fine at every stop. The
// kinds differ only in whom they ban: a carrier of one kind of extra item, or a child or an
// older passenger of one sex.

#include <memory>

#include "game/bus/SuddenRule.h"
#include "game/frame/IPassengersManager.h"
#include "game/passengers/AdditionalItem.h"
#include "game/passengers/PassengerData.h"

namespace SuddenRules::Rules {

class BanningRule : public SuddenRule {
public:
    BanningRule();

    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    int minFine = 0;
    /// Excluded from the draw.
    int maxFine = 0;

    template <class F>
    void Fields(F& f) {
        SuddenRule::Fields(f);
        f("minFine", minFine);
        f("maxFine", maxFine);
    }
    void ReadFields(engine::FieldReader& f) override { Fields(f); }

    /// Nothing to take from the scene.
    void FillSceneFields() override {}
    void Apply() override;
    int GetRuleViolatorsAmount() override;
    int GetFineForRuleViolators() override { return GetRuleViolatorsAmount() * _fine; }
    std::string TryGetNumber() override { return std::to_string(_fine); }
    bool IsPassengerRuleViolator(const Passengers::Passenger& passenger) override { return Bans(passenger); }

    int Fine() const { return _fine; }

protected:
    virtual bool Bans(const Passengers::Passenger& passenger) const = 0;

private:
    int _fine = 0;
};

/// Bans carriers of one kind of extra item, while they hold its factory.
template <Passengers::AdditionalItems::AdditionalItem Kind>
class ItemBanningRule : public BanningRule {
protected:
    bool Bans(const Passengers::Passenger& passenger) const override;
};

/// Bans passengers of one age group and sex.
template <Passengers::AgeGroups Age, Passengers::Sex Who>
class GroupBanningRule : public BanningRule {
protected:
    bool Bans(const Passengers::Passenger& passenger) const override;
};

using Item = Passengers::AdditionalItems::AdditionalItem;
class RuleNoBeer final : public ItemBanningRule<Item::Beer> {};
class RuleNoSpeakers final : public ItemBanningRule<Item::Speaker> {};
class RuleNoGuitars final : public ItemBanningRule<Item::Guitar> {};
class RuleNoChicken final : public ItemBanningRule<Item::Chicken> {};
class RuleNoPickleJars final : public ItemBanningRule<Item::PicklesJar> {};
class RuleNoSunscreens final : public ItemBanningRule<Item::Sunscreen> {};
class RuleNoTridents final : public ItemBanningRule<Item::Trident> {};
class RuleNoCornBuckets final : public ItemBanningRule<Item::CornBucket> {};
class RuleNoMouthwash final : public ItemBanningRule<Item::Mouthwash> {};
class RuleNoTubeBorsch final : public ItemBanningRule<Item::TubeBorsch> {};
class RuleNoTeleportRemotes final : public ItemBanningRule<Item::TeleportRemote> {};

using Age = Passengers::AgeGroups;
using Sex = Passengers::Sex;
class RuleNoBoys final : public GroupBanningRule<Age::Child, Sex::Male> {};
class RuleNoGirls final : public GroupBanningRule<Age::Child, Sex::Female> {};
class RuleNoGrandpas final : public GroupBanningRule<Age::Older, Sex::Male> {};
class RuleNoGrandmas final : public GroupBanningRule<Age::Older, Sex::Female> {};

}  // namespace SuddenRules::Rules
