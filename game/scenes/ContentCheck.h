#pragma once
// The content check: builds every registered scene and prefab headless, loads every asset,
// and reports what is wrong with the content, one line a problem: each required reference
// left unset, each asset that fails to load or logs an error while loading, each error a
// scene logs while it is built and run for a few frames, and the content rules: the fade
// materials, the inspectors' and the seller's data, the routes book's first route, the endless
// ring, door buttons for the door-breaking rule, save-aware components collected at start,
// large triggers off the query layers, the upgrades' starting levels, and, on the assets, a
// route's last stop and its grade rewards.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/AssetKinds.h"

namespace Scenes {

struct ContentCheckInput {
    /// Build every registered scene; when false, only `scenes`.
    bool everyRegisteredScene = true;
    std::vector<int> scenes;
    /// Extra scenes built like the registered ones (name, builder), e.g. the test compositions.
    std::vector<std::pair<std::string, std::function<void()>>> compositions;
    /// Frames each scene is stepped after its build.
    int frames = 5;
    bool checkPrefabs = true;
    bool checkAssets = true;
};

/// Runs the check on the assets under the current asset root with `kinds`; every report names
/// the scene, prefab or file it is about. Creates a world of its own per scene and prefab, so
/// no world may exist when it is called.
std::vector<std::string> RunContentCheck(const ContentCheckInput& input, const engine::AssetKinds& kinds);

}  // namespace Scenes
