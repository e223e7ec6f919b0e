/*
 * Keeps a route as public fields with one Fields template that hands each of them, with its key,
 * to a visitor, and with read-only getters over the same data. The random getters draw from the
 * weighted tables, which are mutable so that a const, shared route can still have them refilled.
 * Stop names, fractions and announcements are parallel lists, matched by index.
 */
#pragma once
// One bus route: its kind, its day and night scenes, where its stops lie on the track and what
// they are called, its money goal, how often sudden rules come, and the weighted tables its
// passengers are drawn from. Shared data read from assets/data/routes/; at play only the
// tables' working entries change (refilled from their presets).
//
// References to other assets are by name: passenger types, extra-item factories and devices
// by asset path, pictures by texture name, announcements by clip name, valuables by template.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"
#include "game/frame/PassengerKinds.h"
#include "game/frame/WeightedRandomBag.h"

namespace Routes {

// The values are written out and the underlying type is fixed, so a stored number keeps its
// meaning when the list is reordered. A new kind must also be added to Enumerators.
enum class RouteType : std::int32_t { None = 0, Suburbs = 1, Countryside = 2, Beach = 3, Space = 4 };
// The unnamed parameter only selects this overload by its type. The array size is kept by hand: a
// sixth entry without raising it fails to compile, while a size larger than the list would fill
// the rest with value 0, which is None.
constexpr std::array<RouteType, 5> Enumerators(RouteType) {
    using enum RouteType;
    return {None, Suburbs, Countryside, Beach, Space};
}

// Copyable on purpose of use: RouteController copies a route for the tutorial and rewrites the
// copy's stop lists, so the shared one keeps its own.
class Route {
public:
    using PaymentTypes = Passengers::PaymentTypes;
    using AdditionalItem = Passengers::AdditionalItems::AdditionalItem;

    // Qualified because the getter RouteType() below hides the enum's name inside this class.
    Routes::RouteType routeType = Routes::RouteType::None;
    int sceneId = 0;
    int nightSceneId = 0;
    std::string routeNameTag;
    std::string routeSprite;
    std::string routeDescriptionTag;
    std::string routeFeaturesTag;
    /// One grade letter, written as a one-character text.
    std::string noteToUnlockNightRoute;
    std::string nightRouteFeaturesTag;
    bool nightRouteUnlocked = false;
    std::vector<std::string> passengersImages;
    std::vector<std::string> additionalItemsImages;
    std::vector<std::string> passengerTypes;
    // The accepted range starts at -1, so code that reads the goal must not take it for
    // non-negative.
    int routeMoneyGoal = 0;
    bool isTravelPassExtended = false;
    bool isTravelPassSpace = false;
    bool isGravityModified = false;
    // Belongs with isGravityModified. Both are optional in the data, so a route that sets the flag
    // but gives no value holds 0 here.
    float modifiedGravity = 0.f;
    // Should be as long as busStopsPercentages: RouteController logs an error for a stop without a
    // name, and finds the last stop by this list's length.
    std::vector<std::string> busStopsNames;
    // Where the stops lie, as fractions of the whole track, in driving order. The list's length is
    // the number of stops, its first entry is where the progress bar starts to move, and its last
    // is the end of the route. With 0.1, 0.4 and 0.8 there are three stops, and the route ends at
    // 0.8 of the track.
    std::vector<float> busStopsPercentages;
    // Clip names in stop order; RouteController turns them into clips and hands the list to the
    // bus.
    std::vector<std::string> busStopsAudios;
    // Counts stops between sudden rules: 3 allows one at stop indices 3, 6 and 9, short of the
    // last stop, and 0 turns them off.
    int suddenRulesFrequency = 0;
    // One device path for each grade from E to S by day; the night set below has the same six
    // grades. An empty text means the data gave none.
    std::string ePuttableData, dPuttableData, cPuttableData, bPuttableData, aPuttableData, sPuttableData;
    std::string eNightPuttableData, dNightPuttableData, cNightPuttableData, bNightPuttableData, aNightPuttableData,
        sNightPuttableData;

