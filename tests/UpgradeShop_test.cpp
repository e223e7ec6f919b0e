// The upgrade shop and the two offers in a route scene, clicked where they are drawn: prices and
// levels, the shared purchase lock, "MAX", a re-buy row without prices, the ticket price carried
// to the next report, the more-money offer over a shop opened with nothing saved, and the
// more-tickets offer an empty roll brings. The ad service is a fake that grants or refuses.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/GameEndMenu.h"
#include "game/hub/MoreMoneyPanel.h"
#include "game/hub/ShopItem.h"
#include "game/hub/ShopPanel.h"
#include "game/hub/ShopUI.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/FakeRewardAds.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using testing_support::FakeRewardAds;
using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;

// A null object counts as hidden, and so does an active one under an inactive parent.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Runs a whole route scene with touch input and a fake ad service. Load must come first in each
// test, since the accessors below follow the live singletons without null checks. Money is watched
// in two places: totalMoney with its stored "TotalMoney" value, and the bag held by the money
// manager.
struct UpgradeShop : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    FakeRewardAds* ads = nullptr;
    std::unique_ptr<RouteHarness> h;
    InputPlayer input{PlayDevice::Touch};

    void Load(int totalMoney) {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
        // The stored values and the fake ads are in place before the harness loads the scene, so
        // the game starts up with them.
        engine::Prefs::SetInt("firstAddMoney", 1);
        engine::Prefs::SetInt("TotalMoney", totalMoney);
        ads = FakeRewardAds::Install();
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsDayScene);
        // A failed assertion here leaves only Load; the calling test still runs on.
        ASSERT_TRUE(h->loaded());
        h->SetInput(&input);
        h->StepFrames(5);
    }
    ~UpgradeShop() override {
        // The harness holds a pointer to input, which is declared after it and would otherwise be
        // destroyed first. The resets that follow restore process-wide state that would leak into
        // the next test.
        h.reset();
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }
    Frame::GameManager* Game() const { return Frame::GameManager::instance.get(); }
    Player::UIManager* Hud() const { return Player::UIManager::instance.get(); }
    Menus::ShopPanel* Shop() const { return Hud()->shopPanel->GetComponent<Menus::ShopPanel>(); }
    Menus::ShopItem* Row(int k) const { return Shop()->shopItems[static_cast<std::size_t>(k)].get(); }
    int Bag() const { return Game()->moneyManager->TotalAmount(); }
    void Click(const engine::GameObject& control) {
        // A control that is not drawn has no centre to click, so the helper fails here with its
        // name. It then runs the game until the queued click has been played, at most 5 seconds,
        // so callers can check results at once.
        ASSERT_TRUE(InputPlayer::DrawnCentre(control)) << control.name() << " is drawn";
        input.Click(control);
        ASSERT_TRUE(h->RunUntil([&] { return !input.busy(); }, 5.0));
    }
    // The shop opened as the report's Continue opens it, grown in.
    void OpenShop() {
        Hud()->OpenShopPanel();
        // The condition is never true, so this simply lets the full 2.2 seconds pass.
        h->RunUntil([] { return false; }, 2.2);
    }
    // Row k made of these prices and this level.
    void Price(int k, std::vector<int> prices, int level, bool reBuy = false) {
        Menus::ShopItem* row = Row(k);
        row->itemData->pricePerLevel = std::move(prices);
        row->itemData->maxLevel = 5;
        row->itemData->reBuy = reBuy;
        row->itemData->currentLevel = level;
        // Refreshes the row from the edited data, so it has to come last; the tests read the texts
        // and buttons right afterwards without running a frame.
        row->CheckForMoreMoney();
    }
};

TEST_F(UpgradeShop, ARowShowsItsPriceAndLevelAndBuyingMovesTheSavedMoneyTheBagAndTheLevel) {
    Load(25);
    OpenShop();
    ASSERT_TRUE(Shown(Hud()->shopPanel.get()));
    // The level indexes the price list: level 1 costs 20, and level 2 after the purchase costs 30.
    // With 25 saved, one purchase leaves 5.
    Price(3, {10, 20, 30, 40, 50}, 1);
    Menus::ShopItem* row = Row(3);
    EXPECT_EQ(row->priceText->text(), "20");
    EXPECT_EQ(row->countText->text(), "Lv 1");
    // The bag is compared with its value before the click, since its starting amount is not set by
    // this test.
    const int bag = Bag();
    Click(row->upgradeButton->gameObject());
    EXPECT_EQ(Game()->totalMoney, 5.f);
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 5);
    EXPECT_EQ(Bag(), bag - 20) << "the bag pays the price";
    EXPECT_EQ(row->Level(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("ShopItem_3_Level", -1), 2);
    EXPECT_EQ(row->countText->text(), "Lv 2");
    EXPECT_EQ(row->priceText->text(), "30");
    EXPECT_TRUE(Shown(&row->upgradeButton->gameObject()));
    EXPECT_TRUE(Shown(&row->moreMoneyButton->gameObject())) << "30 is more than is saved";
    EXPECT_EQ(row->moreMoneyPriceText->text(), "30");
    // Nothing more can be bought with 5.
    Click(row->upgradeButton->gameObject());
    EXPECT_EQ(Game()->totalMoney, 5.f);
    EXPECT_EQ(row->Level(), 2);
}

