// The travelling seller on a route: it comes to a stop when the crowd is calm, boards after the
// passengers, stays its time and goes; the shift carries on.
#include <gtest/gtest.h>

#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Image.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Label.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/StateController.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraDragZone.h"
#include "game/player/HandController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/LegAttack.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/GameContent.h"
#include "game/shop/ConsumableObjects.h"
#include "game/shop/ConsumablesManager.h"
#include "game/shop/SellableItem.h"
#include "game/shop/ShopController.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperAI.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using testing_support::RouteHarness;

// The data folder and the world are members, so each test gets its own pair, and the world is
// destroyed before the folder. The seed comes from the environment when one is given there and is
// 3 otherwise; it is set before a test builds its route.
struct SellerRouteTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    SellerRouteTest() {
        // One crowd every run: the seller walks the aisle past these riders.
        engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(3u));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The flag is static and outlives the world, so an ended shift in one test would otherwise
    // still count as ended in the next.
    ~SellerRouteTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_F(SellerRouteTest, CalmCrowdBringsTheSellerWhoBoardsStaysItsTimeAndGoes) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    // Nobody aboard gives the last stop's inspector a chase: the shift is the seller's.
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    // The conductor is a local that the harness holds by pointer, so it must live as long as the
    // harness may use it.
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    int removed = 0;
    // Counts the removals instead of noting that one happened, so the check below also catches a
    // seller removed twice. The callback refers to the local counter, which therefore stands
    // outside it.
    sellers->OnShopkeeperRemoved.Add([&] { ++removed; });

    // The manager already names its seller while that seller waits at the stop, before it boards,
    // which is why boarding is waited for separately below.
    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus().get() != nullptr; }, 300.0)) << "a calm crowd brings the seller";
    // A Ref and not a plain pointer, because the seller can be destroyed while the route runs; the
    // Ref then tests false, and the later waits rely on that.
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    // Read as soon as the seller appears, since the index moves on with the route. With 5 stops
    // the last index is 4, and the seller must not have been given that one.
    const int stopIndex = h.driver()->NextStopIndex();
    EXPECT_NE(stopIndex, static_cast<int>(h.driver()->BusStops().size()) - 1) << "never at the last stop";
    // The position constraint is a group of bits. Masking drops the other constraints, and
    // comparing with the whole group demands that every axis is held; a test for non-zero would
    // accept a single one.
    EXPECT_EQ(static_cast<std::uint32_t>(seller->rb->constraints()) &
                  static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezePosition),
              static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezePosition))
        << "it waits frozen at the kerb";
    // Equal sizes mean that no slot was left empty, as an empty slot counts among the factories
    // but not among the goods.
    EXPECT_EQ(seller->SellableItems().size(), seller->SellableItemsFactories().size());

    // The wait ends when the seller boards or when it is gone, so a seller that left early fails
    // at the next line at once and does not use up the 120 seconds.
    ASSERT_TRUE(h.RunUntil([&] { return !seller || seller->IsInBus(); }, 120.0));
    ASSERT_TRUE(seller) << "it boards before its stay ends";
    EXPECT_TRUE(sellers->timeLabel->activeSelf());
    EXPECT_TRUE(h.bus()->IsStopped());

    // The limit follows the manager's own stay time, with 30 seconds on top for walking out and
    // being removed.
    ASSERT_TRUE(h.RunUntil([&] { return removed > 0; }, sellers->ShopkeeperStayTime() + 30.0));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(sellers->ShopkeeperInBus());
    // The visit must not disturb the rest of the route: the same harness plays on to the end of
    // the shift and has to win it.
    EXPECT_EQ(h.RunShift(600.0), Scenes::ShiftResult::Won);
}

}  // namespace

