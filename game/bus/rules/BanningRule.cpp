/*
 * Counts the passengers a rule bans and sets the fine each of them costs. Apply fixes the fine
 * until the next Apply, while the violators are counted afresh on every call, so the total owed
 * follows who is aboard. The templates at the end supply only the test of a single passenger.
 */
#include "game/bus/rules/BanningRule.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"

namespace SuddenRules::Rules {

BanningRule::BanningRule() {
    passengersManagerSocket = engine::Assets::Shared<Passengers::PassengersManagerSocket>();
    isBanningRule = true;
}

void BanningRule::Apply() {
    // With bounds 5 and 10 the draw gives 5 to 9. The product is then cut to a whole number: 9 at
    // a multiplier of 1.5 is 13.5, so the fine is 13.
    const int drawn = engine::Random::Range(minFine, maxFine);
    const ISuddenRulesManager* manager = engine::LiveInstance(suddenRulesManagerSocket);
    const float multiplier = manager ? manager->FinesMultiplier() : 1.f;
    _fine = static_cast<int>(multiplier * static_cast<float>(drawn));
}

int BanningRule::GetRuleViolatorsAmount() {
    const Passengers::IPassengersManager* crowd =
        engine::LiveInstance(passengersManagerSocket);
    if (!crowd) return 0;
    int count = 0;
    for (engine::GameObject* o : crowd->PassengersInBus()) {
        // Null entries and objects without a Passenger component are skipped, not counted.
        const auto* p = o ? o->GetComponent<Passengers::Passenger>() : nullptr;
        if (p && Bans(*p)) ++count;
    }
    return count;
}

template <Item Kind>
bool ItemBanningRule<Kind>::Bans(const Passengers::Passenger& passenger) const {
    const auto& factory = passenger.AdditionalItemsFactory();
    return factory && factory->AdditionalItemType() == Kind;
}

template <Age A, Sex S>
bool GroupBanningRule<A, S>::Bans(const Passengers::Passenger& passenger) const {
    return passenger.AgeGroup() == A && passenger.Sex() == S;
}

// The Bans bodies live in this source file, so each kind used by a rule class in the header needs
// its instantiation here; a new kind without one fails to link.
template class ItemBanningRule<Item::Beer>;
template class ItemBanningRule<Item::Speaker>;
template class ItemBanningRule<Item::Guitar>;
template class ItemBanningRule<Item::Chicken>;
template class ItemBanningRule<Item::PicklesJar>;
template class ItemBanningRule<Item::Sunscreen>;
template class ItemBanningRule<Item::Trident>;
template class ItemBanningRule<Item::CornBucket>;
template class ItemBanningRule<Item::Mouthwash>;
template class ItemBanningRule<Item::TubeBorsch>;
template class ItemBanningRule<Item::TeleportRemote>;
template class GroupBanningRule<Age::Child, Sex::Male>;
template class GroupBanningRule<Age::Child, Sex::Female>;
template class GroupBanningRule<Age::Older, Sex::Male>;
template class GroupBanningRule<Age::Older, Sex::Female>;

}  // namespace SuddenRules::Rules
