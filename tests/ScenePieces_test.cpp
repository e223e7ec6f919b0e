// Scene pieces built on their own with a scene context: each wires what it holds, and the
// reference check names exactly the links another piece would bring.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyManager.h"
#include "game/player/PlayerController.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/ContentCheck.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/ScenePieces.h"

namespace {

// Runs the content check on one composition named Pieces and returns its report lines. The sweeps
// over registered scenes, prefabs and assets are switched off, so the lines compared below come
// from the given build alone. The build runs inside the check, which is why the tests can place
// their own expectations in it. The name Pieces opens each reported line, so changing it here
// means changing the expected lists too.
std::vector<std::string> Check(std::function<void()> build) {
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = {{"Pieces", std::move(build)}};
    return Scenes::RunContentCheck(input, {});
}

// Joins the report into one indented block for the failure message, one finding a line; an empty
// report gives an empty string.
std::string Lines(const std::vector<std::string>& report) {
    std::string s;
    for (const auto& line : report) s += "  " + line + "\n";
    return s;
}

}  // namespace

// Without the serving piece the player's dialogue lacks exactly the payments' parts.
TEST(ScenePieces, ThePlayerAndTheHudStandOnTheirOwnButForTheServing) {
    engine::ScopedDataFolder data;
    const auto report = Check([] {
        engine::BuildScope scope;
        Scenes::SceneContext ctx;
        Scenes::BuildHudCanvas(ctx);
        Scenes::BuildHud(ctx);
        Scenes::PlayerPiece p = Scenes::BuildPlayer(ctx);
        // Connecting comes after the pieces are built into the context, and the link expectations
        // come after connecting, since they look at links between components.
        Scenes::ConnectPieces(ctx);
        EXPECT_EQ(p.stateController->regularStateScript.get(), p.playerController);
        EXPECT_EQ(p.stateController->interactableRaycast.get(), p.ray);
    });
    // Kept in sorted order because the report is sorted before the comparison. The match is exact:
    // an extra unset link fails the test just as a missing one does, so a new unset field on the
    // dialogue controller has to be added here at its sorted place.
    const std::vector<std::string> expected = {
        "scene Pieces: Player / DialogueController.bag is unset",
        "scene Pieces: Player / DialogueController.dialogueUI is unset",
        "scene Pieces: Player / DialogueController.handController is unset",
        "scene Pieces: Player / DialogueController.moneyManagerSocket is unset",
        "scene Pieces: Player / DialogueController.passengersManagerSocket is unset",
        "scene Pieces: Player / DialogueController.pos is unset",
        "scene Pieces: Player / DialogueController.ticketRoll is unset",
    };
    auto sorted = report;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << Lines(report);
}

// The reverse case, the payments built without a player: what stays unset is the hand controller
// in two places and the game manager's player controller.
TEST(ScenePieces, MoneyWithoutAPlayerLacksOnlyTheHandCursor) {
    engine::ScopedDataFolder data;
    const auto report = Check([] {
        engine::BuildScope scope;
        Scenes::SceneContext ctx;
        Scenes::BuildHudCanvas(ctx);
        Scenes::BuildGameManager(ctx, false);
        Scenes::BuildMoney(ctx);
        Scenes::BuildTicketRoll(ctx);
        Scenes::BuildBalance(ctx);
        Scenes::ConnectPieces(ctx);
        // The game manager and the money manager must point at each other, so the link is checked
        // from both ends.
        EXPECT_EQ(ctx.gameManager->moneyManager.get(), ctx.moneyManager.get());
        EXPECT_EQ(ctx.moneyManager->gameManager.get(), ctx.gameManager.get());
        EXPECT_EQ(ctx.gameManager->ticketRoll.get(), ctx.ticketRoll.get());
    });
    const std::vector<std::string> expected = {
        "scene Pieces: GameManager / GameManager.playerController is unset",
        "scene Pieces: Kuliok / KuliokUnit.handController is unset",
        "scene Pieces: TicketRoll / TicketRoll.handController is unset",
    };
    auto sorted = report;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << Lines(report);
}
