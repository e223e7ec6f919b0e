// A look at the hub in a window (not a test: run it under a display and view the shots):
//   95 the depot from the player's place      94 the routes book open with its leaderboard
//   93 the statistics board in use            92 the arcade cabinet mid-game
//   91 the statistics board in Japanese      90 the routes book open at its first page
// e.g. hub_look --scene 93 --seconds 3 --screenshot board.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/Prefs.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/IStatsManager.h"
#include "game/hub/ArcadeMachine.h"
#include "game/hub/HubManager.h"
#include "game/hub/HubObjects.h"
#include "game/hub/RoutesBook.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/HubLayout.h"
#include "game/scenes/HubScene.h"

namespace {

using namespace engine;

enum class Shot { Depot, Book, BookPage, Board, Arcade };

// Puts the player at an object a moment after the start, as its use does.
struct Stage : Component {
    Shot shot = Shot::Depot;
    std::string locale;
    Scenes::HubScene scene;
    int step = 0;
    void Update() override {
        const double t = Time::time;
        if (step == 0 && t > 0.3) {
            step = 1;
            // After the scene's localization has taken the saved language.
            LocalizationSettings::Instance().SelectLocale(locale);
            GameObject* player = scene.player.get();
            switch (shot) {
                case Shot::Depot: break;
                case Shot::Book:
                case Shot::BookPage: scene.routesTable->Interact(player); break;
                case Shot::Board: {
                    // A player who has worked a good while.
                    if (auto* stats = Assets::Shared<Stats::StatsManagerSocket>()->Instance.get()) {
                        stats->SetRoutesCompleted(14);
                        stats->SetStopsVisited(212);
                        stats->SetPassengersServed(587);
                        stats->SetMoneyEarned(3140);
                        stats->SetTicketsIssued(433);
                        stats->SetFightsWon(9);
                        stats->SetTicketInspectorsMet(6);
                        stats->SetMostMoneyEarnedOnARoute(388);
                    }
                    if (auto* board = scene.statsWhiteboard.get()) {
                        std::map<std::string, int> shown;
                        for (auto& [key, label] : board->Labels()) shown[key] = 0;
                        shown["RoutesCompleted"] = 14, shown["StopsVisited"] = 212, shown["PassengersServed"] = 587;
                        shown["MoneyEarned"] = 3140, shown["TicketsIssued"] = 433, shown["FightsWon"] = 9;
                        shown["TicketInspectorsMet"] = 6, shown["MostMoneyEarnedOnARoute"] = 388;
                        board->PopulateStats(shown);
                    }
                    scene.statsWhiteboard->Interact(player);
                    break;
                }
                case Shot::Arcade: scene.arcade->Interact(player); break;
            }
        }
        if (step == 1 && t > 1.2) {
            step = 2;
            if (shot == Shot::Book) InputFeed::TapKey(KeyCode::L);
            if (shot == Shot::Arcade) InputFeed::TapKey(KeyCode::W);
        }
        // Steering a little left and right while the game runs.
        if (shot == Shot::Arcade && step == 2) {
            const bool left = static_cast<int>(t * 1.5) % 2 == 0;
            if (left) {
                InputFeed::ReleaseKey(KeyCode::D);
                InputFeed::PressKey(KeyCode::A);
            } else {
                InputFeed::ReleaseKey(KeyCode::A);
                InputFeed::PressKey(KeyCode::D);
            }
        }
    }
};

void Register(int index, const char* name, Shot shot, const char* locale) {
    const std::string code = locale;
    SceneManager::Register(index, name, [shot, code] {
        Prefs::SetInt(Hub::HubManager::kShowedNotesTutorial, 1);
        Scenes::HubScene scene = Scenes::BuildHubScene(Scenes::kHubLayout);
        BuildScope scope;
        auto* stage = Make("Stage").Add<Stage>();
        stage->shot = shot;
        stage->locale = code;
        stage->scene = scene;
    });
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "hub_look: %s\n", error.c_str());
        return 2;
    }
    Register(95, "HubDepot", Shot::Depot, "en");
    Register(94, "HubBook", Shot::Book, "en");
    Register(93, "HubBoard", Shot::Board, "en");
    Register(92, "HubArcade", Shot::Arcade, "en");
    Register(91, "HubBoardJapanese", Shot::Board, "ja");
    Register(90, "HubBookPage", Shot::BookPage, "en");
    return busfare::Run(opt);
}
