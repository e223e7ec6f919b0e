// The routes book built alone, as the hub will hold it: one page per route, pages opened by the
// saved grades, the route's texts on its page in the player's language, page turning, and the
// leaderboard panel of each page with the keys that open and close it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/RouteLeaderboard.h"
#include "game/hub/RouteLeaderboardRowObject.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/player/HandController.h"
#include "game/scenes/pieces/RoutesBookPiece.h"

namespace {

using engine::KeyCode;
using Routes::RouteLeaderboard;
using Routes::RoutePage;

// Builds a book over three routes and drives it by direct calls, reading results back from its
// pages. The world is declared before the book pointer and the routes, so it exists by the time
// the constructor body builds the book. The order in that body matters too: the route list is
// filled first, then handed to InitializeRoutes, and only after that are there pages for Page() to
// reach. LeaderboardTest below extends this fixture and works the same book through key presses.
struct RoutesBookTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    Routes::RoutesBook* book = nullptr;
    std::vector<std::shared_ptr<const Routes::Route>> routes;

    RoutesBookTest() {
        auto suburbs = engine::Assets::Load<Routes::Route>("routes/suburbs");
        routes.push_back(suburbs);
        // Routes 1 and 2 are copies, so the loaded asset stays as it is. Their scene ids are moved
        // by 10 and 20, each night id being one above its day id. The ids must differ because
        // saved grades are looked up by scene id: with a shared id, one grade would count for
        // several pages.
        for (int i = 1; i < 3; ++i) {
            auto r = std::make_shared<Routes::Route>(*suburbs);
            r->routeType = Routes::RouteType::Countryside;
            r->sceneId = suburbs->sceneId + 10 * i;
            r->nightSceneId = r->sceneId + 1;
            routes.push_back(r);
        }
        book = Scenes::BuildRoutesBook(nullptr, nullptr);
        book->InitializeRoutes(routes);
    }
    // The index is not checked; 0 to 2 are valid once InitializeRoutes has run.
    RoutePage& Page(int i) { return *book->Pages()[static_cast<std::size_t>(i)].get(); }
};

TEST_F(RoutesBookTest, RoutesBookFromSave) {
    ASSERT_EQ(book->Pages().size(), 3u);
    // With no save only what the pages open themselves is open: the Suburbs day shift.
    EXPECT_TRUE(Page(0).DayStartOpen());
    EXPECT_FALSE(Page(0).NightStartOpen());
    EXPECT_FALSE(Page(1).DayStartOpen());
    EXPECT_FALSE(Page(2).DayStartOpen());

    DataPersistance::GameData save;
    // Only route 0 gets a grade, so the effect must reach exactly one page on: page 1 opens, while
    // page 2 stays shut because route 1 has no grade of its own.
    save.RoutesNotes[routes[0]->sceneId] = 'E';
    book->PopulateRoutesNotes(save.RoutesNotes, save.NightRoutesNotes);
    EXPECT_TRUE(Page(1).DayStartOpen()) << "an E on the route before opens the next";
    EXPECT_FALSE(Page(2).DayStartOpen());
    EXPECT_FALSE(Page(0).NightStartOpen()) << "the Suburbs night shift needs a C";
    EXPECT_TRUE(Page(0).routeNotePanel->activeSelf());
    EXPECT_FALSE(Page(1).routeNotePanel->activeSelf()) << "a route missing from the save shows no grade";
}

TEST_F(RoutesBookTest, GradesOpenTheNightShiftAndTheNextRoute) {
    struct Case {
        char day;
        // nightOpen is expected of page 0's night start, nextOpen of page 1's day start. The two
        // have different thresholds, so 'E' and 'D' open the next route but not the night shift,
        // and 'C' is the first grade to open both.
        bool nightOpen, nextOpen;
    };
    // The Suburbs night shift opens at C.
    for (const Case c : {Case{'F', false, false}, Case{'E', false, true}, Case{'D', false, true},
                         Case{'C', true, true}, Case{'B', true, true}, Case{'S', true, true}}) {
        // The pages are set up again before each grade, so that every case is judged by its own
        // save and not by what an earlier grade opened.
        book->InitializeRoutes(routes);
        DataPersistance::GameData save;
        save.RoutesNotes[routes[0]->sceneId] = c.day;
        // Night grades are keyed by the route's day scene id, not by nightSceneId. This one stays
        // the same in every case: it makes page 1 show its night grade panel and must not open
        // that page's night start.
        save.NightRoutesNotes[routes[1]->sceneId] = 'A';
        book->PopulateRoutesNotes(save.RoutesNotes, save.NightRoutesNotes);
        EXPECT_EQ(Page(0).NightStartOpen(), c.nightOpen) << c.day;
        EXPECT_EQ(Page(1).DayStartOpen(), c.nextOpen) << c.day;
        EXPECT_FALSE(Page(1).NightStartOpen()) << "a night grade opens nothing";
        EXPECT_TRUE(Page(1).nightRouteNotePanel->activeSelf());
    }
}

