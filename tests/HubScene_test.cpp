// Scene 1, the hub, played by a person with keyboard and mouse: walking up to each object, aiming
// at it and pressing interact, then the object's own controls (the book's page buttons and its
// start buttons under the hand cursor, the leaderboard key, the endless start button, the arcade
// keys), and leaving with Escape or the proceed key. What the scene shows comes from the save
// file written before it loads.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Route.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/Button3D.h"
#include "game/frame/FileDataHandler.h"
#include "game/frame/GameData.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/hub/ArcadeMachine.h"
#include "game/hub/HubManager.h"
#include "game/hub/HubObjects.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/hub/WorldCanvasScrollHandler.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using engine::Vector3;
using Frame::States;
using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;

// Holds one visit to the hub: a data folder, a world, and a harness that runs the scene with
// scripted keyboard and mouse input. A test writes its settings or save file first, calls Load,
// then queues input and lets frames run until it is used up.
struct HubScene : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    std::unique_ptr<RouteHarness> h;
    InputPlayer input{PlayDevice::KeyboardMouse};

    HubScene() {
        Scenes::RegisterScenes();
        // Marks the grade notes as already explained, so their panel does not open over the other
        // tests. The test of the first visit sets this back to 0.
        engine::Prefs::SetInt(Hub::HubManager::kShowedNotesTutorial, 1);
    }
    // The harness goes before the world it was built on. Screen, cursor, pause flag and time scale
    // are shared by the whole process, so a test that ends paused would otherwise leave the next
    // one paused too.
    ~HubScene() override {
        h.reset();
        engine::Screen::Reset();
        engine::Cursor::Reset();
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }

    // Uses the game's own file name and encryption setting, so the tests write and read the same
    // file as the hub.
    static DataPersistance::FileDataHandler File() {
        return {engine::DataPath::Get().string(), Scenes::kSaveFileName, Scenes::kSaveEncrypted};
    }
    static void Save(const DataPersistance::GameData& save) {
        File().Save(save);
        // The file is written in the background; waiting for it here lets a Load that follows find
        // it complete.
        engine::BackgroundWriter::Drain();
    }
    static DataPersistance::GameData Saved() {
        // A save the game has just asked for may still be in the queue, so it is written out
        // before the file is read.
        engine::BackgroundWriter::Drain();
        auto loaded = File().Load();
        // With no readable file the caller gets default values, so a missing save shows as a
        // failed comparison.
        return loaded ? *loaded : DataPersistance::GameData{};
    }

    void Load() {
        // The old harness is dropped before a new one is built on the same world. Calling Load
        // again is a second visit, and pointers to objects found before it must be looked up
        // again.
        h.reset();
        h = std::make_unique<RouteHarness>(world, Scenes::kHubScene);
        h->SetInput(&input);
        h->StepFrames(3);
    }
    template <class T>
    T* Find() const {
        return world.FindObjectOfType<T>();
    }
    // Needs a loaded scene with a StateController in it. The controller is looked up on each call,
    // so the answer stays right after another Load.
    States State() const { return Find<Frame::StateController>()->CurrentState(); }
    // The input calls only queue their steps. This runs frames until the queue is empty and
    // returns false if that takes longer than the given seconds.
    bool Play(double seconds = 10.0) {
        return h->RunUntil([&] { return !input.busy(); }, seconds);
    }

    // Walks up to the object, aims at it and presses interact, as a player does.
    void Use(Hub::InteractableHubObject& o, bool waitForCamera = true) {
        const Vector3 stand = o.StandLocation()->position();
        auto* box = o.gameObject().GetComponent<engine::BoxCollider>();
        // ASSERT macros leave only the function they stand in, which must return void; after a
        // failure here the calling test goes on.
        ASSERT_NE(box, nullptr);
        // The box's centre is in the object's own space, so it is turned into a world point. An
        // object whose origin lies at its foot would otherwise be aimed at too low.
        const Vector3 middle = o.transform().TransformPoint(box->center());
        input.Aim({stand.x, 1.7f, stand.z});
        input.WalkTo(stand, 0.4f);
        input.Aim(middle, 1.5f);
        input.HandPress();
        input.HandRelease();
        ASSERT_TRUE(Play()) << o.gameObject().name();
        // The state may change some frames after the key, so it is waited for and not read at
        // once.
        ASSERT_TRUE(h->RunUntil([&] { return State() == States::HubObjectState; }, 2.0)) << o.gameObject().name();
        // The view glides to the stand location and the object's camera takes over.
        if (waitForCamera) h->RunUntil([&] { return Through(o); }, 3.0);
    }
    // The main camera shows what the object's camera sees.
    static bool Through(const Hub::InteractableHubObject& o) {
        auto* cam = engine::Camera::main();
        // Compares positions only, with a margin of 0.05 for a camera still closing in on its
        // goal. Without a main camera the answer is false.
        return cam && glm::length(cam->transform().position() - o.interactVirtualCamera->transform().position()) < 0.05f;
    }
    // The key has gone down and up again when this returns. Tests that must look before the input
    // is used up call input.Tap and run the frames themselves.
    void Tap(SDL_Scancode key) {
        input.Tap(key);
        Play();
    }
    void Frames(int n) { h->StepFrames(n); }
};

