#include "game/bus/Route.h"

namespace Routes {

namespace {
template <class F>
void EachTable(const Route& r, F&& f) {
    f(r.paymentTypeWaitWeights);
    f(r.paymentTypeAvoidWeights);
    f(r.paymentTypeImmediateWeights);
    f(r.additionalItemsMenWeights);
    f(r.additionalItemsWomenWeights);
    f(r.additionalItemsBoysWeights);
    f(r.additionalItemsGirlsWeights);
    f(r.additionalItemsOldMenWeights);
    f(r.additionalItemsOldWomenWeights);
    f(r.additionalItemsHumansWeights);
    f(r.additionalItemsAliensWeights);
    f(r.additionalItemsRobotsWeights);
    f(r.possibeValuablePickupableMenItemsPrefabs);
    f(r.possibeValuablePickupableWomenItemsPrefabs);
    f(r.possibeValuablePickupableBoysItemsPrefabs);
    f(r.possibeValuablePickupableGirlsItemsPrefabs);
    f(r.possibeValuablePickupableOldMenItemsPrefabs);
    f(r.possibeValuablePickupableOldWomenItemsPrefabs);
    f(r.possibleValuablePickupableHumansItemsPrefabs);
    f(r.possibleValuablePickupableAliensItemsPrefabs);
    f(r.possibleValuablePickupableRobotsItemsPrefabs);
}

engine::Prefab Draw(Utils::WeightedRandomBag<std::string>& bag) {
    std::string name = bag.GetRandom();
    return name.empty() ? engine::Prefab{} : engine::Prefab::Named(name);
}
}  // namespace

std::map<std::string, std::string> Route::NotesPuttableDatas() const {
    return {{"E", ePuttableData}, {"D", dPuttableData}, {"C", cPuttableData},
            {"B", bPuttableData}, {"A", aPuttableData}, {"S", sPuttableData}};
}

std::map<std::string, std::string> Route::NightNotesPuttableDatas() const {
    return {{"E", eNightPuttableData}, {"D", dNightPuttableData}, {"C", cNightPuttableData},
            {"B", bNightPuttableData}, {"A", aNightPuttableData}, {"S", sNightPuttableData}};
}

std::vector<std::string> Route::PuttableDatas() const {
    return {ePuttableData, dPuttableData, cPuttableData, bPuttableData, aPuttableData, sPuttableData};
}

std::vector<std::string> Route::NightPuttableDatas() const {
    return {eNightPuttableData, dNightPuttableData, cNightPuttableData,
            bNightPuttableData, aNightPuttableData, sNightPuttableData};
}

engine::Prefab Route::GetRandomValuablePickupableMenItemPrefab() const { return Draw(possibeValuablePickupableMenItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableWomenItemPrefab() const { return Draw(possibeValuablePickupableWomenItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableBoysItemPrefab() const { return Draw(possibeValuablePickupableBoysItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableGirlsItemPrefab() const { return Draw(possibeValuablePickupableGirlsItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableOldMenItemPrefab() const { return Draw(possibeValuablePickupableOldMenItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableOldWomenItemPrefab() const {
    return Draw(possibeValuablePickupableOldWomenItemsPrefabs);
}
engine::Prefab Route::GetRandomValuablePickupableHumansItemPrefab() const { return Draw(possibleValuablePickupableHumansItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableAliensItemPrefab() const { return Draw(possibleValuablePickupableAliensItemsPrefabs); }
engine::Prefab Route::GetRandomValuablePickupableRobotsItemPrefab() const { return Draw(possibleValuablePickupableRobotsItemsPrefabs); }

void Route::ClearWeightedBags() const {
    EachTable(*this, [](auto& bag) { bag.ClearBag(); });
}

void Route::InitializePremadeEntries() const {
    EachTable(*this, [](auto& bag) { bag.InitializePremadeEntries(); });
}

}  // namespace Routes
