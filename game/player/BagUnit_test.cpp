/*
 * Checks the bag, its pockets, the denomination list and the paper bag against a freshly built
 * frame scene. The fixture writes the saved money values, builds the scene and steps one frame,
 * after which the tests drive pockets directly and count ItemTaken events. The hold test also
 * steps game time, because its result depends on the cooldown. The list test with a negative
 * amount needs no scene and reads its JSON from a string.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/frame/PauseMenu.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/HandController.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyManager.h"
#include "tests/support/FrameScene.h"

using Player::BagPocket;
using Player::BillList;

namespace {

struct BagTest : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;

    // The saved values are written before the scene is built, so whatever the scene reads from
    // them while it starts is already in place.
    BagTest() {
        engine::Prefs::SetInt("firstAddMoney", 1);
        engine::Prefs::SetInt("TotalMoney", 0);
        s = Scenes::BuildFrameScene();
        world->StepFrames(1);
    }
    // The world goes first, while the scene references and the data folder still exist; plain
    // member order would destroy s before it.
    ~BagTest() override { world.reset(); }

    // Finds a pocket by the bill's value, so the tests don't depend on the order of the pockets.
    // The result is null when no pocket has that value.
    BagPocket* PocketOf(int value) const {
        for (const auto& p : s.pockets)
            if (p->Bill()->Value() == value) return p.get();
        return nullptr;
    }
    Player::BillPtr Bill(int value) const { return s.moneyManager->AllBills().at(value); }
};

TEST_F(BagTest, ShippedDenominationsAreSoundAndEachHasAPocket) {
    const auto shipped = Player::LoadBillsAmounts("money/denominations");
    EXPECT_TRUE(Player::CheckDenominations(shipped).empty());
    ASSERT_EQ(s.bag->pockets.size(), shipped.size());
    for (std::size_t i = 0; i < shipped.size(); ++i) EXPECT_EQ(s.bag->pockets[i]->Bill(), shipped[i].Bill);

    auto noOne = shipped;
    // Each broken list differs from the shipped one in a single way, so exactly one message is
    // expected from it.
    noOne.pop_back();  // the 1
    EXPECT_EQ(Player::CheckDenominations(noOne), std::vector<std::string>{"there is no banknote of 1"});
    auto twice = shipped;
    twice.push_back(shipped[2]);
    EXPECT_EQ(Player::CheckDenominations(twice), std::vector<std::string>{"the value 20 is listed twice"});
}

TEST(BillsAmountListTest, ANegativeAmountIsABadFieldOfItsFile) {
    engine::LogCapture log;
    Player::BillsAmountList list;
    engine::ReadFields(engine::Json::parse(R"({"initialAmounts": [{"bill": "money/bill_5", "amount": -7},
                                                                  {"bill": "money/bill_1", "amount": 0}]})"),
                       list, "data/money/denominations.json");
    ASSERT_EQ(list.initialAmounts.size(), 2u);
    // The entry with the bad amount stays in the list with 0 in place of -7, so the size is still
    // 2 and one error is logged.
    EXPECT_EQ(list.initialAmounts[0].amount, 0);
    EXPECT_TRUE(log.Contains("data/money/denominations.json: field \"initialAmounts[0].amount\"", engine::LogLevel::Error));
    EXPECT_EQ(log.entries().size(), 1u) << "an amount of 0 is sound";
}

TEST_F(BagTest, EmptyPocketGivesNothing) {
    BagPocket* five = PocketOf(5);
    int taken = 0;
    five->ItemTaken.Add([&](const BillList&) { ++taken; });
    five->TakeOneBill();
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(five->Amount(), 0);
    // Taking 1 from a count of 0 would give -1, so the call is refused.
    EXPECT_FALSE(five->ReduceAmount(1));
}

TEST_F(BagTest, PausedForbiddenOrColliderlessPocketsIgnoreTakes) {
    s.moneyManager->AddBillsToBag({Bill(5), Bill(5), Bill(5)});
    BagPocket* five = PocketOf(5);
    int taken = 0;
    five->ItemTaken.Add([&](const BillList&) { ++taken; });
    // Each of the three blocks is applied alone and lifted before the next, so a take that slips
    // through points to one of them. The count of 0 is checked after all three.
    Menus::PauseMenu::IsPaused = true;
    five->TakeOneBill();
    Menus::PauseMenu::IsPaused = false;
    five->SetForbidInteraction(true);
    five->TakeOneBill();
    five->SetForbidInteraction(false);
    five->TurnOffCollider();
    five->TakeOneBill();
    EXPECT_EQ(taken, 0);
    five->TurnOnCollider();
    five->TakeOneBill();
    EXPECT_EQ(taken, 1);
    // Three 5s make 15, and the single take that got through leaves 10.
    EXPECT_EQ(s.moneyManager->TotalAmount(), 10);
}

TEST_F(BagTest, HoldingTakesEveryThreeTenthsWithinTheCooldown) {
    struct Case {
        float cooldown;
        float seconds;
        int expected;
    };
    // Attempts come at 0, 0.3 and 0.6 s within the 0.65 s hold. With a cooldown of 0.25 all three
    // count; with 0.5 the one at 0.3 is refused and the one at 0.6 passes, which makes 2. The
    // pocket starts with 3 bills, so it never limits the result.
    for (Case c : {Case{0.25f, 0.65f, 3}, Case{0.5f, 0.65f, 2}}) {
        BagPocket* ten = PocketOf(10);
        ten->SetAmount(3);
        ten->takeMoneyCooldown = c.cooldown;
        world->StepSeconds(1.f);  // well past the last take
        auto* area = engine::GameObject::Create("HoldArea")->AddComponent<Player::HoldToTake>();
        area->bagPocket = ten;
        int taken = 0;
        ten->ItemTaken.Add([&](const BillList&) { ++taken; });
        area->OnPointerDown();
        world->StepSeconds(c.seconds);
        area->OnPointerUp();
        // Another second after the release shows that no further bill is taken once the pointer is
        // up.
        world->StepSeconds(1.f);
        EXPECT_EQ(taken, c.expected) << "cooldown " << c.cooldown;
        // The pocket outlives this round but the handler refers to the local counter, so it has to
        // be removed before the counter goes out of scope.
        ten->ItemTaken.Clear();
        engine::Destroy(&area->gameObject());
    }
}

TEST_F(BagTest, PocketButtonFollowsTheRouteEarnings) {
    auto* button = engine::GameObject::Create("Button5")->AddComponent<engine::Button>();
    BagPocket* five = PocketOf(5);
    five->billButton = button;
    five->SetAmount(4);
    // Earnings of 4 lie below 5 and above 1, so the two buttons must differ. The 5 pocket holds
    // bills and the 1 pocket was given none, which shows that the count plays no part.
    s.moneyManager->AddMoneyEarned(4);
    five->CheckUIButton();
    EXPECT_FALSE(button->interactable());
    auto* button1 = engine::GameObject::Create("Button1")->AddComponent<engine::Button>();
    BagPocket* one = PocketOf(1);
    one->billButton = button1;
    one->CheckUIButton();
    EXPECT_TRUE(button1->interactable()) << "an empty pocket of 1 is still pressable";
}

TEST_F(BagTest, SetBillsAmountsLeavesPocketsWithoutAnEntryAlone) {
    PocketOf(50)->SetAmount(2);
    Player::BillCounts counts;
    // The map names the 10 alone, so the 50 must keep the 2 it was given above.
    counts[Bill(10)] = 4;
    s.bag->SetBillsAmounts(counts);
    EXPECT_EQ(PocketOf(10)->Amount(), 4);
    EXPECT_EQ(PocketOf(50)->Amount(), 2);
}

TEST_F(BagTest, PaperBagTakesOnlyWithContentAndTheCursorOverIt) {
    auto* kuliok = s.kuliok.get();
    kuliok->transform().SetPosition(engine::Vector3(0.f, 1.7f, 2.f));
    kuliok->gameObject().SetLayer(Scenes::kInteractableLayer);
    kuliok->takeablesMask = Scenes::kInteractableMask;
    int taken = 0;
    kuliok->ItemTaken.Add([&](Frame::TakeableItem*, const Frame::EventArgs*) { ++taken; });
    engine::InputAction::CallbackContext performed;
    performed.phase = engine::InputActionPhase::Performed;
    s.handController->SetEnabled(true);
    kuliok->HandleMainInteraction(performed);
    EXPECT_EQ(taken, 0) << "nothing collected";
    kuliok->AddBills({Bill(10), Bill(10), Bill(5)});
    kuliok->HandleMainInteraction(performed);
    EXPECT_EQ(taken, 1);
    s.handController->SetEnabled(false);
    kuliok->HandleMainInteraction(performed);
    EXPECT_EQ(taken, 1) << "without the hand cursor over it";
    kuliok->ResetAmountTMP();
    kuliok->RenderAmount();
    // 10 + 10 + 5 is still 25 after the take: raising ItemTaken doesn't empty the paper bag, and
    // neither does resetting its label. ClearBills does.
    EXPECT_EQ(kuliok->TotalAmount(), 25);
    kuliok->ClearBills();
    EXPECT_EQ(kuliok->TotalAmount(), 0);
}

}  // namespace