TEST_F(HubScene, TheRoutesTableTurnsPagesShowsALeaderboardAndIsLeftWithEscapeAndWithProceed) {
    Load();
    auto* table = Find<Hub::RoutesTable>();
    Routes::RoutesBook* book = table->routesBook.get();
    ASSERT_EQ(book->Pages().size(), 4u);
    ASSERT_FALSE(table->buttonsCanvas->activeSelf());
    Use(*table);
    EXPECT_TRUE(table->InInteraction());
    EXPECT_TRUE(table->buttonsCanvas->activeInHierarchy());
    EXPECT_TRUE(Through(*table)) << "the table's camera is live";

    input.Click(*table->nextPageButton.get());
    Play();
    EXPECT_EQ(book->CurrentPageIndex(), 1);
    // Lets the page finish turning, for up to 3 seconds, so the next click meets a book at rest.
    h->RunUntil([&] { return !book->AnimationPlaying(); }, 3.0);
    input.Click(*table->previousPageButton.get());
    Play();
    EXPECT_EQ(book->CurrentPageIndex(), 0);
    h->RunUntil([&] { return !book->AnimationPlaying(); }, 3.0);

    // L shows the page's leaderboard; Escape only hides it, a second Escape leaves the table.
    Tap(SDL_SCANCODE_L);
    EXPECT_TRUE(table->IsLeaderboardActive());
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(table->IsLeaderboardActive());
    EXPECT_EQ(State(), States::HubObjectState);
    // Queued without Play, so the checks run as soon as the state changes. The pause flag is read
    // here and again once the key has been played out, which catches a menu opened by the same
    // press a few frames later.
    input.Tap(SDL_SCANCODE_ESCAPE);
    h->RunUntil([&] { return State() == States::RegularState; }, 0.1);
    EXPECT_EQ(State(), States::RegularState);
    EXPECT_FALSE(table->InInteraction());
    EXPECT_FALSE(table->buttonsCanvas->activeSelf());
    EXPECT_FALSE(Menus::PauseMenu::IsPaused) << "the same Escape opened no pause menu";
    Play();
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);

    // Steps back from the table, so the second use has to walk up and aim again.
    input.Walk({0.f, -1.f}, 0.5f);
    Use(*table);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(State(), States::RegularState) << "proceed leaves the table";
    // The hub manager must let go of the object as well; the state alone would not show a
    // reference left behind.
    EXPECT_EQ(Find<Hub::HubManager>()->ActiveHubObject().get(), nullptr);
}

