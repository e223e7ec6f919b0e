/*
 * Checks what a seller puts on the counter and what buying it changes: level upgrades, one-time
 * goods and ticket packs. The fixture loads each factory from its asset, copies it and connects it
 * to the scene's seller manager and kick. From there a test either asks a factory for goods
 * directly or lets the manager spawn a seller that fills its slots from the list of factories.
 * Applying goods carries the purchase back into the kick, the balance or the seller manager, and
 * the factories answer differently afterwards. A factory must be connected before it is asked for
 * goods, and a test sets the manager's slots and factories before it spawns a seller.
 */
#include "game/shop/SellableGoods.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/BalanceManager.h"
#include "game/player/LegAttack.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"

namespace {

using namespace Handing::Shop::SellableItems;

// The world comes first among the members, so it is there before the constructor builds anything
// and outlives the factories, whose context refers to objects in it.
struct SellableGoodsTest : testing::Test {
    engine::World world;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> socket = engine::Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
    Shopkeepers::ShopkeeperManager* sellers = nullptr;
    Player::LegAttack* leg = nullptr;
    std::shared_ptr<SellableItemsFactory> legFactory, tickets, xray, mop;

    SellableGoodsTest() {
        Scenes::RegisterPrefabs();
        // Stays open until the constructor ends, so building the objects and connecting the
        // factories happen in one scope, closed before a test body starts.
        engine::BuildScope scope;
        leg = engine::Make("Leg").Add<Player::LegAttack>();
        sellers = engine::Make("Sellers").Add<Shopkeepers::ShopkeeperManager>([&](Shopkeepers::ShopkeeperManager& m) {
            m.shopkeeperManagerSocket = socket;
            m.shopkeeperPrefab = Scenes::SellerPrefab().untyped();
        });
        // The second place is for the balance socket, left null because none of the four fixture
        // goods is given a balance manager; the lucky charm test builds a context of its own with
        // one.
        const FactoryContext fc{socket, nullptr, nullptr, leg};
        // Each pair joins the address of a fixture field with the asset that fills it, so the loop
        // can assign through the pointer.
        for (auto [f, path] : {std::pair{&legFactory, "goods/seller/leg_upgrade"}, std::pair{&tickets, "goods/seller/tickets"},
                               std::pair{&xray, "goods/seller/xray_glasses"}, std::pair{&mop, "goods/seller/mop"}}) {
            // The asset arrives as a base factory, and a copy must be made as its concrete class
            // to keep the derived data, so the casts below find that class. An asset of another
            // class leaves the field null: the expectation then names its path and the loop skips
            // connecting it.
            auto loaded = LoadSellableItemsFactory(path);
            // Each test gets its own copy: the cached asset keeps scene references.
            if (auto* l = dynamic_cast<SellableLegUpgradeFactory*>(loaded.get())) *f = std::make_shared<SellableLegUpgradeFactory>(*l);
            else if (auto* t = dynamic_cast<SellableTicketsFactory*>(loaded.get())) *f = std::make_shared<SellableTicketsFactory>(*t);
            else if (auto* o = dynamic_cast<OneTimeItemFactory*>(loaded.get())) *f = std::make_shared<OneTimeItemFactory>(*o);
            EXPECT_TRUE(*f) << path;
            if (!*f) continue;
            Connect(**f, fc);
        }
    }
    // The number becomes the end of the asset path, so Level(2) loads goods/leg/leg_2. The tests
    // use levels 1 to 4.
    std::shared_ptr<const Utils::LegLevelStrategy> Level(int n) {
        return engine::Assets::Load<Utils::LegLevelStrategy>("goods/leg/leg_" + std::to_string(n));
    }
};

TEST_F(SellableGoodsTest, LegUpgradeOffersTheNextLevelAndComparesItWithTheCurrentOne) {
    leg->SetLevelStrategy(Level(1));
    engine::Transform* slot = engine::Make("Slot").tr();
    // The factory takes the kick's current level as its starting point, so that level has to be
    // set before the goods are created. The cast gives null for goods of another kind as well as
    // for no goods.
    auto* item = dynamic_cast<SellableLegUpgrade*>(legFactory->CreateItem(slot, {}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->LevelStrategy()->LevelNumber(), 2);
    EXPECT_EQ(item->Price(), Level(2)->Price());
    // Level 1 -> 2: knock 130 -> 143 (+10 %), knockout 3 -> 3.5 (+0.5 s), reach 0.45 -> 0.5 (+11 %).
    EXPECT_EQ(item->NumbersToPutIntoInfoTag(), (std::vector<std::string>{"2", "10", "0.5", "11"}));
    // Buying is what moves the kick on: until this call the goods only carry level 2.
    item->Apply();
    EXPECT_EQ(leg->LevelStrategy()->LevelNumber(), 2);
}

// Both upgrades walk their level list alike: reset to the first, offer the next, nothing past the last.
TEST_F(SellableGoodsTest, UpgradesResetToTheFirstLevelOfferTheNextAndStopAtTheLast) {
    auto balanceSocket = engine::Assets::Shared<Balance::BalanceManagerSocket>();
    Balance::BalanceManager* balance = nullptr;
    {
        // The fixture's own scope closed with its constructor, so the balance manager gets a new
        // one.
        engine::BuildScope scope;
        balance = engine::Make("Balance").Add<Balance::BalanceManager>(
            [&](Balance::BalanceManager& b) { b.balanceManagerSocket = balanceSocket; });
    }
    auto* loaded = dynamic_cast<SellableLuckyCharmUpgradeFactory*>(LoadSellableItemsFactory("goods/seller/lucky_charm_upgrade").get());
    ASSERT_NE(loaded, nullptr);
    // Copied before it is connected, for the same reason as the fixture's factories.
    auto charm = std::make_shared<SellableLuckyCharmUpgradeFactory>(*loaded);
    Connect(*charm, FactoryContext{socket, balanceSocket, nullptr, leg});

    struct Case {
        const char* name;
        SellableItemsFactory* factory;
        // The two upgrades keep their level in different places, the kick and the balance manager,
        // so each case brings its own way to read it.
        std::function<int()> level;
    };
    const Case cases[] = {{"kick", legFactory.get(), [&] { return leg->LevelStrategy()->LevelNumber(); }},
                          {"lucky charm", charm.get(), [&] { return balance->LuckyCharmLevelStrategy()->LevelNumber(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.factory->ResetLevel();
        EXPECT_EQ(c.level(), 1);
        // Starting from level 1, the passes with n = 1, 2 and 3 buy levels 2, 3 and 4. The factory
        // must not report its last level before any of them, and after the third it must, and then
        // returns null in place of goods.
        for (int n = 1; n < 4; ++n) {
            EXPECT_FALSE(c.factory->IsMaxLevel());
            SellableItem* item = c.factory->CreateItem(engine::Make("Slot").tr(), {});
            ASSERT_NE(item, nullptr);
            item->Apply();
            EXPECT_EQ(c.level(), n + 1);
        }
        EXPECT_TRUE(c.factory->IsMaxLevel());
        EXPECT_EQ(c.factory->CreateItem(engine::Make("Slot").tr(), {}), nullptr);
        // Resetting from the last level must work as it does at the start, so a finished upgrade
        // can begin again.
        c.factory->ResetLevel();
        EXPECT_EQ(c.level(), 1);
    }
}

// 10 to 12.5 is a plain 25 %. 2 to 2.25 is exactly 12.5 %, which goes to the even 12 where
// rounding halves up would show 13. 4 to 4.1 is about 2.5 % and shows 2.
TEST(LegUpgradeNumbers, PercentGrowthRoundsHalfToEven) {
    engine::World world;
    Scenes::RegisterPrefabs();
    auto* item = engine::Make("Goods").Add<SellableLegUpgrade>();
    struct Case {
        float before, after;
        const char* shown;
    };
    for (const Case c : {Case{10.f, 12.5f, "25"}, Case{2.f, 2.25f, "12"}, Case{4.f, 4.1f, "2"}}) {
        auto prev = std::make_shared<Utils::LegLevelStrategy>();
        prev->knockPower = c.before;
        // The reach is the same in both levels and not zero, so its own percentage has a base to
        // divide by and only the knock power differs.
        prev->impactRadius = 1.f;
        auto next = std::make_shared<Utils::LegLevelStrategy>(*prev);
        next->knockPower = c.after;
        next->levelNumber = 2;
        item->SetPrevLevelStrategy(prev);
        item->SetLevelStrategy(next);
        // Entry 1 is the growth in knock power; the level number stands before it, the knockout
        // time and the reach after it.
        EXPECT_EQ(item->NumbersToPutIntoInfoTag().at(1), c.shown) << c.before << " -> " << c.after;
    }
}

TEST_F(SellableGoodsTest, UpgradeAtItsLastLevelLeavesItsSlotEmptyAndTheRestOnTheCounter) {
    leg->SetLevelStrategy(Level(4));
    EXPECT_TRUE(legFactory->IsMaxLevel());
    // As many slots as factories, so each factory has a place and the middle one can be seen to
    // stay empty.
    sellers->sellableItemsSlots = 3;
    legFactory->isOptionalToSell = false;  // mandatory, so it is asked even at its last level
    sellers->sellableItemFactories = {tickets, legFactory, xray};
    engine::GameObject* go = sellers->SpawnShopkeeper(engine::Vector3(0.f), nullptr);
    ASSERT_NE(go, nullptr);
    auto* seller = go->GetComponent<Shopkeepers::Shopkeeper>();
    // The factory list keeps one entry a slot, with null for an empty one, while the goods list
    // holds only what stands on the counter. With the upgrade at its last level that makes 3
    // entries but 2 goods, so an index in one list is not an index in the other.
    ASSERT_EQ(seller->SellableItemsFactories().size(), 3u);
    EXPECT_NE(seller->SellableItemsFactories()[0], nullptr);
    EXPECT_EQ(seller->SellableItemsFactories()[1], nullptr);
    EXPECT_NE(seller->SellableItemsFactories()[2], nullptr);
    ASSERT_EQ(seller->SellableItems().size(), 2u);
    EXPECT_EQ(seller->SellableItems()[0]->ItemType(), SellableItemType::Tickets);
    EXPECT_EQ(seller->SellableItems()[1]->ItemType(), SellableItemType::XrayGlasses);
}

TEST_F(SellableGoodsTest, SoldOneTimeGoodsAreNotOfferedAgainAndTheirSlotStaysEmptyWithoutAnotherKind) {
    sellers->sellableItemsSlots = 2;
    sellers->sellableItemFactories = {tickets, xray};
    auto* seller = sellers->SpawnShopkeeper(engine::Vector3(0.f), nullptr)->GetComponent<Shopkeepers::Shopkeeper>();
    ASSERT_EQ(seller->SellableItems().size(), 2u);
    SellableItem* glasses = seller->SellableItems()[1].get();
    ASSERT_EQ(glasses->ItemType(), SellableItemType::XrayGlasses);
    // Applying the glasses records the purchase in the seller manager, and the factory then
    // reports its one item as bought. This has to come before the refill, which depends on that
    // answer.
    glasses->Apply();
    EXPECT_TRUE(sellers->XrayGlassesPurchased());
    EXPECT_TRUE(xray->IsOneAndPurchased());
    seller->RemoveSellableItem(glasses);
    // Only two factories are known and the tickets already hold the other slot, so nothing is left
    // to take this place: the call returns null and the slot's factory becomes null.
    EXPECT_EQ(seller->FillSellableItem(SellableItemType::XrayGlasses), nullptr);
    EXPECT_EQ(seller->SellableItemsFactories()[1], nullptr);
    // A later seller of the scene does not bring them.
    EXPECT_EQ(sellers->DetermineFactories().size(), 1u);
    // Takes the purchase back, so the factory can offer the item again.
    xray->UnsellItem();
    EXPECT_FALSE(xray->IsOneAndPurchased());
}

TEST_F(SellableGoodsTest, SoldSlotIsRefilledWithAnotherOptionalKind) {
    sellers->sellableItemsSlots = 2;
    // Three kinds compete for two slots, so one optional kind is left over to take the sold one's
    // place. The test does not assume which of the two is offered first.
    sellers->sellableItemFactories = {tickets, xray, mop};
    xray->isOptionalToSell = true;
    mop->isOptionalToSell = true;
    auto* seller = sellers->SpawnShopkeeper(engine::Vector3(0.f), nullptr)->GetComponent<Shopkeepers::Shopkeeper>();
    ASSERT_EQ(seller->SellableItems().size(), 2u);
    SellableItem* sold = seller->SellableItems()[1].get();
    // Read before the goods are removed, because the refill and the comparisons need the kind
    // after they have left the counter.
    const SellableItemType soldType = sold->ItemType();
    sold->Apply();
    seller->RemoveSellableItem(sold);
    SellableItem* next = seller->FillSellableItem(soldType);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->ItemType(), soldType);
    EXPECT_NE(next->ItemType(), SellableItemType::Tickets);
}

TEST_F(SellableGoodsTest, TicketPacksDrawTheirAmountAndPriceFromTheRecords) {
    std::set<int> amounts;
    // The amount is drawn anew for each pack, so the packs are many and the set keeps the
    // different amounts. Were there just two equally likely ones, 30 equal draws would come up
    // about once in 500 million runs. Within a pack the price and the tag must come from the same
    // record.
    for (int i = 0; i < 30; ++i) {
        auto* pack = dynamic_cast<SellableTickets*>(tickets->CreateItem(engine::Make("Slot").tr(), {}));
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(pack->AmountStrategy(), nullptr);
        EXPECT_EQ(pack->Price(), pack->AmountStrategy()->Price());
        EXPECT_EQ(pack->NumbersToPutIntoInfoTag(), (std::vector<std::string>{std::to_string(pack->AmountStrategy()->Amount())}));
        amounts.insert(pack->AmountStrategy()->Amount());
    }
    EXPECT_GT(amounts.size(), 1u);
}

// The factory keeps the records it loaded, yet a list of paths set later is read afresh.
TEST_F(SellableGoodsTest, TicketPacksFollowAListOfRecordsSetLater) {
    // The cast is to a reference, so a factory of another class throws here instead of giving
    // null. More than one record is needed, or cutting the list to its last entry would change
    // nothing.
    auto& factory = dynamic_cast<SellableTicketsFactory&>(*tickets);
    ASSERT_GT(factory.ticketsStrategies.size(), 1u);
    // Creating a pack first makes the factory load its records; without this call the new list
    // would be the first one it reads and the test would prove nothing about a later change.
    ASSERT_NE(tickets->CreateItem(engine::Make("Slot").tr(), {}), nullptr);
    factory.ticketsStrategies = {factory.ticketsStrategies.back()};
    const auto only = engine::Assets::Load<SellableAmountStrategy>(factory.ticketsStrategies.back());
    for (int i = 0; i < 10; ++i) {
        auto* pack = dynamic_cast<SellableTickets*>(tickets->CreateItem(engine::Make("Slot").tr(), {}));
        ASSERT_NE(pack, nullptr);
        // Compares addresses, not contents: the pack must point at the same loaded record that the
        // asset store returns for this path.
        EXPECT_EQ(pack->AmountStrategy(), only.get());
    }
}

}  // namespace