namespace {

TEST_F(SellerRouteTest, ConductorBuysGoodsAnUpgradeAndAConsumableAndPaysTheirPrice) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    sellers->shopkeeperStayTime = -1.f;  // time enough to shop
    // Its standing place beside the rear door.
    for (auto& place : sellers->shopkeeperTargetLocations) place->SetLocalPosition({0.6f, 0.f, -2.2f});
    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus() && sellers->ShopkeeperInBus()->IsInBus(); }, 300.0));
    // The conductor is taken off the route so that it does not act while the test handles the
    // counter. The object stays in use, as its BuyAtCounter is called directly below.
    h.SetConductor(nullptr);
    h.StepFrames(240);  // to its standing place
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>().front();
    auto* money = h.driver()->moneyManagerSocket->Instance.get();
    // The argument asks for inactive objects too: the bag, the roll, the kick and the shop may be
    // switched off at this moment.
    auto* bag = engine::FindObjectsOfType<Player::BagUnit>(true).front();
    auto* roll = engine::FindObjectsOfType<Player::TicketRoll>(true).front();
    auto* leg = engine::FindObjectsOfType<Player::LegAttack>(true).front();
    ASSERT_TRUE(money && bag && roll && leg);
    // Filled up before the talk begins, so that money is not what decides any of the purchases
    // below.
    money->AddBillsToBag(money->GetBillsFromAmount(500, false));

    seller->Interact(&ray->gameObject());  // what the aim's press does
    h.StepFrames(30);
    ASSERT_TRUE(seller->InInteraction());
    auto* shop = engine::FindObjectsOfType<Handing::Shop::ShopController>(true).front();
    ASSERT_TRUE(shop->isActiveAndEnabled()) << "the shop state switches the shop on";
    EXPECT_TRUE(h.bus()->IsStopped());
    // The talk view frames the counter: the goods lie in view, the conductor's bag below them.
    {
        engine::Camera* eye = engine::Camera::main();
        // The limits are shares of the screen, so they hold at any resolution. On a screen of 1920
        // by 1080 the goods must lie between 192 and 1728 across and between 270 and 918 up.
        for (auto* item : seller->UnsoldItems()) {
            const engine::Vector3 at = eye->WorldToScreenPoint(item->transform().position());
            EXPECT_GT(at.x, 0.1f * engine::Screen::width());
            EXPECT_LT(at.x, 0.9f * engine::Screen::width());
            EXPECT_GT(at.y, 0.25f * engine::Screen::height()) << "the goods are not at the bottom edge";
            EXPECT_LT(at.y, 0.85f * engine::Screen::height());
        }
        // The bag is held to less than the goods: it only has to be above the bottom edge.
        const engine::Vector3 bagAt = eye->WorldToScreenPoint(bag->transform().position());
        EXPECT_GT(bagAt.y, 0.f) << "the bag is in view for the drop";
    }

    using Handing::Shop::SellableItems::SellableItemType;
    int bought = 0;
    for (auto* item : seller->UnsoldItems()) {
        SCOPED_TRACE(static_cast<int>(item->ItemType()));
        // The sums, the kind and the level are noted before the purchase, because the checks after
        // it compare against them. The price is the effective one, which includes the seller's
        // multiplier, and is what must leave the bag.
        const int before = money->TotalAmount();
        const int price = item->EffectivePrice();
        const int tickets = roll->Amount();
        const SellableItemType type = item->ItemType();
        // A kick without a level counts as 0, so a first upgrade is expected to bring it to 1.
        const int legLevel = leg->LevelStrategy() ? leg->LevelStrategy()->LevelNumber() : 0;
        engine::Ref<Handing::Shop::SellableItems::SellableItem> ref = item;
        ASSERT_TRUE(conductor.BuyAtCounter(*item)) << "the goods lie in view, under the hand cursor's reach";
        EXPECT_EQ(before - money->TotalAmount(), price) << "paid exactly the price";
        ++bought;
        // Payment alone does not prove a sale, so each kind that has a visible effect is checked
        // for it: more tickets on the roll, exactly one level on the kick, or the purchase noted
        // by the seller manager.
        if (type == SellableItemType::Tickets) {
            EXPECT_GT(roll->Amount(), tickets);
        }
        if (type == SellableItemType::LegUpgrade) {
            EXPECT_EQ(leg->LevelStrategy()->LevelNumber(), legLevel + 1);
        }
        if (type == SellableItemType::XrayGlasses) {
            EXPECT_TRUE(sellers->XrayGlassesPurchased());
        }
        if (type == SellableItemType::Perfume) {
            EXPECT_TRUE(sellers->PerfumePurchased());
        }
    }
    // The sound is counted over the whole world, so this also shows that no sale played it twice
    // and that nothing else did.
    EXPECT_EQ(engine::AudioSystem::Of().CountPlayed("putSellableItemIntoBag"), bought) << "one bag sound a sale";
    // Leaving the counter lets the bus's stop countdown run again.
    engine::InputAction::CallbackContext proceed;
    // The handler is given a performed action directly, without passing through the input system;
    // leaving by the on-screen buttons has a test of its own.
    proceed.phase = engine::InputActionPhase::Performed;
    shop->Proceed(proceed);
    h.StepFrames(5);
    EXPECT_FALSE(seller->InInteraction());
    EXPECT_FALSE(shop->isActiveAndEnabled());
    // Back in the regular mode the look turns the main camera again.
    engine::Camera* main = engine::Camera::main();
    const engine::Vector3 facing = main->transform().forward();
    engine::FindObjectsOfType<Player::CameraDragZone>(true).front()->Drag(engine::Vector2(0.f, -40.f));
    h.StepFrames(20);
    // The dot product of two unit vectors is the cosine of the angle between them, and it falls as
    // the angle grows. Cos 5° is about 0.996, so a smaller value means that the view has turned by
    // more than 5 degrees.
    EXPECT_LT(glm::dot(facing, main->transform().forward()), std::cos(glm::radians(5.f))) << "the view turns after the shop";
    EXPECT_TRUE(h.RunUntil([&] { return !h.bus()->IsStopped(); }, 30.0)) << "the bus drives on";
}

}  // namespace