TEST_F(RoutesBookTest, ShowsRouteTexts) {
    auto& settings = engine::LocalizationSettings::Instance();
    ASSERT_TRUE(settings.SelectLocale("en"));
    // Reads the label that sits on the same object as the localize event, so the checks see the
    // text on the page and not just the table reference.
    auto text = [&](engine::Ref<engine::LocalizeStringEvent>& e) {
        return e->gameObject().GetComponent<engine::Label>()->text();
    };
    EXPECT_EQ(text(Page(0).routeNameText), "Suburbs");
    // The expected text is looked up through the route's own tag, so rewording the description in
    // the table does not break the test.
    const engine::LocalizedString description{"Routes", routes[0]->routeDescriptionTag};
    EXPECT_EQ(text(Page(0).routeDescriptionText), description.GetLocalizedString());
    EXPECT_FALSE(text(Page(0).routeFeaturesText).empty());
    EXPECT_FALSE(text(Page(0).nightRouteFeaturesText).empty());
    // The language changes with the book already built, so the labels have to follow without the
    // pages being set up again.
    ASSERT_TRUE(settings.SelectLocale("ja"));
    EXPECT_EQ(text(Page(0).routeNameText), "郊外");
    // The settings object does not belong to the fixture, so the choice would otherwise carry over
    // into later tests.
    settings.SelectLocale("en");
}

TEST_F(RoutesBookTest, TurnsPagesOnlyWhileOpenAndNotTurning) {
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 0) << "closed";
    book->StartInteraction();
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 0) << "first page";
    // No turn is ended by hand before this call, so the refused flip on the first page must not
    // have marked a turn as under way.
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 1);
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 1) << "a turn is under way";
    // Ends the turn by hand, standing in for the end of the page animation. The next flip then
    // goes from page 1 to 2, and the one after it is refused at the last page.
    book->UnsetAnimationIsPlaying();
    book->FlipPageRight();
    book->UnsetAnimationIsPlaying();
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 2) << "last page";
    book->ShowLeaderboard();
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 2) << "a leaderboard is shown";
    book->HideLeaderboard();
    // Works only if the two refused flips before it, at the last page and under the leaderboard,
    // left no turn pending.
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 1);
}

}  // namespace

namespace {

// The book with its leaderboards, a hand cursor and a UI event system, started, with the hub's
// keys live.
struct LeaderboardTest : RoutesBookTest {
    engine::EventSystem* events = nullptr;
    Player::HandController* hand = nullptr;

    // The base constructor has already filled the book and the routes, so the boards are built
    // from the same route objects as the pages. The closing Frame() runs one step before a test
    // presses its first key.
    LeaderboardTest() {
        engine::UISystem::Get().SetScreenSize({1280.f, 720.f});
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        hand = engine::GameObject::Create("Hand")->AddComponent<Player::HandController>();
        book->handController = hand;
        Scenes::BuildRouteLeaderboards(book, routes);
        engine::InputActionAsset::Load("controls")->FindActionMap("Hub")->Enable();
        Frame();
    }
    // The pause flag is static and outlives the fixture. Clearing it here also covers a test that
    // stops at a failed assertion while paused.
    ~LeaderboardTest() override { Menus::PauseMenu::IsPaused = false; }

    void Frame() { world.Step(1 / 60.f); }
    // Feeds the key and steps one frame, so the book has reacted by the time this returns.
    void Tap(KeyCode key) {
        engine::InputFeed::TapKey(key);
        Frame();
    }
    RouteLeaderboard& Board(int i) { return *book->leaderboards[static_cast<std::size_t>(i)].get(); }
    // One flag per board in page order, taken from each board's own active switch: {false, true,
    // false} means only page 1's board is on.
    std::vector<bool> Shown() {
        std::vector<bool> out;
        for (auto& b : book->leaderboards) out.push_back(b->gameObject().activeSelf());
        return out;
    }
    // Turns by key and ends the turn at once, since a following press would be ignored while the
    // turn lasts. The book must be open.
    void TurnRight() {
        Tap(KeyCode::RightArrow);
        book->UnsetAnimationIsPlaying();
    }
};

TEST_F(LeaderboardTest, OnePanelPerPageInPageOrderAllHidden) {
    ASSERT_EQ(book->leaderboards.size(), routes.size());
    // Compares pointers: each board holds the very route object of its page, not an equal copy.
    for (std::size_t i = 0; i < routes.size(); ++i) EXPECT_EQ(book->leaderboards[i]->route, routes[i]);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(book->IsLeaderboardActive());
    EXPECT_TRUE(hand->enabled());
}

TEST_F(LeaderboardTest, KeyTogglesTheOpenPagesBoardAndHoldsThePages) {
    book->StartInteraction();
    // Starting from page 1 tells the open page's board apart from simply the first one in the
    // list.
    TurnRight();
    ASSERT_EQ(book->CurrentPageIndex(), 1);

    Tap(KeyCode::L);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false})) << "the open page's board";
    EXPECT_TRUE(book->IsLeaderboardActive());
    EXPECT_FALSE(hand->enabled()) << "the hand cursor is put away";

    Tap(KeyCode::RightArrow);
    book->UnsetAnimationIsPlaying();
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(book->CurrentPageIndex(), 1) << "no page turns under a leaderboard";

    Tap(KeyCode::L);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(book->IsLeaderboardActive());
    EXPECT_TRUE(hand->enabled());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "closing clears the selection";

    TurnRight();
    EXPECT_EQ(book->CurrentPageIndex(), 2) << "turning works again";
}