TEST_F(UpgradeShop, TwoTapsWithinTheLockBuyOnceAndAReBuyRowKeepsItsLevel) {
    Load(100);
    OpenShop();
    Price(0, {10, 10, 10, 10, 10}, 0, true);
    Menus::ShopItem* row = Row(0);
    auto* roll = dynamic_cast<Player::TicketRoll*>(Game()->ticketRoll.get());
    const int tickets = roll->Amount();
    // Both taps are queued back to back; the Click helper would play the first to its end before
    // sending the second. One purchase of 10 takes 100 to 90.
    input.Click(row->upgradeButton->gameObject());
    input.Click(row->upgradeButton->gameObject());
    ASSERT_TRUE(h->RunUntil([&] { return !input.busy(); }, 5.0));
    EXPECT_EQ(Game()->totalMoney, 90.f) << "the second tap came within 0.2 s";
    EXPECT_EQ(roll->Amount(), tickets + 1);
    EXPECT_EQ(engine::Prefs::GetInt("TotalTicket", -1), tickets + 1);
    EXPECT_EQ(row->numOfItemText->text(), "You have: " + std::to_string(tickets + 1));
    EXPECT_EQ(row->Level(), 0) << "a re-buy row keeps its level";
    EXPECT_EQ(row->priceText->text(), "10");
    // Waits past the 0.2 second lock, so the next tap is a fresh purchase and takes 90 to 80.
    h->RunUntil([] { return false; }, 0.3);
    Click(row->upgradeButton->gameObject());
    EXPECT_EQ(Game()->totalMoney, 80.f) << "the lock opened again";
}

TEST_F(UpgradeShop, TheLastLevelShowsMaxAndARowWithoutPricesSellsNothing) {
    Load(500);
    OpenShop();
    struct Case {
        const char* name;
        std::vector<int> prices;
        int level;
        bool reBuy;
    };
    // In both cases the level equals the number of prices, 5 of 5 and 0 of 0, so there is no price
    // at that index and the row must show "MAX" instead of reading past the end.
    for (const Case& c : {Case{"at the last level", {10, 20, 30, 40, 50}, 5, false},
                          Case{"a re-buy row with no prices", {}, 0, true}}) {
        SCOPED_TRACE(c.name);
        Price(2, c.prices, c.level, c.reBuy);
        Menus::ShopItem* row = Row(2);
        EXPECT_EQ(row->priceText->text(), "MAX");
        EXPECT_TRUE(Shown(&row->upgradeButton->gameObject()));
        EXPECT_FALSE(row->upgradeButton->IsInteractable());
        EXPECT_FALSE(Shown(&row->moreMoneyButton->gameObject()));
        const int bag = Bag();
        // The button is drawn but not interactable, so the click is really delivered and must have
        // no effect. The direct call after it checks that the purchase refuses by itself, without
        // relying on the button's state.
        Click(row->upgradeButton->gameObject());
        Shop()->BuySpeed();  // even past the button
        EXPECT_EQ(Game()->totalMoney, 500.f);
        EXPECT_EQ(Bag(), bag);
        EXPECT_EQ(row->Level(), c.level);
    }
}

TEST_F(UpgradeShop, ARaisedTicketPriceIsStoredAndTheNextReportAppliesIt) {
    Load(500);
    auto* money = Game()->moneyManager.get();
    ASSERT_EQ(money->TicketCost(), 5);
    OpenShop();
    Menus::ShopItem* row = Row(1);
    EXPECT_EQ(row->numOfItemText->text(), " Ticket Price: 5$");
    Click(row->upgradeButton->gameObject());
    EXPECT_EQ(money->TicketCost(), 6);
    EXPECT_EQ(engine::Prefs::GetInt("TicketPrice", -1), 6);
    EXPECT_EQ(row->countText->text(), "Lv 1");
    EXPECT_EQ(row->numOfItemText->text(), " Ticket Price: 6$");
    // Puts only the live price back to 5 while the stored one stays 6, so a 6 after the report can
    // only have come from the stored value.
    money->SetTicketCost(5);
    auto* menu = world.FindObjectOfType<Menus::GameEndMenu>();
    menu->ShowGameEndPanel(true);
    EXPECT_EQ(money->TicketCost(), 6) << "the report applies the stored price";
}