namespace {

TEST_F(SellerRouteTest, BoughtConsumablesComeIntoPlayFromTheConductorsHands) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    auto* consumables = engine::FindObjectsOfType<Shop::Consumables::ConsumablesManager>().front();
    // The consumables are inactive until they are used, so they are looked up with inactive
    // objects included.
    auto* perfume = engine::FindObjectsOfType<Shop::Consumables::Perfume>(true).front();
    auto* mop = engine::FindObjectsOfType<Shop::Consumables::Mop>(true).front();
    using T = Handing::Shop::SellableItems::SellableItemType;

    consumables->ObtainPerfume();
    consumables->ActivateConsumable();
    EXPECT_TRUE(perfume->gameObject().activeInHierarchy()) << "the spray is in play";
    // The spray ends by itself, so waiting is all that is needed here; the mop further down has to
    // be cancelled.
    h.StepFrames(60);
    EXPECT_FALSE(perfume->gameObject().activeInHierarchy()) << "and out of it again";

    consumables->ObtainMop();
    // A negative step moves on to the next owned consumable. The mop was obtained after the
    // perfume, so one step reaches it, and the line below makes sure of that before it is used.
    consumables->ScrollConsumables(-1.f);
    ASSERT_EQ(consumables->OwnedConsumables()[static_cast<std::size_t>(consumables->ActiveConsumableIndex())], T::Mop);
    consumables->ActivateConsumable();
    // Half as long as the wait after the spray, yet the mop must still be out: it is the cancel
    // call that puts it away.
    h.StepFrames(30);
    EXPECT_TRUE(mop->gameObject().activeInHierarchy()) << "the mop stays out while held";
    consumables->CancelConsumable();
    EXPECT_FALSE(mop->gameObject().activeInHierarchy());

    consumables->ObtainTicketsGrenade();
    // Scrolls until the grenade is the active one, so the test does not depend on where in the
    // list it was put. The loop has no other way out, so the grenade must have been obtained
    // before it.
    while (consumables->OwnedConsumables()[static_cast<std::size_t>(consumables->ActiveConsumableIndex())] != T::TicketsGrenade)
        consumables->ScrollConsumables(-1.f);
    consumables->ActivateConsumable();
    h.StepFrames(2);
    // This search leaves out inactive objects, so it counts the grenade that was thrown and not
    // one waiting unused.
    EXPECT_EQ(engine::FindObjectsOfType<Shop::Consumables::TicketsGrenade>().size(), 1u) << "a grenade leaves the hand";
    EXPECT_TRUE(consumables->TicketsGrenadeUsed());
    h.StepFrames(300);
    EXPECT_TRUE(engine::FindObjectsOfType<Shop::Consumables::TicketsGrenade>().empty()) << "and has gone off";
}