TEST_F(LeaderboardTest, NoBoardWhileTheBookIsClosedOrTheGameIsPaused) {
    Tap(KeyCode::L);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "closed book";

    book->StartInteraction();
    Menus::PauseMenu::IsPaused = true;
    Tap(KeyCode::L);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "paused";
    EXPECT_EQ(book->CurrentPageIndex(), 0) << "paused";

    // The book is not opened again here: pausing only holds the keys back, and the interaction
    // begun before it is still on.
    Menus::PauseMenu::IsPaused = false;
    Tap(KeyCode::L);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(LeaderboardTest, AShortListOfBoardsLeavesLaterPagesWithout) {
    // Only page 0 keeps a board, so page 1's index lies past the end of the list. The key has to
    // be refused before the hand cursor is put away, or the player would be left with neither.
    book->leaderboards.resize(1);
    book->StartInteraction();
    TurnRight();
    Tap(KeyCode::L);
    EXPECT_FALSE(book->IsLeaderboardActive()) << "page 1 has no board";
    EXPECT_TRUE(hand->enabled());
}

TEST_F(LeaderboardTest, HideAllHidesEveryShownBoard) {
    // The boards are switched on directly and two at once, without the key. The assertions below
    // show that the book's state and the hand cursor follow the boards' own activation.
    Board(0).gameObject().SetActive(true);
    Board(2).gameObject().SetActive(true);
    ASSERT_TRUE(book->IsLeaderboardActive());
    ASSERT_FALSE(hand->enabled());
    book->HideAllLeaderboards();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(book->IsLeaderboardActive());
    EXPECT_TRUE(hand->enabled());
    book->HideAllLeaderboards();  // nothing shown: nothing changes
    EXPECT_TRUE(hand->enabled());
}

TEST_F(LeaderboardTest, KeysSelectTheShownScrollbarAndItsEditModeIsReported) {
    // Gives the left mouse button an action to trigger, so that the later click is a real action
    // from a mouse and not a press nobody listens to.
    engine::InputAction click("Click");
    click.AddBinding("<Mouse>/leftButton");
    click.Enable();
    book->StartInteraction();
    Tap(KeyCode::L);
    SelectableScrollbar* bar = Board(0).Scrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), &bar->gameObject()) << "a keyboard player gets the scrollbar";

    // Clears the selection, so that the mouse click and the key press after it both start from
    // nothing selected.
    events->SetSelectedGameObject(nullptr);
    engine::InputFeed::ClickMouse(engine::MouseButton::Left);
    Frame();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a mouse does not select";

    Tap(KeyCode::RightArrow);  // any key of the game's actions
    ASSERT_EQ(events->currentSelectedGameObject(), &bar->gameObject());
    // Being selected is not yet editing: Return enters the edit mode and Escape leaves it, and the
    // book reports the same state as the bar.
    EXPECT_FALSE(book->IsLeaderboardScrollbarEditing());
    Tap(KeyCode::Return);
    EXPECT_TRUE(bar->IsEditing());
    EXPECT_TRUE(book->IsLeaderboardScrollbarEditing());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(book->IsLeaderboardScrollbarEditing());
}

