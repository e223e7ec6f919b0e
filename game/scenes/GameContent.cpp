/*
 * Tells the engine what the game consists of: which function builds each scene index, which
 * prefabs exist, and how each kind of data asset is loaded and checked. RegisterScenes only stores
 * builders, which run when a scene is wanted. DataAssetKinds gives a table from data paths to
 * loaders that answer true or false. Simple kinds pass once they load; the others go through a
 * function that also tests the game's rules and logs the problems it finds with the path of the
 * data.
 */
#include "game/scenes/GameContent.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/bus/Route.h"
#include "game/bus/SuddenRule.h"
#include "game/hub/MoreMoneyPanel.h"
#include "game/hub/ShopItemData.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/Bill.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/UpgradeLevelStrategy.h"
#include "game/hub/PuttableData.h"
#include "game/passengers/PassengerData.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/HubLayout.h"
#include "game/scenes/HubScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RenderCheckScene.h"
#include "game/scenes/RouteLayout.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "game/scenes/prefabs/ControllerPrefab.h"
#include "game/scenes/prefabs/GamePrefabs.h"
#include "game/scenes/prefabs/ItemPrefabs.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/scenes/TestControlsScene.h"
#include "game/services/NotificationControl.h"
#include "game/shop/SellableGoods.h"
#include "game/visitors/ControllerStrategy.h"