// With the seller's multiplier at 1.5, every price on the counter is its base price times 1.5,
// cut to a whole number: the tag shows it, a bag one short of it cannot take the goods, and a
// bag holding exactly that pays it all.
TEST_F(SellerRouteTest, EveryPriceIsTheBasePriceTimesTheSellersMultiplier) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    // Set before the seller comes aboard, so its goods are priced with it from the start.
    sellers->priceMultiplier = 1.5f;
    sellers->shopkeeperStayTime = -1.f;  // time enough to shop
    for (auto& place : sellers->shopkeeperTargetLocations) place->SetLocalPosition({0.6f, 0.f, -2.2f});
    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus() && sellers->ShopkeeperInBus()->IsInBus(); }, 300.0));
    h.SetConductor(nullptr);
    h.StepFrames(240);  // to its standing place
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>().front();
    // The test works with the concrete manager because it needs SetAmountValue, which puts an
    // exact sum into the bag.
    auto* money = engine::FindObjectsOfType<Player::MoneyManager>().front();
    seller->Interact(&ray->gameObject());
    h.StepFrames(30);
    ASSERT_TRUE(seller->InInteraction());

    using Handing::Shop::SellableItems::SellableItemType;
    std::set<SellableItemType> kinds;
    for (auto* item : seller->UnsoldItems()) {
        SCOPED_TRACE(static_cast<int>(item->ItemType()));
        kinds.insert(item->ItemType());
        // Worked out from the base price and not read from the item, so the check does not lean on
        // the code it tests. The cast drops the fraction: a base price of 15 gives 22.5 and so 22.
        const int price = static_cast<int>(static_cast<float>(item->Price()) * 1.5f);
        // A price of zero would ask for a bag holding minus one below.
        ASSERT_GT(price, 0);
        EXPECT_EQ(item->priceTMP->text(), std::to_string(price)) << "the tag";
        money->SetAmountValue(price - 1);
        // Goods the bag cannot pay for are not taken at all, so the call returns false. At a price
        // of 22 the bag holds 21 before and after this try; given 22 it ends at 0.
        EXPECT_FALSE(conductor.BuyAtCounter(*item)) << "one short of the price, the goods stay on the counter";
        EXPECT_EQ(money->TotalAmount(), price - 1);
        money->SetAmountValue(price);
        EXPECT_TRUE(conductor.BuyAtCounter(*item));
        EXPECT_EQ(money->TotalAmount(), 0) << "paid the whole price";
    }
    // The loop above would pass without a single check on an empty counter; finding the tickets
    // among the kinds shows that it ran over real goods.
    EXPECT_TRUE(kinds.count(SellableItemType::Tickets)) << "the ticket pack is on the counter";
}

}  // namespace

