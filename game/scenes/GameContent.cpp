#include "game/scenes/GameContent.h"

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "game/bus/Route.h"
#include "game/frame/BalanceManager.h"
#include "game/passengers/PassengerData.h"
#include "game/player/Bill.h"
#include "game/scenes/BuildIndices.h"
#include "game/scenes/GamePrefabs.h"
#include "game/scenes/RenderCheckScene.h"
#include "game/visitors/UpgradeLevelStrategy.h"

namespace Scenes {

void RegisterScenes() {
    using engine::SceneManager;
    // Until the main menu exists, scene 0 is empty.
    if (!SceneManager::IsRegistered(kMainMenuScene)) SceneManager::Register(kMainMenuScene, "Empty", [] {});
    if (!SceneManager::IsRegistered(kRenderCheckScene))
        SceneManager::Register(kRenderCheckScene, "RenderCheck", BuildRenderCheckScene);
}

void RegisterPrefabs() { MoneyActionLinePrefab(); }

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

bool LoadDenominations(const std::string& path) {
    auto amounts = Player::LoadBillsAmounts(path);
    bool ok = !amounts.empty();
    for (const std::string& problem : Player::CheckDenominations(amounts)) {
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
    k.Add("money", "Bill", Through<Player::Bill>());
    k.Add("money/denominations", "BillsAmount list", LoadDenominations);
    k.Add("passengers", "PassengerData",
          [](const std::string& path) { return Passengers::PassengerData::Load(path) != nullptr; });
    k.Add("routes", "Route", Through<Routes::Route>());
    return k;
}
}  // namespace

const engine::AssetKinds& DataAssetKinds() {
    static const engine::AssetKinds kinds = MakeKinds();
    return kinds;
}

}  // namespace Scenes