TEST_F(HubScene, AnObjectWithoutHandingIsLeftOnlyByProceedAndOneWithoutProceedOnlyByEscape) {
    Load();
    auto* mic = Find<Hub::ComplainmentMic>();
    // Changed on the live object after Load, because loading builds the scene's objects anew.
    mic->withHanding = false;
    Use(*mic);
    EXPECT_TRUE(mic->feedbackModalWindow->activeSelf());
    Tap(SDL_SCANCODE_ESCAPE);
    // Extra frames give a late reaction time to show; a check that nothing happened could
    // otherwise pass too early.
    Frames(3);
    EXPECT_EQ(State(), States::HubObjectState) << "no hand, no Escape";
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(State(), States::RegularState);
    EXPECT_FALSE(mic->feedbackModalWindow->activeSelf());

    auto* dummy = Find<Hub::TutorialDummy>();
    // The mirror of the microphone: proceed is turned off here, and Escape has to be the way out.
    dummy->proceedEndsInteraction = false;
    Use(*dummy);
    EXPECT_TRUE(dummy->tutorialModalWindow->activeSelf());
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(State(), States::HubObjectState) << "proceed does not end this one";
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_EQ(State(), States::RegularState);
    EXPECT_FALSE(dummy->tutorialModalWindow->activeSelf());
}

TEST_F(HubScene, EscapeWhileALeaderboardsListIsEditedOrWhilePausedLeavesNothing) {
    Load();
    auto* table = Find<Hub::RoutesTable>();
    Use(*table);
    Tap(SDL_SCANCODE_L);
    ASSERT_TRUE(table->IsLeaderboardActive());
    // The key selects the list; Enter enters it.
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(table->IsLeaderboardScrollbarEditing());
    // Escape takes off one layer at a time: first the editing of the list, then the leaderboard.
    // The state stays HubObjectState through both.
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_TRUE(table->IsLeaderboardActive()) << "that Escape only left the list";
    EXPECT_EQ(State(), States::HubObjectState);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(table->IsLeaderboardActive());
    EXPECT_EQ(State(), States::HubObjectState);

    // Paused from the HUD's pause button: neither Escape nor proceed leaves the table.
    auto* hud = Player::UIManager::instance.get();
    ASSERT_NE(hud, nullptr);
    // Pausing goes through the HUD button because Escape at the table belongs to the table.
    input.Click(hud->optionButton->gameObject());
    Play();
    ASSERT_TRUE(Menus::PauseMenu::IsPaused);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(State(), States::HubObjectState) << "proceed while paused";
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(3);
    // Only the table is checked here. Whether this Escape also closes the pause menu is left open.
    EXPECT_EQ(State(), States::HubObjectState) << "Escape while paused";
}

TEST_F(HubScene, TheSuburbsDayStartsFromTheBook) {
    Load();
    auto* table = Find<Hub::RoutesTable>();
    Use(*table);
    Routes::RoutePage* page = table->routesBook->Pages()[0].get();
    // No save file was written, so the first page's day can be started without an earlier grade.
    ASSERT_TRUE(page->DayStartOpen());
    // The button stands in the world, so its position is projected to the screen for the hand
    // cursor. The result is empty when the point is not in view.
    auto at = InputPlayer::OnScreen(page->startRouteButton->transform().position());
    ASSERT_TRUE(at.has_value()) << "the start button is in sight";
    input.HandTo(*at);
    input.HandPress();
    // Holds the press for a tenth of a second, so the button can be seen as down before it is let
    // go.
    input.Wait(0.1f);
    input.HandRelease();
    // The scene change is waited for by its build index. Once it has happened the hub's objects
    // are gone, so the table and page pointers are not used again.
    const bool loaded = h->RunUntil(
        [] { return engine::SceneManager::GetActiveScene().buildIndex == Scenes::kSuburbsDayScene; }, 20.0);
    EXPECT_TRUE(loaded) << "scene " << engine::SceneManager::GetActiveScene().buildIndex;
}

TEST_F(HubScene, TheEndlessTableStartsTheEndlessModeOnItsSecondUseToo) {
    Load();
    auto* table = Find<Hub::EndlessTable>();
    EXPECT_FALSE(table->buttonCollider->enabled()) << "the start button waits for the table's use";
    Use(*table);
    EXPECT_TRUE(table->buttonCollider->enabled());
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(State(), States::RegularState);
    // Leaving switches the start button off again, so the second use has to switch it back on
    // before the click below can work.
    EXPECT_FALSE(table->buttonCollider->enabled());
    Use(*table);
    auto at = InputPlayer::OnScreen(table->startButton->transform().position());
    ASSERT_TRUE(at.has_value());
    input.HandTo(*at);
    input.HandPress();
    input.Wait(0.1f);
    input.HandRelease();
    const bool loaded = h->RunUntil(
        [] { return engine::SceneManager::GetActiveScene().buildIndex == Scenes::kEndlessScene; }, 20.0);
    EXPECT_TRUE(loaded) << "scene " << engine::SceneManager::GetActiveScene().buildIndex;
}