namespace {

// The bag can lose money between taking goods and dropping them into it: a thief's take leaves
// it short, so the goods are not sold, nothing is paid, and they go back on the counter.
TEST_F(SellerRouteTest, GoodsDroppedIntoABagAThiefLeftShortAreNotSold) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    sellers->shopkeeperStayTime = -1.f;
    for (auto& place : sellers->shopkeeperTargetLocations) place->SetLocalPosition({0.6f, 0.f, -2.2f});
    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus() && sellers->ShopkeeperInBus()->IsInBus(); }, 300.0));
    h.SetConductor(nullptr);
    h.StepFrames(240);
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>().front();
    // The route's socket gives the money manager as an interface, and the test needs the concrete
    // class to set the bag's sum. The cast gives null for any other class, which is caught just
    // below.
    auto* money = dynamic_cast<Player::MoneyManager*>(h.driver()->moneyManagerSocket->Instance.get());
    auto* leg = engine::FindObjectsOfType<Player::LegAttack>(true).front();
    ASSERT_TRUE(money && leg);
    seller->Interact(&ray->gameObject());
    h.StepFrames(30);
    ASSERT_TRUE(seller->InInteraction());

    // The kick's upgrade when it is offered, else the first goods dearer than the theft.
    Handing::Shop::SellableItems::SellableItem* upgrade = nullptr;
    // With prices of 3, 12 and 40, the last being the kick's upgrade, the 3 is passed over, the 12
    // is taken and the 40 replaces it. The price must be above 5 so that the bag can lose 5 and
    // still not go below zero.
    for (auto* item : seller->UnsoldItems())
        if (item->EffectivePrice() > 5 &&
            (!upgrade || item->ItemType() == Handing::Shop::SellableItems::SellableItemType::LegUpgrade))
            upgrade = item;
    ASSERT_NE(upgrade, nullptr);
    const int price = upgrade->EffectivePrice();
    // The bag holds exactly the price, enough to take the goods, so the theft alone makes the drop
    // fail.
    money->SetAmountValue(price);
    auto* roll = engine::FindObjectsOfType<Player::TicketRoll>(true).front();
    const int tickets = roll->Amount();
    const auto* level = leg->LevelStrategy();
    engine::Renderer* look = upgrade->itemRenderer.get();
    ASSERT_NE(look, nullptr);
    // A copy of the colour before the purchase, since the material's own colour is what changes
    // during the flash.
    const engine::Color plain = look->material()->color();
    bool flashed = false;
    // The callback runs after the goods are taken and before they are dropped. The call still
    // returns true, because the goods were carried to the bag; whether they were sold has to be
    // asked of the goods themselves.
    ASSERT_TRUE(conductor.BuyAtCounter(*upgrade, [&] { money->DeductAmountFromBag(5); }));
    // The flash is over after a moment, so each of the 30 frames is looked at and one differing
    // colour is enough; a single look at the end could miss it.
    for (int f = 0; f < 30; ++f) {
        flashed = flashed || look->material()->color() != plain;
        h.Step();
    }
    EXPECT_FALSE(upgrade->IsSold());
    EXPECT_EQ(leg->LevelStrategy(), level) << "the goods did not apply";
    EXPECT_EQ(roll->Amount(), tickets);
    // Only the 5 that were stolen are gone: a bag of 40 ends at 35, neither emptied nor filled up
    // again.
    EXPECT_EQ(money->TotalAmount(), price - 5) << "nothing was paid";
    EXPECT_TRUE(flashed) << "the not-enough flash";
    EXPECT_EQ(engine::AudioSystem::Of().CountPlayed("putSellableItemIntoBag"), 0);
    EXPECT_GT(upgrade->transform().localScale().x, 0.5f) << "back on the counter";
    // Once the bag holds the price again the same goods sell.
    money->SetAmountValue(price);
    // The refused goods must be as good as untouched: the same item can be taken and dropped
    // again, and this time it is paid for.
    ASSERT_TRUE(conductor.BuyAtCounter(*upgrade));
    EXPECT_EQ(money->TotalAmount(), 0) << "sold and paid";
}

}  // namespace

namespace {

// Gives the point in screen coordinates, as touches need it. The object must have a RectTransform,
// since the component is used without a check.
engine::Vector2 CentreOf(engine::GameObject* ui) {
    return engine::RectTransformUtility::ScreenRect(*ui->GetComponent<engine::RectTransform>()).center();
}

// A touch on screen, held for a frame.
void Tap(RouteHarness& h, engine::GameObject* ui) {
    // Worked out once before the touch, so the release lands on the same point even if the control
    // moves or hides during the frame.
    const engine::Vector2 at = CentreOf(ui);

    engine::InputFeed::TouchDown(0, at);
    // The step lets the world see the finger down before it is lifted. No step follows the
    // release, so the caller has to run some frames before it checks what the tap did.
    h.Step();
    engine::InputFeed::TouchUp(0, at);
}

// A touch player leaves the counter by the shop's on-screen cancel and proceed, which act
// through the cancel and proceed actions.
TEST_F(SellerRouteTest, TouchLeavesTheShopByItsOnScreenCancelAndProceed) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    sellers->shopkeeperStayTime = -1.f;
    for (auto& place : sellers->shopkeeperTargetLocations) place->SetLocalPosition({0.6f, 0.f, -2.2f});
    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus() && sellers->ShopkeeperInBus()->IsInBus(); }, 300.0));
    h.SetConductor(nullptr);
    h.StepFrames(240);
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>().front();
    auto* shop = engine::FindObjectsOfType<Handing::Shop::ShopController>(true).front();
    // The second pass opens the shop again after it was left by the first button, so it also shows
    // that cancelling leaves the seller ready to talk.
    for (const char* button : {"ShopCancelButton", "ShopProceedButton"}) {
        SCOPED_TRACE(button);
        seller->Interact(&ray->gameObject());
        h.StepFrames(30);
        ASSERT_TRUE(shop->isActiveAndEnabled());
        // Looked up in each pass once the shop is on, and checked to be visible before it is
        // tapped.
        engine::GameObject* control = world.Find(button);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->activeInHierarchy()) << "shown with the shop";
        Tap(h, control);
        h.StepFrames(3);
        EXPECT_FALSE(shop->isActiveAndEnabled());
        EXPECT_FALSE(seller->InInteraction());
        EXPECT_FALSE(control->activeInHierarchy()) << "hidden with the shop";
        // A few frames for the regular mode to settle before the next pass talks to the seller
        // again.
        h.StepFrames(10);
    }
}

