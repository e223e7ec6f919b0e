// A look at the route scene's panels and the routes book in a window (not a test: run it under a
// display and view the shots): the sudden-rule announcement, the shift's results, the book, and
// the book with a route's leaderboard shown (day board, night board, and in Japanese).
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/Route.h"
#include "game/bus/SuddenRule.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameData.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/Layers.h"
#include "game/hub/RouteLeaderboard.h"
#include "game/hub/RouteLeaderboardRowObject.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/pieces/RoutesBookPiece.h"

namespace {

using namespace engine;

// Half a second in, brings a rule or grades the shift.
struct Stage : Component {
    // False announces a rule, true grades the shift. BuildStaged sets it right after adding the
    // component, well before Update reads it.
    bool grade = false;
    bool done = false;
    void Update() override {
        if (done || Time::time < 0.5) return;
        // Set before the lookups, so a missing manager or rule ends the attempt for good instead
        // of repeating it each frame.
        done = true;
        if (!grade) {
            auto* rules = FindObjectOfType<SuddenRules::SuddenRulesManager>();
            auto rule = SuddenRules::SuddenRule::Load("rules/no_pickle_jars");
            if (!rules || !rule) return;
            // The same rule fills both entries, so a random pick between them gives the same
            // announcement on every run.
            rules->suddenRulesOptions = {rule, rule};
            rules->PrepareApplyRandomRule();
            return;
        }
        auto* a = FindObjectOfType<Routes::Assessment::AssessmentManager>();
        if (!a) return;
        // Ten points possible and 7.5 earned add three quarters of the score outside the money
        // goal. Both must be in place before EndGame is called below.
        a->IncreaseMaxScoreWithoutMoneyGoal(10.f);
        a->IncreaseCurrentScoreWithoutMoneyGoal(7.5f);
        if (auto* end = Assets::Shared<GameEnd::GameEndManagerSocket>()->Instance.get()) end->EndGame(true, false);
    }
};

// The route scene is built before this function opens its own BuildScope, which then covers just
// the added stage object.
void BuildStaged(bool grade) {
    Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    BuildScope scope;
    Make("Stage").Add<Stage>()->grade = grade;
}

// A moment in, opens the book and shows the first page's leaderboard.
struct ShowBoard : Component {
    bool night = false;
    /// Sample rows, to see the row template against the column headings (look only).
    bool rows = false;
    bool done = false;
    // Runs once. The book must already have its leaderboards by then, which is why
    // BuildBookWithLeaderboard attaches them while building; with an empty list nothing is opened.
    void Update() override {
        if (done || Time::time < 0.3) return;
        done = true;
        auto* book = FindObjectOfType<Routes::RoutesBook>();
        if (!book || book->leaderboards.empty()) return;
        // The order is book, then board, then the night switch: the board is made active before
        // ChangeLeaderboard is called on it.
        book->StartInteraction();
        Routes::RouteLeaderboard* board = book->leaderboards.front().get();
        board->gameObject().SetActive(true);
        if (night) board->ChangeLeaderboard(true);
        if (!rows) return;
        // One note per row, matched by index with the names below; the long second name shows how
        // the row copes with wide text.
        const char* notes[] = {"NoteS", "NoteA", "NoteC", "NoteE"};
        const char* names[] = {"Row one", "Row two with a long name", "Row three", "Row four"};
        // Ranks run from 1 to 4 while the third value falls by 13 a row: 97, 84, 71, 58. The rows
        // go under the regular leaderboard whatever `night` says, so sample rows belong with the
        // day board.
        for (int i = 0; i < 4; ++i)
            board->rowObjectPrefab(&board->regularLeaderboard->transform())
                ->InitializeRowObject(i + 1, names[i], 97 - 13 * i, notes[i]);
    }
};

// Stands alone as scene 93 and is also the base of the leaderboard scenes, so a change to the
// camera, table or save data here shows in all of them.
void BuildBook() {
    BuildScope scope;
    Make("Main Camera").Tag("MainCamera").At({0.f, 1.1f, -0.35f}).LookAt({0.f, 0.f, 0.f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.backgroundColor = Color(0.3f, 0.25f, 0.22f, 1.f);
    });
    Make("Sun").Euler({70.f, -20.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.1f;
    });
    // Centre -0.05 plus half of the 0.1 thickness puts the table's top at y = 0, the height the
    // camera looks at.
    Make("Table").At({0, -0.05f, 0}).Scale({1.6f, 0.1f, 1.2f}).Mesh(PrimitiveType::Cube).Paint({0.45f, 0.3f, 0.2f, 1});
    auto* book = Scenes::BuildRoutesBook(nullptr, nullptr);
    book->InitializeRoutes({Assets::Load<Routes::Route>("routes/suburbs")});
    // The save is a local object filled by hand, so the picture does not depend on a player's
    // progress. One day note is set and the night notes stay empty.
    DataPersistance::GameData save;
    save.RoutesNotes[Scenes::kSuburbsDayScene] = 'B';
    book->PopulateRoutesNotes(save.RoutesNotes, save.NightRoutesNotes);
}

void BuildBookWithLeaderboard(bool night, const char* locale, bool rows = false) {
    // Selected before anything is built, so text made during the build already meets the chosen
    // language. The selection lives in a shared instance, so each leaderboard scene names its own
    // locale.
    engine::LocalizationSettings::Instance().SelectLocale(locale);
    BuildBook();
    BuildScope scope;
    // BuildBook returns nothing, so the book it has just made is looked up in the scene.
    auto* book = FindObjectOfType<Routes::RoutesBook>();
    Scenes::BuildRouteLeaderboards(book, {Assets::Load<Routes::Route>("routes/suburbs")});
    auto* stage = Make("Stage").Add<ShowBoard>();
    // These flags are set after the component is added, which works because ShowBoard first reads
    // them 0.3 seconds in.
    stage->night = night;
    stage->rows = rows;
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    // Bad options end the program with code 2 before any scene is registered.
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "route_services_look: %s\n", error.c_str());
        return 2;
    }
    // The lambdas fix the arguments, so one builder serves several scene numbers. All
    // registrations come before Run, whose result becomes the exit code.
    SceneManager::Register(95, "RouteRuleAnnouncement", [] { BuildStaged(false); });
    SceneManager::Register(94, "RouteShiftResults", [] { BuildStaged(true); });
    SceneManager::Register(93, "RoutesBook", [] { BuildBook(); });
    SceneManager::Register(92, "RoutesBookLeaderboard", [] { BuildBookWithLeaderboard(false, "en"); });
    SceneManager::Register(91, "RoutesBookNightLeaderboard", [] { BuildBookWithLeaderboard(true, "en"); });
    SceneManager::Register(90, "RoutesBookLeaderboardJapanese", [] { BuildBookWithLeaderboard(false, "ja"); });
    SceneManager::Register(89, "RoutesBookLeaderboardRows", [] { BuildBookWithLeaderboard(false, "en", true); });
    return busfare::Run(opt);
}