    // The working entries are refilled at play on a shared asset.
    mutable Utils::WeightedRandomBag<PaymentTypes> paymentTypeWaitWeights, paymentTypeAvoidWeights,
        paymentTypeImmediateWeights;
    // One table per passenger kind, so that each kind can carry its own mix of extra items.
    mutable Utils::WeightedRandomBag<AdditionalItem> additionalItemsMenWeights, additionalItemsWomenWeights,
        additionalItemsBoysWeights, additionalItemsGirlsWeights, additionalItemsOldMenWeights,
        additionalItemsOldWomenWeights, additionalItemsHumansWeights, additionalItemsAliensWeights,
        additionalItemsRobotsWeights;
    // These tables hold template names, not templates; the matching getters return the prefab. The
    // first six names begin with "possibe" and the last three with "possible", and the keys in
    // Fields follow the same spelling.
    mutable Utils::WeightedRandomBag<std::string> possibeValuablePickupableMenItemsPrefabs,
        possibeValuablePickupableWomenItemsPrefabs, possibeValuablePickupableBoysItemsPrefabs,
        possibeValuablePickupableGirlsItemsPrefabs, possibeValuablePickupableOldMenItemsPrefabs,
        possibeValuablePickupableOldWomenItemsPrefabs, possibleValuablePickupableHumansItemsPrefabs,
        possibleValuablePickupableAliensItemsPrefabs, possibleValuablePickupableRobotsItemsPrefabs;

    // Day and night each have one id for completing the route and one for completing it with an S.
    std::string completeAchievementID, completeNightAchievementID, completeWithSAchievementID,
        completeWithSNightAchievementID;