// A bought consumable is used and chosen by touch on the carousel, and by the keys.
TEST_F(SellerRouteTest, TheCarouselUsesAndScrollsByTouchAndKeys) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    auto* consumables = engine::FindObjectsOfType<Shop::Consumables::ConsumablesManager>().front();
    auto* perfume = engine::FindObjectsOfType<Shop::Consumables::Perfume>(true).front();
    using T = Handing::Shop::SellableItems::SellableItemType;
    // Reads the list and the index afresh on each call, so it follows every scroll. At least one
    // consumable must be owned, or there is no entry to return.
    auto active = [&] { return consumables->OwnedConsumables()[static_cast<std::size_t>(consumables->ActiveConsumableIndex())]; };
    consumables->ObtainPerfume();
    consumables->ObtainMop();
    consumables->ObtainWipe();
    // The first one obtained is active, and those obtained later leave it so. Three are owned so
    // that the next and the previous arrow lead to different ones: on a carousel of two that wraps
    // round, both would lead to the mop.
    ASSERT_EQ(active(), T::Perfume);

    Tap(h, &consumables->activeConsumableImage->gameObject());
    h.StepFrames(2);
    EXPECT_TRUE(perfume->gameObject().activeInHierarchy()) << "a touch on the active icon uses it";
    // Long enough for the spray to be over, so the last check in this test sees a new use by the
    // key and not the end of this one.
    h.StepFrames(90);

    Tap(h, consumables->nextConsumableArrow.get());
    h.StepFrames(2);
    EXPECT_EQ(active(), T::Mop) << "the next arrow";
    Tap(h, consumables->previousConsumableArrow.get());
    h.StepFrames(2);
    EXPECT_EQ(active(), T::Perfume) << "the previous arrow";

    // Keys and wheel are fed as input and not called on the manager, so this covers the bindings
    // too. From the perfume, key 1 goes on to the mop and the wheel, turned by plus 1, comes back.
    engine::InputFeed::TapKey(engine::KeyCode::Alpha1);
    h.StepFrames(2);
    EXPECT_EQ(active(), T::Mop) << "key 1 scrolls on";
    engine::InputFeed::Scroll({0.f, 1.f});
    h.StepFrames(2);
    EXPECT_EQ(active(), T::Perfume) << "the wheel scrolls back";
    engine::InputFeed::TapKey(engine::KeyCode::Q);
    h.StepFrames(2);
    EXPECT_TRUE(perfume->gameObject().activeInHierarchy()) << "Q uses it";
}

}  // namespace

