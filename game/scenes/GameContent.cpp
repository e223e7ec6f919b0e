#include "game/scenes/GameContent.h"

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "game/bus/Route.h"
#include "game/bus/SuddenRule.h"
#include "game/frame/BalanceManager.h"
#include "game/passengers/PassengerData.h"
#include "game/player/Bill.h"
#include "game/scenes/BuildIndices.h"
#include "game/scenes/BusPrefab.h"
#include "game/scenes/GamePrefabs.h"
#include "game/scenes/InspectorPrefab.h"
#include "game/scenes/PassengerPrefabs.h"
#include "game/scenes/RenderCheckScene.h"
#include "game/scenes/RouteLayout.h"
#include "game/scenes/RouteScene.h"
#include "game/visitors/ControllerStrategy.h"
#include "game/visitors/UpgradeLevelStrategy.h"

namespace Scenes {

void RegisterScenes() {
    using engine::SceneManager;
    // Until the main menu exists, scene 0 is empty.
    if (!SceneManager::IsRegistered(kMainMenuScene)) SceneManager::Register(kMainMenuScene, "Empty", [] {});
    if (!SceneManager::IsRegistered(kSuburbsDayScene))
        SceneManager::Register(kSuburbsDayScene, "SuburbsDay", [] { BuildRouteScene(kSuburbsDayLayout); });
    if (!SceneManager::IsRegistered(kSuburbsNightScene))
        SceneManager::Register(kSuburbsNightScene, "SuburbsNight", [] { BuildRouteScene(kSuburbsNightLayout); });
    if (!SceneManager::IsRegistered(kRenderCheckScene))
        SceneManager::Register(kRenderCheckScene, "RenderCheck", BuildRenderCheckScene);
}

void RegisterPrefabs() {
    MoneyActionLinePrefab();
    RegisterPassengerPrefabs();
    BusPrefab();
    InspectorPrefab();
}

namespace {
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
    bool ok = true;
    for (const std::string& level : list->controllerStrategies)
        if (!engine::Assets::Load<Controllers::ControllerStrategy>(level)) ok = false;
    return ok;
}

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
    for (const std::string& problem : RouteLayout::Check(*layout, engine::Assets::Load<Routes::Route>(layout->route).get())) {
        engine::Debug::LogError("data/" + path + ".json: " + problem);
        ok = false;
    }
    return ok;
}

engine::AssetKinds MakeKinds() {
    engine::AssetKinds k;
    k.Add("animators", "AnimatorController", Through<engine::AnimatorController>());
    k.Add("audio/clips", "AudioClipList", Through<engine::AudioClipList>());
    k.Add("balance", "BalanceValues", Through<Balance::BalanceValues>());
    k.Add("goods", "LuckyCharmLevelStrategy", Through<Utils::LuckyCharmLevelStrategy>());
    k.Add("goods/lucky_charm_levels", "LuckyCharmLevelStrategy list", LoadLuckyCharmLevels);
    k.Add("inspectors", "ControllerStrategy", Through<Controllers::ControllerStrategy>());
    k.Add("inspectors/levels", "ControllerStrategy list", LoadControllerStrategies);
    k.Add("layouts", "RouteLayout", LoadRouteLayout);
    k.Add("money", "Bill", Through<Player::Bill>());
    k.Add("money/denominations", "BillsAmount list", LoadDenominations);
    k.Add("passengers", "PassengerData",
          [](const std::string& path) { return Passengers::PassengerData::Load(path) != nullptr; });
    k.Add("routes", "Route", Through<Routes::Route>());
    k.Add("rules", "SuddenRule", [](const std::string& path) { return SuddenRules::SuddenRule::Load(path) != nullptr; });
    return k;
}
}  // namespace

const engine::AssetKinds& DataAssetKinds() {
    static const engine::AssetKinds kinds = MakeKinds();
    return kinds;
}

}  // namespace Scenes
