/*
 * Creates the LocalizationManager on an object of its own and fills in its socket, phrase ranks
 * and table names in the setup callback.
 */
#include "game/scenes/pieces/LocalizationPiece.h"

#include "engine/scene/ObjectBuilder.h"
#include "game/frame/LocalizationManager.h"
#include "game/scenes/kit/SceneContext.h"

namespace Scenes {

// Higher numbers win: ComplainingBoth at 3 outranks ComplainingChange and ComplainingTicket at 2,
// and WonFight at 7 outranks every other tag listed. A new tag needs a rank chosen against these.
Localization::LocalizationManager* BuildLocalization(SceneContext& ctx) {
    return engine::Make("LocalizationManager").Add<Localization::LocalizationManager>([&](auto& m) {
        m.localizationManagerSocket = ctx.localizationManagerSocket;
        // A greeting gives way to anything; a complaint is not talked over by politeness; the
        // fight's lines and a stolen valuable win over every complaint.
        m.phrasePriorities = {
            {"InitialCash", 0},          {"InitialCard", 0},        {"InitialTravelPass", 0},
            {"InitialNone", 0},          {"AlreadyGotEverything", 1}, {"ComplainingChange", 2},
            {"ComplainingTicket", 2},    {"ComplainingBoth", 3},    {"StopAdditionalItem", 3},
            {"ComplainDiscontent", 4},   {"ComplainValuableTaken", 5}, {"StartFight", 6},
            {"WonFight", 7},
        };
        // These strings must match the names of the string tables. The Hud and Menus tables are
        // not set here; the pieces that use them name them directly.
        m.dialoguesTable = "Dialogues";
        m.settingsUITable = "SettingsUI";
        m.inGameTable = "InGame";
        m.puttableItemsTable = "PuttableItems";
        m.routesTable = "Routes";
        m.suddenRulesTable = "SuddenRules";
        m.sellableItemsTable = "SellableItems";
        m.moneyActionsDescriptionsTable = "MoneyActionsDescriptions";
        m.endScreenStatsTable = "EndScreenStats";
        m.tutorialTable = "Tutorial";
        m.minigamesTable = "Minigames";
    });
}

}  // namespace Scenes