TEST_F(HubScene, TheSaveFileFillsTheBoardTheTrophiesAndTheLastRun) {
    auto suburbs = engine::Assets::Load<Routes::Route>("routes/suburbs");
    DataPersistance::GameData save;
    save.TrackedStats["FightsWon"] = 7;
    save.TrackedStats["PassengersUnpierced"] = 3;
    // A statistic with no label on the board: the loop below wants 0 for every key but two, so a
    // label showing this 9 would fail.
    save.TrackedStats["FightsStarted"] = 9;
    // Grades are stored under the route's scene id, with day and night kept apart. The S and the A
    // are chosen to fall on either side of the trophy rule.
    save.RoutesNotes[suburbs->sceneId] = 'S';
    save.NightRoutesNotes[suburbs->sceneId] = 'A';
    save.LastEndlessData = {12, 3725.9f, 0.5f, 'B'};
    // The hub takes its contents from the file while loading, so the save has to be complete
    // before Load.
    Save(save);
    Load();

    auto* board = Find<Hub::StatsWhiteboard>();
    for (auto& [key, label] : board->Labels()) {
        const std::string k = key;
        const char* want = k == "FightsWon" ? "7" : k == "PassengersUnpierced" ? "3" : "0";
        EXPECT_EQ((*label)->text(), want) << key;
    }
    // The scroll handler works only during the use of the board: on after this, and off again
    // after proceed.
    Use(*board);
    EXPECT_TRUE(board->scrollHandler->enabled());
    EXPECT_TRUE(Through(*board));
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(board->scrollHandler->enabled());

    auto* hub = Find<Hub::HubManager>();
    // A trophy is a child placed under the route's location. The S grade puts one there and the A
    // grade does not.
    EXPECT_EQ(hub->dayTrophiesLocations[0]->childCount(), 1) << "an S day grade";
    EXPECT_EQ(hub->nightTrophiesLocations[0]->childCount(), 0) << "an A night grade";
    // Starts at 1 because location 0 holds the trophy; the other routes have no grade in the save.
    for (std::size_t i = 1; i < hub->dayTrophiesLocations.size(); ++i)
        EXPECT_EQ(hub->dayTrophiesLocations[i]->childCount(), 0) << i;
    // The second page's day is open because the first route has a stored day grade.
    EXPECT_TRUE(Find<Hub::RoutesTable>()->routesBook->Pages()[1]->DayStartOpen()) << "the book has the grades";

    auto* endless = Find<Hub::EndlessTable>();
    EXPECT_TRUE(endless->lastRunCanvas->activeSelf());
    EXPECT_EQ(endless->stopsAmountTMP->text(), "12");
    // 3725.9 seconds are 3600 + 2 * 60 + 5, and the fraction is dropped.
    EXPECT_EQ(endless->timeSpentTMP->text(), "1:02:05");
    EXPECT_EQ(endless->noteImage->sprite, "NoteB");
}

TEST_F(HubScene, WithNoSaveFileThereAreNoTrophiesAndNoLastRun) {
    Load();
    auto* hub = Find<Hub::HubManager>();
    for (auto& place : hub->dayTrophiesLocations) EXPECT_EQ(place->childCount(), 0);
    for (auto& place : hub->nightTrophiesLocations) EXPECT_EQ(place->childCount(), 0);
    EXPECT_FALSE(Find<Hub::EndlessTable>()->lastRunCanvas->activeSelf());
}

TEST(EndlessLastRun, TimeSpentShowsWholeSecondsWithinADay) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are cut, so 59.99 does not become a minute. Whole days drop out: 86400 + 61 leaves
    // 0:01:01. Minutes and seconds have two digits, while hours take as many as they need.
    for (const Case c : {Case{59.99f, "0:00:59"}, Case{3725.9f, "1:02:05"}, Case{0.f, "0:00:00"},
                         Case{86400.f + 61.f, "0:01:01"}, Case{36000.f, "10:00:00"}})
        EXPECT_EQ(Hub::EndlessTable::FormatTimeSpent(c.seconds), c.shown) << c.seconds;
}

