/*
 * Registers the money feed's line on first use: a root object with the description component,
 * wired to a child label that fills the line.
 */
#include "game/scenes/prefabs/GamePrefabs.h"

#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Label.h"
#include "game/player/MoneyActionDescription.h"

namespace Scenes {

const engine::PrefabOf<Player::MoneyActionDescription*>& MoneyActionLinePrefab() {
    static const auto prefab = engine::Prefabs::Register<Player::MoneyActionDescription*>("MoneyActionLine", [] {
        // The cast picks the Transform overload for a line built without a parent.
        auto line = engine::MakeUi("MoneyActionLine", static_cast<engine::Transform*>(nullptr));
        auto* description = line.Add<Player::MoneyActionDescription>();
        description->descriptionTMP = engine::MakeUi("Text", line).Fill().AddLabel("", 28.f);
        return description;
    });
    return prefab;
}

}  // namespace Scenes