TEST_F(LeaderboardTest, DayAndNightBoards) {
    RouteLeaderboard& board = Board(0);
    board.gameObject().SetActive(true);
    struct Case {
        bool isNight;
        const char* sprite;
    };
    // Night comes first because a board opens on the day shift; each case is then a real change,
    // there and back.
    for (const Case c : {Case{true, "LeaderboardNight"}, Case{false, "LeaderboardDay"}}) {
        board.ChangeLeaderboard(c.isNight);
        EXPECT_EQ(board.leaderboardBackground->sprite, c.sprite);
        EXPECT_EQ(board.regularLeaderboard->activeSelf(), !c.isNight);
        EXPECT_EQ(board.nightLeaderboard->activeSelf(), c.isNight);
        EXPECT_EQ(board.nightShiftLabel->activeSelf(), c.isNight);
    }
    // Raises the button's event directly, with no pointer involved. It leaves the board on the
    // night shift, which gives the closing and reopening below something to reset.
    board.nightShiftButton->onClick.Raise();
    EXPECT_TRUE(board.nightLeaderboard->activeSelf()) << "the night-shift button";
    board.gameObject().SetActive(false);
    board.gameObject().SetActive(true);
    EXPECT_TRUE(board.regularLeaderboard->activeSelf()) << "a board opens on the day shift";
    EXPECT_FALSE(board.nightShiftLabel->activeSelf());
    EXPECT_EQ(board.leaderboardBackground->sprite, "LeaderboardDay");
}

TEST_F(LeaderboardTest, RowShowsRankNameScoreAndGrade) {
    engine::Transform& rows = Board(0).regularLeaderboard->transform();
    ASSERT_TRUE(rows.Find("NoResults")->gameObject().activeSelf()) << "an empty board says so";
    struct Case {
        int rank;
        const char* name;
        int score;
        const char* note;
        const char* rankText;
        const char* scoreText;
    };
    // The score is a whole number shown with a percent sign, 87 becoming "87%", and the note is
    // used unchanged as the sprite name. The cases take in both ends of the score, a two-digit
    // rank and an empty name.
    for (const Case c : {Case{1, "Mia", 87, "NoteB", "1", "87%"}, Case{12, "", 0, "NoteF", "12", "0%"},
                         Case{3, "Jo", 100, "NoteS", "3", "100%"}}) {
        Routes::RouteLeaderboardRowObject* row = Scenes::BuildLeaderboardRow(&rows);
        row->InitializeRowObject(c.rank, c.name, c.score, c.note);
        EXPECT_EQ(row->rankTMP->text(), c.rankText);
        EXPECT_EQ(row->nameTMP->text(), c.name);
        EXPECT_EQ(row->scoreTMP->text(), c.scoreText);
        EXPECT_EQ(row->noteImage->sprite, c.note);
    }
    // No frame is stepped after the rows are built, so the notice must go as they are added. The
    // night list got no rows and keeps its own notice.
    EXPECT_FALSE(rows.Find("NoResults")->gameObject().activeSelf()) << "a board with rows";
    EXPECT_TRUE(Board(0).nightLeaderboard->transform().Find("NoResults")->gameObject().activeSelf());
}

TEST_F(LeaderboardTest, CaptionsInEveryLanguage) {
    auto& settings = engine::LocalizationSettings::Instance();
    RouteLeaderboard& board = Board(0);
    engine::GameObject& card = board.leaderboardBackground->gameObject();
    auto text = [&](const char* path) {
        engine::Transform* t = card.transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Label>()->text() : std::string("(missing)");
    };
    // The language is chosen while the board is hidden; the board shows it when opened.
    for (const char* code : {"en", "zh", "zh-Hant", "ja", "ko"}) {
        ASSERT_TRUE(settings.SelectLocale(code)) << code;
        board.gameObject().SetActive(true);
        for (const char* path : {"Title", "Headings/Rank", "Headings/Name", "Headings/Score", "Headings/Grade",
                                 "ScrollView/Viewport/Content/RegularLeaderboard/NoResults",
                                 "RegularLeaderboardButton/Text", "NightShiftLabel/Text"})
            EXPECT_FALSE(text(path).empty()) << code << " " << path;  // a missing entry shows nothing
        // The expected name is looked up inside the loop, after the language is chosen, because
        // the lookup answers in the current language.
        EXPECT_EQ(text("RouteName"), (engine::LocalizedString{"Routes", routes[0]->routeNameTag}.GetLocalizedString()))
            << code;
        // One exact caption shows that the language really changed, which a check for non-empty
        // text cannot tell.
        if (std::string(code) == "ko") {
            EXPECT_EQ(text("Title"), "순위표");
        }
        // Hides the board again so that the next language, too, is chosen while it is out of
        // sight.
        board.gameObject().SetActive(false);
    }
    // Going back to English checks that the captions return after the last language, and leaves
    // the shared settings in English for later tests.
    settings.SelectLocale("en");
    board.gameObject().SetActive(true);
    EXPECT_EQ(text("Headings/Score"), "Score");
    EXPECT_EQ(text("RouteName"), "Suburbs");
}

}  // namespace