TEST_F(HubScene, TheGradeNotesAreExplainedOnTheFirstVisitOnly) {
    engine::Prefs::SetInt(Hub::HubManager::kShowedNotesTutorial, 0);
    Load();
    auto* hub = Find<Hub::HubManager>();
    EXPECT_TRUE(hub->notesTutorialPanel->activeSelf());
    EXPECT_TRUE(hub->notesTutorialFirstWindow->activeSelf());
    // Load has run only three frames, so this key falls within the first second and must not close
    // the window.
    Tap(SDL_SCANCODE_E);
    EXPECT_TRUE(hub->notesTutorialFirstWindow->activeSelf()) << "E within the first second does nothing";
    // Wait only queues the pause; Play is what lets the second go by.
    input.Wait(1.f);
    Play();
    Tap(SDL_SCANCODE_E);
    EXPECT_FALSE(hub->notesTutorialFirstWindow->activeSelf());
    EXPECT_TRUE(hub->notesTutorialSecondWindow->activeSelf());
    input.Wait(1.1f);
    Play();
    Tap(SDL_SCANCODE_E);
    EXPECT_FALSE(hub->notesTutorialPanel->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt(Hub::HubManager::kShowedNotesTutorial, 0), 1);

    // The second visit reads the flag stored when the panel closed. Thirty frames leave time for a
    // panel that would open late.
    Load();
    Frames(30);
    EXPECT_FALSE(Find<Hub::HubManager>()->notesTutorialPanel->activeSelf()) << "the second visit";
}

// --- The arcade cabinet --------------------------------------------------------------------------

struct Arcade : HubScene {
    // Set by UseCabinet and good only until the next Load, which builds a new cabinet.
    Hub::ArcadeMachine* arcade = nullptr;

    // Passing false skips the wait for the camera, for a test that needs to press a key straight
    // after the use.
    void UseCabinet(bool waitForCamera = true) {
        arcade = Find<Hub::ArcadeMachine>();
        Use(*arcade, waitForCamera);
        ASSERT_TRUE(arcade->InInteraction());
    }
    // Holds the trolleybus in the middle lane until a car comes down it.
    bool PlayUntilGameOver(double seconds = 90.0) {
        // Nobody steers meanwhile, so the game ends by itself. The result is false if no car has
        // hit within the given seconds.
        return h->RunUntil([&] { return arcade->IsGameOver(); }, seconds);
    }
    void PressToStart() {
        // Keys are ignored for a quarter of a second after the use or a game over, and 0.3 seconds
        // gets past that.
        input.Wait(0.3f);
        Tap(SDL_SCANCODE_W);
    }
};