    // The visitor is called once per field with the key, a reference to the member and, for some,
    // a range or the optional mark. The references are not const, so a visitor can fill the route
    // as well as read it. A new field needs a line here too, or a visitor never meets it and it
    // keeps its default.
    template <class F>
    void Fields(F& f) {
        using engine::kOptionalField;
        // Entries without kOptionalField, such as this one, the scene ids, the stop names and
        // their fractions, are the ones a route is expected to give.
        f("routeType", routeType);
        f("sceneId", sceneId, engine::FieldRange(0, 1000));
        f("nightSceneId", nightSceneId, engine::FieldRange(0, 1000));
        f("routeNameTag", routeNameTag);
        // For an optional field the member's initializer above serves as the default, so changing
        // an initializer changes the routes that leave the key out.
        f("routeSprite", routeSprite, kOptionalField);
        f("routeDescriptionTag", routeDescriptionTag, kOptionalField);
        f("routeFeaturesTag", routeFeaturesTag, kOptionalField);
        f("noteToUnlockNightRoute", noteToUnlockNightRoute, kOptionalField);
        f("nightRouteFeaturesTag", nightRouteFeaturesTag, kOptionalField);
        f("nightRouteUnlocked", nightRouteUnlocked, kOptionalField);
        f("passengersImages", passengersImages, kOptionalField);
        f("additionalItemsImages", additionalItemsImages, kOptionalField);
        f("passengerTypes", passengerTypes);
        // The upper bound of 1e9 still fits a 32-bit int, whose largest value is 2147483647.
        f("routeMoneyGoal", routeMoneyGoal, engine::FieldRange(-1, 1e9));
        f("isTravelPassExtended", isTravelPassExtended, kOptionalField);
        f("isTravelPassSpace", isTravelPassSpace, kOptionalField);
        f("isGravityModified", isGravityModified, kOptionalField);
        f("modifiedGravity", modifiedGravity, kOptionalField);
        f("busStopsNames", busStopsNames);
        // The bounds match the use as track positions: 0 is the start of the track and 1 its end.
        f("busStopsPercentages", busStopsPercentages, engine::FieldRange(0, 1));
        f("busStopsAudios", busStopsAudios, kOptionalField);
        f("suddenRulesFrequency", suddenRulesFrequency);
        f("ePuttableData", ePuttableData, kOptionalField);
        f("dPuttableData", dPuttableData, kOptionalField);
        f("cPuttableData", cPuttableData, kOptionalField);
        f("bPuttableData", bPuttableData, kOptionalField);
        f("aPuttableData", aPuttableData, kOptionalField);
        f("sPuttableData", sPuttableData, kOptionalField);
        f("eNightPuttableData", eNightPuttableData, kOptionalField);
        f("dNightPuttableData", dNightPuttableData, kOptionalField);
        f("cNightPuttableData", cNightPuttableData, kOptionalField);
        f("bNightPuttableData", bNightPuttableData, kOptionalField);
        f("aNightPuttableData", aNightPuttableData, kOptionalField);
        f("sNightPuttableData", sNightPuttableData, kOptionalField);
        f("paymentTypeWaitWeights", paymentTypeWaitWeights, kOptionalField);
        f("paymentTypeAvoidWeights", paymentTypeAvoidWeights, kOptionalField);
        f("paymentTypeImmediateWeights", paymentTypeImmediateWeights, kOptionalField);
        f("additionalItemsMenWeights", additionalItemsMenWeights, kOptionalField);
        f("additionalItemsWomenWeights", additionalItemsWomenWeights, kOptionalField);
        f("additionalItemsBoysWeights", additionalItemsBoysWeights, kOptionalField);
        f("additionalItemsGirlsWeights", additionalItemsGirlsWeights, kOptionalField);
        f("additionalItemsOldMenWeights", additionalItemsOldMenWeights, kOptionalField);
        f("additionalItemsOldWomenWeights", additionalItemsOldWomenWeights, kOptionalField);
        f("additionalItemsHumansWeights", additionalItemsHumansWeights, kOptionalField);
        f("additionalItemsAliensWeights", additionalItemsAliensWeights, kOptionalField);
        f("additionalItemsRobotsWeights", additionalItemsRobotsWeights, kOptionalField);
        // The key is spelled exactly like the member. Data written with another spelling would not
        // match it, so rename the two only together with the route files.
        f("possibeValuablePickupableMenItemsPrefabs", possibeValuablePickupableMenItemsPrefabs, kOptionalField);
        f("possibeValuablePickupableWomenItemsPrefabs", possibeValuablePickupableWomenItemsPrefabs, kOptionalField);
        f("possibeValuablePickupableBoysItemsPrefabs", possibeValuablePickupableBoysItemsPrefabs, kOptionalField);
        f("possibeValuablePickupableGirlsItemsPrefabs", possibeValuablePickupableGirlsItemsPrefabs, kOptionalField);
        f("possibeValuablePickupableOldMenItemsPrefabs", possibeValuablePickupableOldMenItemsPrefabs, kOptionalField);
        f("possibeValuablePickupableOldWomenItemsPrefabs", possibeValuablePickupableOldWomenItemsPrefabs,
          kOptionalField);
        f("possibleValuablePickupableHumansItemsPrefabs", possibleValuablePickupableHumansItemsPrefabs, kOptionalField);
        f("possibleValuablePickupableAliensItemsPrefabs", possibleValuablePickupableAliensItemsPrefabs, kOptionalField);
        f("possibleValuablePickupableRobotsItemsPrefabs", possibleValuablePickupableRobotsItemsPrefabs, kOptionalField);
        f("completeAchievementID", completeAchievementID, kOptionalField);
        f("completeNightAchievementID", completeNightAchievementID, kOptionalField);
        f("completeWithSAchievementID", completeWithSAchievementID, kOptionalField);
        f("completeWithSNightAchievementID", completeWithSNightAchievementID, kOptionalField);
    }