// The offer after a shop opened with nothing saved: both amounts are the one reward.
TEST_F(UpgradeShop, MoreMoneyOverAShopOpenedWithNothingSaved) {
    Load(0);
    Game()->totalMoney = 0.f;
    // Opened directly, because OpenShop waits 2.2 seconds and would run past the moment when the
    // offer appears.
    Hud()->OpenShopPanel();
    engine::GameObject* offer = Hud()->moreMoneyPanel.get();
    // The two waits bracket the delay: the offer must still be hidden at 1.8 seconds and be up by
    // 2.8.
    h->RunUntil([] { return false; }, 1.8);
    EXPECT_FALSE(Shown(offer));
    ASSERT_TRUE(h->RunUntil([&] { return Shown(offer); }, 1.0)) << "2 s after the shop opened";
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    const engine::GameObject* get = &offer->transform().Find("Card/GetMoneyButton")->gameObject();
    const int bag = Bag();
    // The refusal comes first, on the same open offer, which shows that a failed ad pays nothing
    // and leaves the button usable for another try.
    ads->grant = false;
    Click(*get);
    EXPECT_TRUE(Shown(offer)) << "refused: the offer stays";
    EXPECT_EQ(Game()->totalMoney, 0.f);
    ads->grant = true;
    // Counted just before the granted click, so that exactly one closePopup call is credited to
    // closing the offer.
    const int closePopups = ads->Count(Services::AddButton::closePopup);
    Click(*get);
    EXPECT_EQ(ads->rewards.back(), "more_money");
    EXPECT_FALSE(Shown(offer));
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(ads->Count(Services::AddButton::closePopup), closePopups + 1);
    // The one reward of 50 reaches the bag and the saved money alike: the bag grows by 50 and the
    // saved total goes from 0 to 50.
    EXPECT_EQ(Bag(), bag + 50);
    EXPECT_EQ(Game()->totalMoney, 50.f);
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 50);
    // Gives the shop's money text a couple of frames to pick up the new total.
    h->StepFrames(2);
    auto* shopUi = Hud()->shopPanel->GetComponent<Menus::ShopUI>();
    EXPECT_EQ(shopUi->moneyText->text(), "50");
    // A row of 40 can now be bought.
    Price(3, {40, 80}, 0);
    // The price at level 0 is 40, which the 50 now saved covers, so the row no longer offers more
    // money.
    EXPECT_FALSE(Shown(&Row(3)->moreMoneyButton->gameObject()));
}

// An empty roll at the ticket button brings the more-tickets offer over the pause.
TEST_F(UpgradeShop, MoreTicketsRefillTheRollWhenRewarded) {
    Load(100);
    auto* roll = dynamic_cast<Player::TicketRoll*>(Game()->ticketRoll.get());
    Hud()->OpenMoreTicketPanel();
    // The pause comes after the offer is opened, so the offer has to stay on top of a panel shown
    // later than itself.
    Hud()->pauseMenu->PauseGame(true);
    engine::GameObject* offer = Hud()->moreTicketPanel.get();
    ASSERT_TRUE(Shown(offer));
    const engine::GameObject* get = &offer->transform().Find("Card/GetTicketsButton")->gameObject();
    // Being drawn is not enough here: the pause panel could cover the button and swallow the
    // click, so the check asks whether a click at its centre reaches it.
    ASSERT_TRUE(InputPlayer::TakesClickAt(*get, *InputPlayer::DrawnCentre(*get))) << "over the pause panel";
    const int tickets = roll->Amount();
    ads->grant = false;
    // With the ad refused, the offer stays open and the roll keeps its count.
    Click(*get);
    EXPECT_TRUE(Shown(offer));
    EXPECT_EQ(roll->Amount(), tickets);
    ads->grant = true;
    Click(*get);
    EXPECT_EQ(ads->rewards.back(), "more_ticket");
    // The reward adds 20 to whatever the roll held, and the stored count follows it. Taking it
    // also closes the offer and ends the pause.
    EXPECT_EQ(roll->Amount(), tickets + 20);
    EXPECT_EQ(engine::Prefs::GetInt("TotalTicket", -1), tickets + 20);
    EXPECT_FALSE(Shown(offer));
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

}  // namespace
