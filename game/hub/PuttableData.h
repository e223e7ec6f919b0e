#pragma once
// One placeable device: its key in the save file, its hub and ride templates (by prefab name),
// its name and description keys in the puttable-items table, its icon, where it may stand and
// whether it counts against the upgrade limit. Read from assets/data/devices/.

#include <string>

#include "engine/core/Fields.h"

namespace Hub {

struct PuttableData {
    std::string id;
    /// The hub version's prefab (it carries a PuttableItem).
    std::string puttablePrefab;
    /// The ride version's prefab (the hub version names the same in its InGamePrefab).
    std::string inGamePrefab;
    std::string puttableNameTag;
    std::string puttableDescriptionTag;
    std::string puttableIcon;
    bool isOnFloor = true;
    bool ignoreCornersWhenPutting = false;
    bool isUpgrade = false;
    bool initiallyUnlocked = false;

    const std::string& Id() const { return id; }
    const std::string& Puttable() const { return puttablePrefab; }
    const std::string& PuttableNameTag() const { return puttableNameTag; }
    const std::string& PuttableDescriptionTag() const { return puttableDescriptionTag; }
    const std::string& PuttableIcon() const { return puttableIcon; }
    bool IsOnFloor() const { return isOnFloor; }
    bool IgnoreCornersWhenPutting() const { return ignoreCornersWhenPutting; }
    bool IsUpgrade() const { return isUpgrade; }
    bool InitiallyUnlocked() const { return initiallyUnlocked; }

    template <class F>
    void Fields(F& f) {
        f("id", id);
        f("puttablePrefab", puttablePrefab);
        f("inGamePrefab", inGamePrefab);
        f("puttableNameTag", puttableNameTag);
        f("puttableDescriptionTag", puttableDescriptionTag);
        f("puttableIcon", puttableIcon);
        f("isOnFloor", isOnFloor);
        f("ignoreCornersWhenPutting", ignoreCornersWhenPutting);
        f("isUpgrade", isUpgrade);
        f("initiallyUnlocked", initiallyUnlocked);
    }
};

}  // namespace Hub