    // Since this getter takes the enum's name, code inside the class must write Routes::RouteType
    // for the type.
    Routes::RouteType RouteType() const { return routeType; }
    int SceneId() const { return sceneId; }
    int NightSceneId() const { return nightSceneId; }
    const std::string& RouteNameTag() const { return routeNameTag; }
    // The text and list getters return references into the route, so they hold only as long as the
    // route itself does. RouteController replaces its route in the tutorial, which can release the
    // old one.
    const std::string& RouteSprite() const { return routeSprite; }
    const std::string& RouteDescriptionTag() const { return routeDescriptionTag; }
    const std::string& RouteFeaturesTag() const { return routeFeaturesTag; }
    /// The grade letter; a space when none is written.
    char NoteToUnlockNightRoute() const { return noteToUnlockNightRoute.empty() ? ' ' : noteToUnlockNightRoute[0]; }
    const std::string& NightRouteFeaturesTag() const { return nightRouteFeaturesTag; }
    bool NightRouteUnlocked() const { return nightRouteUnlocked; }
    const std::vector<std::string>& PassengersImages() const { return passengersImages; }
    const std::vector<std::string>& AdditionalItemsImages() const { return additionalItemsImages; }
    // Gives the asset paths as written in the data, not loaded passenger types.
    const std::vector<std::string>& PassengerTypes() const { return passengerTypes; }
    int RouteMoneyGoal() const { return routeMoneyGoal; }
    bool IsTravelPassExtended() const { return isTravelPassExtended; }
    bool IsTravelPassSpace() const { return isTravelPassSpace; }
    bool IsGravityModified() const { return isGravityModified; }
    float ModifiedGravity() const { return modifiedGravity; }
    const std::vector<std::string>& BusStopsNames() const { return busStopsNames; }
    const std::vector<float>& BusStopsPercentages() const { return busStopsPercentages; }
    const std::vector<std::string>& BusStopsAudios() const { return busStopsAudios; }
    // Zero is a valid value meaning no sudden rules, so test for it before using the number as a
    // divisor.
    int SuddenRulesFrequency() const { return suddenRulesFrequency; }
    const std::string& CompleteAchievementID() const { return completeAchievementID; }
    const std::string& CompleteNightAchievementID() const { return completeNightAchievementID; }
    const std::string& CompleteWithSAchievementId() const { return completeWithSAchievementID; }
    const std::string& CompleteWithSNightAchievementId() const { return completeWithSNightAchievementID; }

    /// Grade letter → day device, "E" to "S"; "F" rewards nothing.
    std::map<std::string, std::string> NotesPuttableDatas() const;
    std::map<std::string, std::string> NightNotesPuttableDatas() const;
    /// The six day devices, E to S.
    std::vector<std::string> PuttableDatas() const;
    std::vector<std::string> NightPuttableDatas() const;

    // Each call asks the table again, so a caller that needs the same result twice must keep it.
    // The three payment getters differ only in the table they ask.
    PaymentTypes GetRandomWaitPaymentType() const { return paymentTypeWaitWeights.GetRandom(); }
    PaymentTypes GetRandomAvoidPaymentType() const { return paymentTypeAvoidWeights.GetRandom(); }
    PaymentTypes GetRandomImmediatePaymentType() const { return paymentTypeImmediateWeights.GetRandom(); }
    // The caller chooses the getter that fits the passenger's kind; nothing here falls back from
    // one kind's table to another's.
    AdditionalItem GetRandomMenAdditionalItem() const { return additionalItemsMenWeights.GetRandom(); }
    AdditionalItem GetRandomWomenAdditionalItem() const { return additionalItemsWomenWeights.GetRandom(); }
    AdditionalItem GetRandomBoysAdditionalItem() const { return additionalItemsBoysWeights.GetRandom(); }
    AdditionalItem GetRandomGirlsAdditionalItem() const { return additionalItemsGirlsWeights.GetRandom(); }
    AdditionalItem GetRandomOldMenAdditionalItem() const { return additionalItemsOldMenWeights.GetRandom(); }
    AdditionalItem GetRandomOldWomenAdditionalItem() const { return additionalItemsOldWomenWeights.GetRandom(); }
    AdditionalItem GetRandomHumansAdditionalItem() const { return additionalItemsHumansWeights.GetRandom(); }
    AdditionalItem GetRandomAliensAdditionalItem() const { return additionalItemsAliensWeights.GetRandom(); }
    AdditionalItem GetRandomRobotsAdditionalItem() const { return additionalItemsRobotsWeights.GetRandom(); }
    // A valuable template by its registered name; empty when the table is.
    engine::Prefab GetRandomValuablePickupableMenItemPrefab() const;
    // This and the getters after it follow the rule given for the men's one, each for its own
    // table, so callers must be ready for an empty prefab.
    engine::Prefab GetRandomValuablePickupableWomenItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableBoysItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableGirlsItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableOldMenItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableOldWomenItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableHumansItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableAliensItemPrefab() const;
    engine::Prefab GetRandomValuablePickupableRobotsItemPrefab() const;

    /// Empties the working entries of all 21 tables.
    void ClearWeightedBags() const;
    /// Fills all 21 tables from their presets.
    void InitializePremadeEntries() const;
};

}  // namespace Routes