namespace {

// What the seller offers on a visit: each goods' kind and price, in counter order.
using Offer = std::vector<std::pair<int, int>>;

// Plays a Suburbs day in `world` until the seller stands aboard and is talked to; then either buys
// everything on the counter with money to spare, or tries each goods with one unit short of its
// price in the bag, which must be refused. Gives what was offered before anything was bought.
Offer VisitTheSeller(engine::World& world, bool buy) {
    // Stays empty when the visit fails on the way, which the caller can tell from a real offer.
    // The function returns a value, so it cannot use the fatal assertions; it expects and then
    // returns by hand.
    Offer offered;
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    EXPECT_TRUE(h.loaded());
    if (!h.loaded()) return offered;
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    sellers->shopkeeperStayTime = -1.f;
    for (auto& place : sellers->shopkeeperTargetLocations) place->SetLocalPosition({0.6f, 0.f, -2.2f});
    // The result is kept because it decides two things: the expectation reports it, and without a
    // seller aboard the steps below would have nothing to work on.
    const bool aboard =
        h.RunUntil([&] { return sellers->ShopkeeperInBus() && sellers->ShopkeeperInBus()->IsInBus(); }, 300.0);
    EXPECT_TRUE(aboard);
    if (!aboard) return offered;
    h.SetConductor(nullptr);
    h.StepFrames(240);
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    auto* ray = engine::FindObjectsOfType<Player::InteractableRaycast>().front();
    auto* money = h.driver()->moneyManagerSocket->Instance.get();
    if (!seller || !ray || !money) {
        ADD_FAILURE() << "no seller, aim or money service";
        return offered;
    }
    seller->Interact(&ray->gameObject());
    h.StepFrames(30);
    EXPECT_TRUE(seller->InInteraction());
    // Noted before any purchase, because a sale takes goods off the counter. Kind and price are
    // stored as plain numbers, which compare directly and print readably on failure.
    for (auto* item : seller->UnsoldItems()) offered.emplace_back(static_cast<int>(item->ItemType()), item->EffectivePrice());
    if (buy) {
        money->AddBillsToBag(money->GetBillsFromAmount(500, false));
        // The results are not checked here: this visit only has to leave behind whatever purchases
        // can leave in the process.
        for (auto* item : seller->UnsoldItems()) conductor.BuyAtCounter(*item);
        return offered;
    }
    for (auto* item : seller->UnsoldItems()) {
        SCOPED_TRACE(static_cast<int>(item->ItemType()));
        // With a price of 40, a bag of 100 loses 61 and a bag of 10 gains 29, so both end at 39. A
        // bag that already holds 39 takes the second branch and gains nothing.
        const int price = item->EffectivePrice();
        // Exactly one unit short of the price in the bag.
        if (money->TotalAmount() > price - 1) money->DeductAmountFromBag(money->TotalAmount() - (price - 1));
        else money->AddBillsToBag(money->GetBillsFromAmount(price - 1 - money->TotalAmount(), false));
        EXPECT_EQ(money->TotalAmount(), price - 1);
        // Held as a Ref so that goods destroyed by a wrong sale show up as a false value below
        // instead of being read after they are gone.
        engine::Ref<Handing::Shop::SellableItems::SellableItem> goods = item;
        // The answer is left unread: what counts is that the sum and the goods are unchanged ten
        // frames later.
        conductor.BuyAtCounter(*item);
        h.StepFrames(10);
        EXPECT_EQ(money->TotalAmount(), price - 1) << "nothing is paid";
        EXPECT_TRUE(goods && !goods->IsSold()) << "the goods stay on the counter";
    }
    return offered;
}

// A second seller visit in the same process, after a first that bought everything, plays as a
// visit in a fresh process does: the same seller with the same goods at the same prices, and a
// purchase one unit short is refused.
TEST(SellerVisits, ASecondVisitInOneProcessPlaysAsInAFreshProcess) {
    // Registered once for both visits, as registration belongs to the process and not to a world.
    // The test does without the fixture because it needs two worlds, one after the other.
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    Offer first, second;
    {
        // The braces end the first world and its data folder before the second visit begins, so
        // only what lives in the process can carry over. The world is declared last and so goes
        // first, while its folder is still there.
        engine::ScopedDataFolder data;
        engine::World world;
        first = VisitTheSeller(world, true);
    }
    // The static flag would carry over into the second visit, so it is cleared between the two,
    // and once more at the end for the tests that follow.
    GameEnd::GameEndManager::IsGameEnd = false;
    {
        engine::ScopedDataFolder data;
        engine::World world;
        second = VisitTheSeller(world, false);
    }
    GameEnd::GameEndManager::IsGameEnd = false;
    // Two failed visits would both give an empty offer and compare as equal, so the first must
    // have offered something.
    ASSERT_FALSE(first.empty());
    // The comparison covers the number of goods, their order on the counter, their kinds and their
    // prices.
    EXPECT_EQ(second, first);
}

}  // namespace