TEST_F(Arcade, AGameIsPlayedToItsEndAndAgainWithTheScoresShown) {
    DataPersistance::GameData save;
    // A low best score, so the run may end above or below it; the checks take the larger of the
    // two.
    save.Arcade8bitHighscore = 5;
    Save(save);
    Load();
    // Waiting for the camera would use up the quarter second in which the next key has to be
    // ignored.
    UseCabinet(false);
    Tap(SDL_SCANCODE_W);
    EXPECT_FALSE(arcade->GameStarted()) << "a key within a quarter second of the use";
    h->RunUntil([&] { return Through(*arcade); }, 3.0);
    EXPECT_TRUE(Through(*arcade));
    PressToStart();
    ASSERT_TRUE(arcade->GameStarted());
    EXPECT_FALSE(arcade->startGamePanel->activeSelf());
    EXPECT_TRUE(arcade->music->isPlaying());
    // Steering moves the trolleybus, within its area.
    const float x0 = arcade->Trolleybus()->anchoredPosition().x;
    // Held long enough to carry the trolleybus well to the right, so the shorter hold to the left
    // that follows has room to show a movement.
    input.Hold(SDL_SCANCODE_D, 3.f);
    Play();
    const float right = arcade->Trolleybus()->anchoredPosition().x;
    EXPECT_GT(right, x0 + 50.f);
    input.Hold(SDL_SCANCODE_A, 0.6f);
    Play();
    EXPECT_LT(arcade->Trolleybus()->anchoredPosition().x, right);
    // Waits for a first point, so the text is compared with a real score and not with the 0 of the
    // start.
    h->RunUntil([&] { return arcade->Score() > 0; }, 5.0);
    EXPECT_EQ(arcade->scoreTMP->text(), std::to_string(arcade->Score())) << "the running score";

    ASSERT_TRUE(PlayUntilGameOver());
    // Kept now, because restarting sets the score back to 0.
    const int first = arcade->Score();
    EXPECT_TRUE(arcade->gameOverPanel->activeSelf());
    EXPECT_FALSE(arcade->music->isPlaying()) << "the music stops with the game";
    // The game-over panel is up already; its score texts and the save get a little longer before
    // they are read.
    input.Wait(0.6f);
    Play();
    EXPECT_EQ(arcade->gameOverScoreTMP->text(), std::to_string(first));
    EXPECT_EQ(arcade->gameOverHighscoreTMP->text(), std::to_string(std::max(first, 5)));
    EXPECT_EQ(Saved().Arcade8bitHighscore, std::max(first, 5)) << "the game over saved the best score";
    const Vector3 roadAt = arcade->roadObj->transform().position();
    // The position is compared exactly after ten more frames, so even a slow drift of the road
    // would show.
    Frames(10);
    EXPECT_EQ(arcade->roadObj->transform().position(), roadAt) << "the road stands still after a game over";

    // A key restarts; the next key starts the next game.
    Tap(SDL_SCANCODE_W);
    EXPECT_FALSE(arcade->IsGameOver());
    EXPECT_FALSE(arcade->GameStarted());
    EXPECT_TRUE(arcade->startGamePanel->activeSelf());
    EXPECT_EQ(arcade->Score(), 0);
    EXPECT_TRUE(arcade->Passengers().empty());
    EXPECT_TRUE(arcade->Cars().empty());
    PressToStart();
    ASSERT_TRUE(arcade->GameStarted());
    ASSERT_TRUE(PlayUntilGameOver());
    // The best score covers the stored 5 and both games, whichever was highest.
    EXPECT_EQ(arcade->Highscore(), std::max({first, arcade->Score(), 5}));
}

TEST_F(Arcade, TheBestScoreIsKeptAcrossARestartAndLeavingTheHub) {
    DataPersistance::GameData save;
    // Set to 1 so that a game with a few points beats it; the check that the best score is above 1
    // makes sure the test has something to keep.
    save.Arcade8bitHighscore = 1;
    Save(save);
    Load();
    UseCabinet();
    PressToStart();
    ASSERT_TRUE(PlayUntilGameOver());
    const int best = std::max(arcade->Highscore(), 1);
    ASSERT_GT(best, 1) << "the game scored";
    input.Wait(0.3f);
    Tap(SDL_SCANCODE_W);
    ASSERT_EQ(arcade->Score(), 0) << "restarted";
    // Away by the endless table, which does not save.
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_EQ(State(), States::RegularState);
    // The file must hold the best score and not the 0 of the restarted game.
    EXPECT_EQ(Saved().Arcade8bitHighscore, best);

    Load();
    // The cabinet is looked up again because Load replaced the scene, and the earlier pointer went
    // with it.
    arcade = Find<Hub::ArcadeMachine>();
    input.Wait(0.6f);
    Play();
    EXPECT_EQ(arcade->Highscore(), best);
    EXPECT_EQ(arcade->startGameHighscoreTMP->text(), std::to_string(best));
}

TEST_F(Arcade, LeavingMidGameEndsThatGameAndTheBestScoreCountsIt) {
    Load();
    UseCabinet();
    PressToStart();
    // Leaves in the middle of a running game with at least 2 points. No save file was written, so
    // the best score checked below comes from this game.
    ASSERT_TRUE(h->RunUntil([&] { return arcade->Score() >= 2; }, 10.0));
    ASSERT_FALSE(arcade->IsGameOver());
    input.Tap(SDL_SCANCODE_ESCAPE);
    Play();
    Frames(2);
    EXPECT_EQ(State(), States::RegularState);
    EXPECT_TRUE(arcade->IsGameOver());
    EXPECT_GE(arcade->Highscore(), 2);
    // The file and the cabinet must agree, so leaving has to save the interrupted game's score as
    // well.
    EXPECT_EQ(Saved().Arcade8bitHighscore, arcade->Highscore());
    // The next use still shows the finished game.
    Use(*arcade);
    EXPECT_TRUE(arcade->gameOverPanel->activeSelf());
}

