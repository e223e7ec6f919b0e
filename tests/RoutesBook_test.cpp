// The routes book built alone, as the hub will hold it: one page per route, pages opened by the
// saved grades, the route's texts on its page in the player's language, and page turning.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Label.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/scenes/RoutesBookPiece.h"

namespace {

using Routes::RoutePage;

struct RoutesBookTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    Routes::RoutesBook* book = nullptr;
    std::vector<std::shared_ptr<const Routes::Route>> routes;

    RoutesBookTest() {
        auto suburbs = engine::Assets::Load<Routes::Route>("routes/suburbs");
        routes.push_back(suburbs);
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
        bool nightOpen, nextOpen;
    };
    // The Suburbs night shift opens at C.
    for (const Case c : {Case{'F', false, false}, Case{'E', false, true}, Case{'D', false, true},
                         Case{'C', true, true}, Case{'B', true, true}, Case{'S', true, true}}) {
        book->InitializeRoutes(routes);
        DataPersistance::GameData save;
        save.RoutesNotes[routes[0]->sceneId] = c.day;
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
    auto text = [&](engine::Ref<engine::LocalizeStringEvent>& e) {
        return e->gameObject().GetComponent<engine::Label>()->text();
    };
    EXPECT_EQ(text(Page(0).routeNameText), "Suburbs");
    const engine::LocalizedString description{"Routes", routes[0]->routeDescriptionTag};
    EXPECT_EQ(text(Page(0).routeDescriptionText), description.GetLocalizedString());
    EXPECT_FALSE(text(Page(0).routeFeaturesText).empty());
    EXPECT_FALSE(text(Page(0).nightRouteFeaturesText).empty());
    ASSERT_TRUE(settings.SelectLocale("ja"));
    EXPECT_EQ(text(Page(0).routeNameText), "郊外");
    settings.SelectLocale("en");
}

TEST_F(RoutesBookTest, TurnsPagesOnlyWhileOpenAndNotTurning) {
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 0) << "closed";
    book->StartInteraction();
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 0) << "first page";
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 1);
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 1) << "a turn is under way";
    book->UnsetAnimationIsPlaying();
    book->FlipPageRight();
    book->UnsetAnimationIsPlaying();
    book->FlipPageRight();
    EXPECT_EQ(book->CurrentPageIndex(), 2) << "last page";
    book->ShowLeaderboard();
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 2) << "a leaderboard is shown";
    book->HideLeaderboard();
    book->FlipPageLeft();
    EXPECT_EQ(book->CurrentPageIndex(), 1);
}

}  // namespace