namespace Scenes {

// Each index is tested first, so a second call adds nothing and a builder that was registered
// earlier under the same index stays in place.
void RegisterScenes() {
    using engine::SceneManager;
    if (!SceneManager::IsRegistered(kMainMenuScene))
        SceneManager::Register(kMainMenuScene, "MainMenu", [] { BuildMainMenuScene(); });
    if (!SceneManager::IsRegistered(kHubScene))
        SceneManager::Register(kHubScene, "Hub", [] { BuildHubScene(kHubLayout); });
    if (!SceneManager::IsRegistered(kTestScene)) SceneManager::Register(kTestScene, "TestControls", BuildTestControlsScene);
    if (!SceneManager::IsRegistered(kSuburbsDayScene))
        SceneManager::Register(kSuburbsDayScene, "SuburbsDay", [] { BuildRouteScene(kSuburbsDayLayout); });
    if (!SceneManager::IsRegistered(kSuburbsNightScene))
        SceneManager::Register(kSuburbsNightScene, "SuburbsNight", [] { BuildRouteScene(kSuburbsNightLayout); });
    // These routes differ only in index, layout and name, so one loop registers them all.
    const std::pair<int, const char*> routes[] = {
        {kCountrysideDayScene, kCountrysideDayLayout}, {kCountrysideNightScene, kCountrysideNightLayout},
        {kBeachDayScene, kBeachDayLayout},             {kBeachNightScene, kBeachNightLayout},
        {kSpaceDayScene, kSpaceDayLayout},             {kSpaceNightScene, kSpaceNightLayout},
    };
    // Matched to routes by position: entry 2 is "BeachDay" and belongs to kBeachDayScene. A route
    // added above needs its name at the same place here, or the loop gives wrong names or reads
    // past the end.
    const char* names[] = {"CountrysideDay", "CountrysideNight", "BeachDay", "BeachNight", "SpaceDay", "SpaceNight"};
    for (std::size_t i = 0; i < std::size(routes); ++i) {
        // Copied into a string that the lambda captures by value, because the builder runs after
        // this loop's variables are gone.
        const std::string layout = routes[i].second;
        if (!SceneManager::IsRegistered(routes[i].first))
            SceneManager::Register(routes[i].first, names[i], [layout] { BuildRouteScene(layout); });
    }
    if (!SceneManager::IsRegistered(kEndlessScene))
        SceneManager::Register(kEndlessScene, "Endless", [] { BuildEndlessScene(kEndlessLayout); });
    if (!SceneManager::IsRegistered(kRenderCheckScene))
        SceneManager::Register(kRenderCheckScene, "RenderCheck", BuildRenderCheckScene);
}

// There is no test for an earlier registration here, unlike in RegisterScenes; what a second call
// does is up to the functions called.
void RegisterPrefabs() {
    MoneyActionLinePrefab();
    RegisterPassengerPrefabs();
    BusPrefab();
    RegisterSellerPrefabs();
    RegisterItemPrefabs();
    ControllerPrefab();
}

namespace {
// The loader for kinds whose only rule is that the asset loads as a T. The loaded object is
// dropped and just the success is reported.
template <class T>
engine::AssetKinds::Loader Through() {
    return [](const std::string& path) { return engine::Assets::Load<T>(path) != nullptr; };
}

// A list of level assets by path; it names at least one and every one must load.
bool LoadLuckyCharmLevels(const std::string& path) {
    auto list = engine::Assets::Load<Utils::LuckyCharmLevelList>(path);
    if (!list) return false;
    if (list->luckyCharmLevelStrategies.empty()) {
        engine::Debug::LogError("data/" + path + ".json: field \"luckyCharmLevelStrategies\" names no level");
        return false;
    }
    // One bad level does not end the loop: with three levels of which the first fails, the other
    // two are still tried, and the result is false.
    bool ok = true;
    for (const std::string& level : list->luckyCharmLevelStrategies)
        if (!engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(level)) ok = false;
    return ok;
}

// The inspector levels: at least one, each loads.
bool LoadControllerStrategies(const std::string& path) {
    auto list = engine::Assets::Load<Controllers::ControllerStrategyList>(path);
    if (!list) return false;
    if (list->controllerStrategies.empty()) {
        engine::Debug::LogError("data/" + path + ".json: field \"controllerStrategies\" names no level");
        return false;
    }
    // As with the lucky charm levels, each named strategy is tried even after one has failed.
    bool ok = true;
    for (const std::string& level : list->controllerStrategies)
        if (!engine::Assets::Load<Controllers::ControllerStrategy>(level)) ok = false;
    return ok;
}

// An empty list fails by itself, whatever CheckDenominations says about it; otherwise one reported
// problem is enough to fail, and all of them are logged.
bool LoadDenominations(const std::string& path) {
    auto amounts = Player::LoadBillsAmounts(path);
    bool ok = !amounts.empty();
    for (const std::string& problem : Player::CheckDenominations(amounts)) {
        engine::Debug::LogError("data/" + path + ".json: " + problem);
        ok = false;
    }
    return ok;
}

// A route's layout loads, and its route with it, and keeps the scene rules.
bool LoadRouteLayout(const std::string& path) {
    auto layout = engine::Assets::Load<RouteLayout>(path);
    if (!layout) return false;
    bool ok = true;
    // The route is held by a temporary that lives until this statement ends, long enough for Check
    // to use the raw pointer. If the route does not load the pointer is null, and Check has to
    // report it, since nothing here tests for it.
    auto problems = RouteLayout::Check(*layout, engine::Assets::Load<Routes::Route>(layout->route).get());
    // A layout with 0 locations per side is a plain route and skips the ring rules; an endless one
    // has to keep both sets, and their problems are reported together.
    if (layout->endless.locationsPerSide > 0)
        for (const std::string& p : CheckEndlessLayout(*layout)) problems.push_back(p);
    for (const std::string& problem : problems) {
        engine::Debug::LogError("data/" + path + ".json: " + problem);
        ok = false;
    }
    return ok;
}

// A route's own rules: its last stop ends the route, so the driven length and the progress need
// it above 0; its grades reward a device each, day and night, once it names any reward.
bool LoadRoute(const std::string& path) {
    auto route = engine::Assets::Load<Routes::Route>(path);
    if (!route) return false;
    std::vector<std::string> problems;
    const auto& percentages = route->busStopsPercentages;
    // The empty test comes first because back() on an empty list is undefined. Only the last value
    // counts: 0.4, 1 passes, while 0.4, 0 fails. Written as "not above 0", the test also rejects a
    // value that is not a number.
    if (percentages.empty() || !(percentages.back() > 0.f))
        problems.push_back("the last stop percentage (" + (percentages.empty() ? std::string("none") :
                           engine::ToString(percentages.back())) + ") is not above 0");
    // Pairs each shift's name with its own copy of the rewards, so that day and night run through
    // the same loops and the messages can say which one is meant.
    const std::pair<const char*, std::map<std::string, std::string>> shifts[] = {
        {"day", route->NotesPuttableDatas()}, {"night", route->NightNotesPuttableDatas()}};
    // Entries with an empty device name do not count, so a route that lists grades but names no
    // device is treated as having no rewards and passes.
    bool namesAny = false;
    for (const auto& [shift, rewards] : shifts)
        for (const auto& [grade, device] : rewards) namesAny = namesAny || !device.empty();
    // One named device in either shift makes all twelve pairs of shift and grade required: a route
    // that names only the day's "A" gets eleven problems.
    if (namesAny)
        for (const auto& [shift, rewards] : shifts)
            for (const char* grade : {"E", "D", "C", "B", "A", "S"}) {
                // A grade that is absent and a grade with an empty device are the same problem.
                auto it = rewards.find(grade);
                if (it == rewards.end() || it->second.empty())
                    problems.push_back(std::string("the ") + shift + " grade " + grade + " rewards no device");
            }
    for (const std::string& problem : problems) engine::Debug::LogError("data/" + path + ".json: " + problem);
    return problems.empty();
}

// The hub's layout loads and keeps the scene's rules.
bool LoadHubLayout(const std::string& path) {
    auto layout = engine::Assets::Load<HubLayout>(path);
    if (!layout) return false;
    const auto problems = HubLayout::Check(*layout);
    for (const std::string& problem : problems) engine::Debug::LogError("data/" + path + ".json: " + problem);
    return problems.empty();
}

// An upgrade shop row: a price for every level it can be bought at.
bool LoadShopItem(const std::string& path) {
    auto row = engine::Assets::Load<Menus::ShopItemData>(path);
    if (!row) return false;
    // The size is cast to int so that both sides are signed; a negative maxLevel would otherwise
    // turn into a huge number. Four prices for five levels fail, surplus prices are accepted, and
    // a maxLevel of 0 needs none.
    if (static_cast<int>(row->pricePerLevel.size()) < row->maxLevel) {
        engine::Debug::LogError("data/" + path + ".json: " + std::to_string(row->pricePerLevel.size()) +
                                " prices for " + std::to_string(row->maxLevel) + " levels");
        return false;
    }
    return true;
}

// Each entry gives a data path, the name of the kind and its loader. Some paths lie under another
// one and still need a loader of their own: "money" holds a single Bill, "money/denominations" a
// list of amounts.
engine::AssetKinds MakeKinds() {
    engine::AssetKinds k;
    k.Add("animators", "AnimatorController", Through<engine::AnimatorController>());
    k.Add("audio/clips", "AudioClipList", Through<engine::AudioClipList>());
    // The mixer of the options' levels: every exposed level reaches a group.
    k.Add("audio/mixer", "AudioMixer", [](const std::string& path) {
        // The levels themselves are not judged: db only receives them, and what counts is that
        // GetFloat finds all three names. The chain stops at the first one missing, and a mixer
        // that did not load is never asked.
        auto mixer = engine::AudioMixer::Load(path);
        float db = 0.f;
        return mixer && mixer->GetFloat("masterVolume", db) && mixer->GetFloat("musicVolume", db) &&
               mixer->GetFloat("sfxVolume", db);
    });
    k.Add("balance", "BalanceValues", Through<Balance::BalanceValues>());
    k.Add("goods", "LuckyCharmLevelStrategy", Through<Utils::LuckyCharmLevelStrategy>());
    k.Add("goods/lucky_charm_levels", "LuckyCharmLevelStrategy list", LoadLuckyCharmLevels);
    k.Add("goods/leg", "LegLevelStrategy", Through<Utils::LegLevelStrategy>());
    k.Add("goods/seller", "SellableItemsFactory", [](const std::string& path) {
        return Handing::Shop::SellableItems::LoadSellableItemsFactory(path) != nullptr;
    });
    k.Add("goods/tickets", "SellableAmountStrategy", Through<Handing::Shop::SellableItems::SellableAmountStrategy>());
    k.Add("devices", "PuttableData", Through<Hub::PuttableData>());
    k.Add("fight", "FightLevelStrategy", Through<Utils::FightLevelStrategy>());
    k.Add("hub", "HubLayout", LoadHubLayout);
    k.Add("inspectors", "ControllerStrategy", Through<Controllers::ControllerStrategy>());
    k.Add("inspectors/levels", "ControllerStrategy list", LoadControllerStrategies);
    k.Add("layouts", "RouteLayout", LoadRouteLayout);
    k.Add("money", "Bill", Through<Player::Bill>());
    k.Add("money/denominations", "BillsAmount list", LoadDenominations);
    k.Add("notifications", "NotificationTexts", Through<Services::NotificationTexts>());
    // PassengerData has its own Load function, as SuddenRule does below, so the loader calls that
    // instead of going through Assets::Load.
    k.Add("passengers", "PassengerData",
          [](const std::string& path) { return Passengers::PassengerData::Load(path) != nullptr; });
    k.Add("routes", "Route", LoadRoute);
    k.Add("shop", "ShopItemData", LoadShopItem);
    k.Add("shop/more_money", "MoreMoneyData", Through<Menus::MoreMoneyData>());
    k.Add("rules", "SuddenRule", [](const std::string& path) { return SuddenRules::SuddenRule::Load(path) != nullptr; });
    return k;
}
}  // namespace

// The table is built at the first call and kept until the program ends, so the reference stays
// valid and later calls return the same object.
const engine::AssetKinds& DataAssetKinds() {
    static const engine::AssetKinds kinds = MakeKinds();
    return kinds;
}

}  // namespace Scenes
