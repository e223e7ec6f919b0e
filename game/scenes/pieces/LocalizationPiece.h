#pragma once
// The localization service of a gameplay scene: the string tables by name and the priorities
// of the passengers' phrase tags.

namespace Localization {
class LocalizationManager;
}

namespace Scenes {

struct SceneContext;

Localization::LocalizationManager* BuildLocalization(SceneContext& ctx);

}  // namespace Scenes
