#pragma once
// The one place that registers the game's content: every scene by build index, every prefab
// by name, and the loader of every kind of data asset by its folder under assets/data.

#include "engine/scene/AssetKinds.h"

namespace Scenes {

/// Registers every scene that exists under its build index (BuildIndices.h). Calling it again
/// changes nothing.
void RegisterScenes();
/// Registers every prefab the scenes instantiate by name.
void RegisterPrefabs();
/// The loader of every kind of data asset, by folder (and by file where a folder holds two kinds).
const engine::AssetKinds& DataAssetKinds();

}  // namespace Scenes