// Stands in the save socket, counting the saves the cabinet asks for.
struct CountingSave : engine::Component, DataPersistance::IDataPersistanceManager {
    // The manager that was in the socket before. Each call is passed on to it, so saving still
    // works while it is counted.
    engine::Ref<DataPersistance::IDataPersistanceManager> inner;
    int saves = 0;
    void NewGame() override { inner->NewGame(); }
    void LoadGame() override { inner->LoadGame(); }
    void SaveGame() override {
        ++saves;
        inner->SaveGame();
    }
};

TEST_F(Arcade, TwoCarsTouchingTheTrolleybusInOneStepEndTheGameOnce) {
    Load();
    // Cars one after the other.
    auto* cabinet = Find<Hub::ArcadeMachine>();
    // The starting interval and its lower bound are set together before the game begins, so two
    // cars are soon on the road at once.
    cabinet->initialCarSpawnInterval = cabinet->minCarSpawnInterval = 0.1f;
    UseCabinet();
    PressToStart();
    ASSERT_TRUE(h->RunUntil([&] { return arcade->Cars().size() >= 2; }, 5.0));
    auto* counter = engine::GameObject::Create("CountingSave")->AddComponent<CountingSave>();
    // The real manager is taken from the socket before the counter goes in. The other way round
    // the counter would pass calls to itself without end.
    counter->inner = arcade->dataPersistanceManagerSocket->Instance;
    arcade->dataPersistanceManagerSocket->Instance = engine::Ref<DataPersistance::IDataPersistanceManager>(counter);
    // Both cars where the trolleybus is, for the next step.
    for (std::size_t i = 0; i < 2; ++i)
        arcade->Cars()[i]->transform().SetPosition(arcade->Trolleybus()->transform().position());
    // A short limit, because both cars already stand on the trolleybus and the next step has to
    // find the two contacts together.
    h->RunUntil([&] { return arcade->IsGameOver(); }, 0.2);
    EXPECT_TRUE(arcade->IsGameOver());
    // A second contact that ended the game again would save again and make this 2.
    EXPECT_EQ(counter->saves, 1) << "one game over";
    // Puts the real manager back, so nothing that uses the socket later finds the counter there.
    arcade->dataPersistanceManagerSocket->Instance = counter->inner;
}

}  // namespace

namespace {

TEST_F(Arcade, TheRoadSpeedAndTheSpawnIntervalsStayWithinTheirBounds) {
    Load();
    auto* cabinet = Find<Hub::ArcadeMachine>();
    // Steps this large are meant to overshoot the bounds at once, so the values checked below can
    // only come from the limits.
    cabinet->roadMoveSpeedIncrement = 1000.f;
    cabinet->passengerSpawnIntervalDecrement = 5.f;
    cabinet->carSpawnIntervalDecrement = 5.f;
    UseCabinet();
    PressToStart();
    ASSERT_TRUE(arcade->GameStarted());
    // A game over also ends the wait, since nobody steers and a car may hit before the interval
    // reaches its lower bound.
    h->RunUntil([&] { return arcade->IsGameOver() || arcade->CarSpawnInterval() <= arcade->minCarSpawnInterval; }, 10.0);
    // One more frame lets values changed in the same step settle before all three are compared.
    Frames(1);
    EXPECT_FLOAT_EQ(arcade->RoadMoveSpeed(), arcade->maxRoadMoveSpeed);
    EXPECT_FLOAT_EQ(arcade->PassengerSpawnInterval(), arcade->minPassengerSpawnInterval);
    EXPECT_FLOAT_EQ(arcade->CarSpawnInterval(), arcade->minCarSpawnInterval);
}

}  // namespace
